// The protocol framing, text positions, the scanner and the project file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "lsp/documents.h"
#include "lsp/project.h"
#include "lsp/rpc.h"
#include "lsp/source.h"
#include "lsp/text.h"

namespace {

using nlohmann::json;

// Runs the chunks through one reader, as reads from a pipe would arrive. A chunk may complete no
// frame or several, so Next is called until it has nothing more; a frame cut off by the end of a
// chunk waits in the reader for the next one.
std::vector<std::string> Bodies(const std::vector<std::string> &chunks, size_t *skipped = nullptr) {
  lsp::FrameReader reader;
  std::vector<std::string> out;
  std::string body;
  for (const auto &c : chunks) {
    reader.Feed(c.data(), c.size());
    while (reader.Next(body)) out.push_back(body);
  }
  if (skipped) *skipped = reader.skipped();
  return out;
}

TEST(Frames, SplitJoinedAndBadHeaders) {
  struct Case {
    const char *what;
    std::vector<std::string> chunks;
    std::vector<std::string> bodies;
    size_t skipped;
  };
  // A header block without a usable length is dropped up to its blank line and counted as skipped,
  // and reading goes on right behind it. An unfinished body is neither delivered nor counted: 3 of
  // its 10 bytes are there, and the rest may still come.
  const std::vector<Case> cases = {
      {"one frame", {"Content-Length: 2\r\n\r\n{}"}, {"{}"}, 0},
      {"split anywhere", {"Content-Le", "ngth: 3\r", "\n\r\n[1", "]"}, {"[1]"}, 0},
      {"two in one read", {"Content-Length: 1\r\n\r\n1Content-Length: 1\r\n\r\n2"}, {"1", "2"}, 0},
      {"other headers, any case", {"content-type: x\r\nCONTENT-LENGTH: 1\r\n\r\n7"}, {"7"}, 0},
      {"no length, then a good frame", {"X: 1\r\n\r\nContent-Length: 1\r\n\r\n5"}, {"5"}, 1},
      {"a length that is no number", {"Content-Length: -4\r\n\r\nContent-Length: 1\r\n\r\n5"}, {"5"}, 1},
      {"a body not there yet", {"Content-Length: 10\r\n\r\n123"}, {}, 0},
  };
  for (const auto &c : cases) {
    size_t skipped = 0;
    EXPECT_EQ(Bodies(c.chunks, &skipped), c.bodies) << c.what;
    EXPECT_EQ(skipped, c.skipped) << c.what;
  }
}

TEST(Frames, FrameReadsBack) {
  // The byte FF cannot occur in UTF-8, and json's dump throws on it by default. Source text may
  // hold such bytes, so framing has to put U+FFFD (EF BF BD) in their place rather than fail.
  const json message = lsp::Notification("x", {{"text", "caf\xc3\xa9 \xff"}});
  const std::string framed = lsp::Frame(message);
  const auto bodies = Bodies({framed});
  ASSERT_EQ(bodies.size(), 1u);
  const json back = json::parse(bodies[0]);
  EXPECT_EQ(back["params"]["text"], "caf\xc3\xa9 \xef\xbf\xbd");  // the stray byte replaced
}

TEST(Messages, ParseSortsTheBadFromTheGood) {
  struct Case {
    std::string body;
    bool ok;
    int code;
  };
  // Text that is not JSON is a parse error; JSON that is no message, such as an array, an object
  // without a method or result, or an id that is itself an array, is an invalid request. A
  // response has no method and is still accepted, and a good message leaves the code at 0.
  const std::vector<Case> cases = {
      {R"({"jsonrpc":"2.0","id":1,"method":"m"})", true, 0},
      {R"({"jsonrpc":"2.0","method":"n"})", true, 0},
      {R"({"jsonrpc":"2.0","id":4,"result":null})", true, 0},
      {R"({"jsonrpc":"2.0","id":1,"method":)", false, lsp::kParseError},
      {"\xff\xfe", false, lsp::kParseError},
      {"[1,2]", false, lsp::kInvalidRequest},
      {R"({"id":1})", false, lsp::kInvalidRequest},
      {R"({"id":[1],"method":"m"})", false, lsp::kInvalidRequest},
      {R"({"id":1,"method":7})", false, lsp::kInvalidRequest},
  };
  for (const auto &c : cases) {
    const lsp::Incoming in = lsp::Parse(c.body);
    EXPECT_EQ(in.ok, c.ok) << c.body;
    EXPECT_EQ(in.errorCode, c.code) << c.body;
  }
}

TEST(Positions, Utf16AgainstBytes) {
  // a, é (2 bytes, 1 unit), 😀 (4 bytes, 2 units), b
  const std::string line = "a\xc3\xa9\xf0\x9f\x98\x80" "b";
  // The offsets add up at the character borders: 1 byte and 1 unit after "a", 3 and 2 after the
  // accented letter, 7 and 4 after the emoji, 8 and 5 at the end. Each pair is checked both ways.
  const std::vector<std::pair<uint32_t, uint32_t>> bytesToUnits = {{0, 0}, {1, 1}, {3, 2}, {7, 4}, {8, 5}};
  for (const auto &c : bytesToUnits) {
    EXPECT_EQ(lsp::ClientColumn(line, c.first, lsp::Encoding::kUtf16), c.second) << c.first;
    EXPECT_EQ(lsp::ByteColumn(line, c.second, lsp::Encoding::kUtf16), c.first) << c.second;
    EXPECT_EQ(lsp::ClientColumn(line, c.first, lsp::Encoding::kUtf8), c.first);
  }
  // A column past the end gives the end of the line, not an error.
  EXPECT_EQ(lsp::ByteColumn(line, 99, lsp::Encoding::kUtf16), line.size());
}

TEST(Documents, RangedAndWholeChanges) {
  lsp::Documents docs;
  docs.Open("/a.asm", "ld a,1\r\nnop\n", 1);
  // Builds one ranged change as a client sends it: positions count from 0, and the end is just
  // behind the last character replaced.
  auto edit = [](int l1, int c1, int l2, int c2, const std::string &text) {
    return json{{"range", {{"start", {{"line", l1}, {"character", c1}}}, {"end", {{"line", l2}, {"character", c2}}}}},
                {"text", text}};
  };
  // The changes of one array apply in turn, each to the text the one before left. Line ends are
  // kept in the text (the first is still CR LF), while Line() gives the line without them.
  ASSERT_TRUE(docs.Change("/a.asm", json::array({edit(0, 5, 0, 6, "2"), edit(1, 0, 1, 3, "halt")}), 2,
                          lsp::Encoding::kUtf16));
  EXPECT_EQ(docs.Get("/a.asm")->str(), "ld a,2\r\nhalt\n");
  EXPECT_EQ(docs.Get("/a.asm")->Line(0), "ld a,2");
  ASSERT_TRUE(docs.Change("/a.asm", json::array({edit(0, 0, 9, 0, "x"), {{"text", "whole"}}}), 3,
                          lsp::Encoding::kUtf16));
  EXPECT_EQ(docs.Get("/a.asm")->str(), "whole");
  // A document that was never opened has no text to change, and the call says so by returning
  // false.
  EXPECT_FALSE(docs.Change("/b.asm", json::array({{{"text", "x"}}}), 1, lsp::Encoding::kUtf16));
}

TEST(Uris, RoundTrip) {
  // The percent sign in a path has to be escaped itself, or decoding would take it for the start
  // of an escape.
  for (const std::string path : {"/w/main.asm", "/w/a b/c%d.asm", "/w/\xc3\xa9.asm"}) {
    EXPECT_EQ(lsp::UriToPath(lsp::PathToUri(path)), path);
  }
  EXPECT_EQ(lsp::PathToUri("/a b"), "file:///a%20b");
  EXPECT_EQ(lsp::UriToPath("file://localhost/x.asm"), "/x.asm");
  // A URI that is not a file has no path, and the empty string says so.
  EXPECT_EQ(lsp::UriToPath("untitled:1"), "");
  EXPECT_EQ(lsp::NormalPath("/w/./a/../b.asm"), "/w/b.asm");
}

// depth goes in and comes out: it is the number of block comments open at the end of the line, so
// lines must be scanned in order with the same variable.
std::vector<std::pair<lsp::TokenKind, std::string>> Tokens(const std::string &line, int &depth) {
  std::vector<std::pair<lsp::TokenKind, std::string>> out;
  for (const auto &t : lsp::Lex(line, depth)) out.push_back({t.kind, line.substr(t.begin, t.end - t.begin)});
  return out;
}

TEST(Scanner, TokensOfALine) {
  using T = lsp::TokenKind;
  int depth = 0;
  EXPECT_EQ(Tokens("lab: ld a,'x' ; hi", depth),
            (std::vector<std::pair<T, std::string>>{{T::kName, "lab"}, {T::kOther, ":"}, {T::kName, "ld"},
                                                   {T::kName, "a"}, {T::kOther, ","}, {T::kString, "'x'"},
                                                   {T::kComment, "; hi"}}));
  // A quote straight after a name, as in af', is a token of its own and does not open a string, or
  // the rest of the line would be swallowed. In the line above, 'x' follows a comma and is a
  // string.
  EXPECT_EQ(Tokens(" ex af,af' // x", depth),
            (std::vector<std::pair<T, std::string>>{{T::kName, "ex"}, {T::kName, "af"}, {T::kOther, ","},
                                                   {T::kName, "af"}, {T::kOther, "'"}, {T::kComment, "// x"}}));
  // Each number must come out as one token with its prefix or suffix. A "$" split off would be
  // neither "db" nor a comma, so it would be expected to be a number and fail.
  for (const auto &t : Tokens(" db $FF,#1f,%101,0FFh,1b", depth))
    EXPECT_TRUE(t.first == (t.second == "db" ? T::kName : t.second == "," ? T::kOther : T::kNumber)) << t.second;
  EXPECT_EQ(Tokens(" nop /* open", depth).back().first, T::kComment);
  EXPECT_EQ(depth, 1);
  // depth is still 1 from the line before, so the text up to the closing mark is comment and
  // scanning goes on behind it.
  EXPECT_EQ(Tokens("still */ halt", depth),
            (std::vector<std::pair<T, std::string>>{{T::kComment, "still */"}, {T::kName, "halt"}}));
  EXPECT_EQ(depth, 0);
}

TEST(Scanner, BlocksNestAndMacroHeaders) {
  const lsp::Text text(
      "  MODULE m\n  MACRO mac a, b\n  IF a\n  nop\n  ENDIF\n  ENDM\n  REPT 3\n  nop\n  EDUP\n  ENDMODULE\n  IF 1\n");
  const auto blocks = lsp::Blocks(text);
  std::vector<std::tuple<std::string, int, int>> got;
  for (const auto &b : blocks) got.emplace_back(b.opener, b.first, b.last);
  EXPECT_EQ(got, (std::vector<std::tuple<std::string, int, int>>{
                     {"module", 0, 9}, {"macro", 1, 5}, {"if", 2, 4}, {"rept", 6, 8}}));
  EXPECT_EQ(lsp::ModuleAt(blocks, 3), "m");
  EXPECT_EQ(lsp::ModuleAt(blocks, 10), "");
  const lsp::MacroHeader h = lsp::ReadMacroHeader("  MACRO mac a, b ; two");
  EXPECT_EQ(h.name, "mac");
  EXPECT_EQ(h.params, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(lsp::OperandText("N EQU 4*2 ; x"), "4*2");
}

// Both reads add to the same config and the same warnings. A bad entry costs a warning, not the
// rest of the file: the program without "main" is dropped, and b.asm keeps its include directories
// though its CPU is unknown.
TEST(ProjectFile, LayersAndWarnings) {
  lsp::ProjectConfig config;
  std::vector<std::string> warnings;
  lsp::ReadConfig(json::parse(R"({"defaults": {"includeDirs": ["inc"], "defines": ["D"]},
                                  "programs": [{"main": "src/a.asm", "defines": ["LEVEL=2"], "cpu": "Z80"},
                                               {"defines": ["X"]}],
                                  "colour": 1})"),
                  "/w", config, warnings);
  lsp::ReadConfig(json::parse(R"({"programs": [{"main": "/w/src/b.asm", "cpu": "z8000", "includeDirs": ["../lib"]}]})"),
                  "/w", config, warnings);
  const lsp::ProgramOptions a = lsp::OptionsFor(config, "/w/src/a.asm");
  EXPECT_EQ(a.includeDirs, (std::vector<std::string>{"/w/inc"}));
  // The defaults come first and the program's own values behind them. A file that no program
  // names, such as other.asm below, gets the defaults alone.
  EXPECT_EQ(a.defines, (std::vector<std::string>{"D", "LEVEL=2"}));
  EXPECT_EQ(a.cpu, "z80");
  const lsp::ProgramOptions b = lsp::OptionsFor(config, "/w/src/b.asm");
  EXPECT_EQ(b.cpu, "");
  // Relative directories are taken from the root given, /w, not from the directory of the source,
  // so "../lib" is /lib and not /w/lib.
  EXPECT_EQ(b.includeDirs, (std::vector<std::string>{"/w/inc", "/lib"}));
  EXPECT_EQ(lsp::OptionsFor(config, "/w/other.asm").defines, (std::vector<std::string>{"D"}));
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_NE(warnings[0].find("colour"), std::string::npos);
  EXPECT_NE(warnings[1].find("programs[1]"), std::string::npos);
  EXPECT_NE(warnings[2].find("cpu"), std::string::npos);
}

TEST(ProjectFile, IncludersAndSourceFiles) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's directory.
  const fs::path root = fs::temp_directory_path() / ("korvan-lsp-unit-" + std::to_string(getpid()));
  fs::create_directories(root / "src" / ".git");
  const std::vector<std::pair<std::string, std::string>> files = {
      {"src/main.asm", " include \"lib.inc\"\n"},
      {"src/other.asm", " ; include lib.inc\n nop\n"},
      {"src/.git/x.asm", " include lib.inc\n"},
      {"notes.txt", " include lib.inc\n"},
      {"src/lib.inc", " nop\n"}};
  for (const auto &f : files) std::ofstream(root / f.first) << f.second;
  const auto sources = lsp::SourceFiles(root.string());
  // The three are main.asm, other.asm and lib.inc: the .git directory and the .txt file are passed
  // over.
  EXPECT_EQ(sources.size(), 3u);
  std::map<std::string, std::string> texts;
  for (const auto &f : files) texts[(root / f.first).string()] = f.second;
  // The texts come through a callback that gives null for a path it does not know. other.asm names
  // the file in a comment, which does not count as an include, so main.asm is left.
  const auto found = lsp::Includers((root / "src/lib.inc").string(), sources, [&](const std::string &p) {
    return texts.count(p) ? &texts[p] : nullptr;
  });
  EXPECT_EQ(found, (std::vector<std::string>{(root / "src/main.asm").string()}));
  // The checks above are EXPECTs, which go on after a failure, so the directory is removed even
  // then.
  fs::remove_all(root);
}

}  // namespace
