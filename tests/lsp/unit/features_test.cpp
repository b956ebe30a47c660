// The features answered from hand-built records of a two-file program.
#include <gtest/gtest.h>

#include "lsp/features.h"
#include "lsp/text.h"
#include "program.h"

namespace {

using nlohmann::json;
using namespace lsp_test;

// The engine's records and the editor's texts are kept apart: index_ is fixed at construction,
// while a test may reopen a text in docs_ to put the two out of step. googletest builds a new
// fixture for each test, so such a change does not reach the next one.
class Features : public ::testing::Test {
 protected:
  Features() : index_(kMain, ProgramResult()) { OpenProgram(docs_); }
  lsp::Context ctx() const { return {index_, docs_, lsp::Encoding::kUtf16}; }
  // The client position of the `nth` `word` on a line (from 1), `into` bytes in.
  static lsp::Position Pos(const std::string &path, uint32_t line, const std::string &word, uint32_t into = 1,
                           int nth = 0) {
    const korvan::Place p = At(path, line, word, nth);
    return {line - 1, p.begin + into};
  }
  // The location a feature is expected to answer with: the whole of the first such word on the
  // line, the end lying just behind its last character. The features are compared with it as json,
  // so the keys and the number values must match exactly.
  static json Loc(const std::string &path, uint32_t line, const std::string &word) {
    const korvan::Place p = At(path, line, word);
    return {{"uri", lsp::PathToUri(path)},
            {"range", {{"start", {{"line", line - 1}, {"character", p.begin}}},
                       {"end", {{"line", line - 1}, {"character", p.end}}}}}};
  }
  lsp::ProgramIndex index_;
  lsp::Documents docs_;
};

// The cursor stands one byte into each word, so for "gfx.clear" and "point.y" it is on the
// qualifier, and the answer is still the label or the member, not the module or the structure.
TEST_F(Features, DefinitionOfEachKindOfName) {
  struct Case {
    const char *what;
    std::string fromPath;
    uint32_t fromLine;
    std::string word;
    json expected;
  };
  const std::vector<Case> cases = {
      {"module label across files", kMain, 12, "gfx.clear", Loc(kGfx, 2, "clear")},
      {"local label", kMain, 13, ".loop", Loc(kMain, 12, ".loop")},
      {"macro", kMain, 14, "fill", Loc(kMain, 8, "fill")},
      {"define", kMain, 11, "COLOR", Loc(kMain, 3, "COLOR")},
      {"member", kMain, 15, "point.y", Loc(kMain, 6, "y")},
      {"global label", kMain, 14, "start", Loc(kMain, 11, "start")},
  };
  for (const auto &c : cases) {
    const json got = lsp::Definition(ctx(), c.fromPath, Pos(c.fromPath, c.fromLine, c.word));
    // ASSERT rather than EXPECT, since got[0] below needs an element to be there.
    ASSERT_EQ(got.size(), 1u) << c.what;
    EXPECT_EQ(got[0], c.expected) << c.what;
  }
}

TEST_F(Features, DefinitionOfAnIncludeOpensTheFile) {
  const json got = lsp::Definition(ctx(), kMain, Pos(kMain, 1, "gfx.asm", 2));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0]["uri"], lsp::PathToUri(kGfx));
  EXPECT_EQ(got[0]["range"]["start"]["line"], 0);
  // Without a record of the name: the file read under it.
  korvan::Result bare = ProgramResult();
  // Dropping the symbols empties the file table and the line records as well, so what follows must
  // be answered from the text of the line and the path of the file it is in.
  bare.symbols = {};
  const lsp::ProgramIndex index(kMain, bare);
  docs_.Open(kMain, Join(MainLines()) + "        INCBIN \"font.bin\"\n", 2);
  const json binary = lsp::Definition({index, docs_, lsp::Encoding::kUtf16}, kMain, {16, 17});
  ASSERT_EQ(binary.size(), 1u);
  EXPECT_EQ(binary[0]["uri"], lsp::PathToUri("/w/font.bin"));
  EXPECT_EQ(lsp::Definition({index, docs_, lsp::Encoding::kUtf16}, kMain, Pos(kMain, 1, "gfx.asm", 2)),
            got);
}

// The engine can place a use on a whole line when it has no narrower spot for it. Such a record
// covers every name on the line, so the lookup has to prefer the record that fits the name under
// the cursor.
TEST_F(Features, ANameWinsOverARecordOfTheWholeLine) {
  korvan::Result r = ProgramResult();
  korvan::Place line = At(kMain, 14, "fill start, 3");
  line.begin = 0;
  r.symbols.symbols.push_back(Sym(korvan::SymbolKind::kLabel, "SIZE", {}, {line}));
  const lsp::ProgramIndex index(kMain, r);
  const json got = lsp::Definition({index, docs_, lsp::Encoding::kUtf16}, kMain, Pos(kMain, 14, "start"));
  EXPECT_EQ(got, json::array({Loc(kMain, 11, "start")}));
}

TEST_F(Features, DefinitionByNameWhereNothingWasRecorded) {
  // "SIZE" on a line the engine recorded nothing for: found by its name.
  docs_.Open(kMain, Join(MainLines()) + "        ld c,SIZE\n", 2);
  // The added line is index 16. With eight blanks and "ld c," before it, SIZE starts at column 13,
  // so column 14 is inside the name.
  const json got = lsp::Definition(ctx(), kMain, {16, 14});
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], Loc(kMain, 2, "SIZE"));
}

// Arrays compare in order, so the definition has to come before the uses. The two ranges differ in
// width: the definition covers "clear" as written in gfx.asm, the use covers all of "gfx.clear".
TEST_F(Features, ReferencesWithAndWithoutTheDefinition) {
  const json all = lsp::References(ctx(), kGfx, Pos(kGfx, 2, "clear"), true);
  EXPECT_EQ(all, json::array({Loc(kGfx, 2, "clear"), Loc(kMain, 12, "gfx.clear")}));
  const json uses = lsp::References(ctx(), kGfx, Pos(kGfx, 2, "clear"), false);
  EXPECT_EQ(uses, json::array({Loc(kMain, 12, "gfx.clear")}));
}

// The definition of gfx.clear is in the other file, so one highlight is left here. In the protocol
// kind 2 is a read and kind 3 a write.
TEST_F(Features, HighlightsInTheFileOnly) {
  const json got = lsp::Highlights(ctx(), kMain, Pos(kMain, 12, "gfx.clear"));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0]["range"], Loc(kMain, 12, "gfx.clear")["range"]);
  EXPECT_EQ(got[0]["kind"], 2);
  const json local = lsp::Highlights(ctx(), kMain, Pos(kMain, 13, ".loop"));
  ASSERT_EQ(local.size(), 2u);
  EXPECT_EQ(local[0]["kind"], 3);  // the definition writes
}

TEST_F(Features, RenameAcrossFilesKeepsTheQualifier) {
  std::string error;
  // Five bytes into "gfx.clear" is the "l" of "clear", so the part being renamed is the label and
  // not the module.
  const json edit = lsp::Rename(ctx(), kMain, Pos(kMain, 12, "gfx.clear", 5), "wipe", error);
  // This must come before the lookups below: a refused rename gives null, and operator[] on a
  // const json cannot add a missing key, it needs the key to exist.
  ASSERT_TRUE(error.empty()) << error;
  const json &changes = edit["changes"];
  ASSERT_EQ(changes.size(), 2u);
  const json &inGfx = changes[lsp::PathToUri(kGfx)];
  ASSERT_EQ(inGfx.size(), 1u);
  EXPECT_EQ(inGfx[0]["newText"], "wipe");
  EXPECT_EQ(inGfx[0]["range"], Loc(kGfx, 2, "clear")["range"]);
  const json &inMain = changes[lsp::PathToUri(kMain)];
  ASSERT_EQ(inMain.size(), 1u);
  EXPECT_EQ(inMain[0]["range"], Loc(kMain, 12, "clear")["range"]);  // "gfx." stays
}

// The new name is given with its dot, but the edits replace just the part behind the dot, so their
// text has none. With the dot in both, the source would end up with "..again".
TEST_F(Features, RenameOfALocalKeepsItsDot) {
  std::string error;
  const json edit = lsp::Rename(ctx(), kMain, Pos(kMain, 13, ".loop", 2), ".again", error);
  ASSERT_TRUE(error.empty()) << error;
  const json &edits = edit["changes"][lsp::PathToUri(kMain)];
  ASSERT_EQ(edits.size(), 2u);
  for (const auto &e : edits) EXPECT_EQ(e["newText"], "again");
  EXPECT_EQ(edits[0]["range"], Loc(kMain, 12, "loop")["range"]);
}

// Each refusal gives null and a message. The message is searched for a piece, so the wording
// around it is free to change, but the place of the clash (main.asm:2) is part of what is checked.
TEST_F(Features, RenameRefusals) {
  struct Case {
    const char *what;
    uint32_t line;
    std::string word;
    std::string newName;
    std::string says;  // a piece of the message
  };
  // In the last case "x" is a well-formed name, so the refusal has to come from the cursor: it
  // stands on a mnemonic.
  const std::vector<Case> cases = {
      {"a label that exists", 11, "start", "SIZE", "SIZE is already defined at main.asm:2"},
      {"a name a define takes", 11, "start", "COLOR", "COLOR is already defined"},
      {"a register", 11, "start", "hl", "register"},
      {"not a name", 11, "start", "9lives", "not a valid name"},
      {"a mnemonic, not a symbol", 13, "djnz", "x", "no symbol"},
  };
  for (const auto &c : cases) {
    std::string error;
    const json edit = lsp::Rename(ctx(), kMain, Pos(kMain, c.line, c.word), c.newName, error);
    EXPECT_TRUE(edit.is_null()) << c.what;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
  }
}

TEST_F(Features, RenameThroughMacroArguments) {
  // The engine places a use through an argument on the body line, whole.
  korvan::Result r = ProgramResult();
  korvan::Place body{kMain, 9, 0, static_cast<uint32_t>(MainLines()[8].size())};
  for (auto &s : r.symbols.symbols)
    if (s.name == "start") s.references = {body};
  const lsp::ProgramIndex index(kMain, r);
  const lsp::Context c{index, docs_, lsp::Encoding::kUtf16};
  std::string error;
  const json edit = lsp::Rename(c, kMain, Pos(kMain, 11, "start"), "begin", error);
  ASSERT_TRUE(error.empty()) << error;
  const json &edits = edit["changes"][lsp::PathToUri(kMain)];
  ASSERT_EQ(edits.size(), 2u);
  EXPECT_EQ(edits[1]["range"], Loc(kMain, 14, "start")["range"]);
  // A whole-line use outside any macro: refused, not left behind.
  for (auto &s : r.symbols.symbols)
    if (s.name == "start") s.references = {{kMain, 16, 0, 0}};
  // A new index is built because the records in r have changed. Renaming the definition while this
  // use keeps the old name would break the program, so the whole rename is refused and the message
  // says which line stood in the way.
  const lsp::ProgramIndex lost(kMain, r);
  EXPECT_TRUE(lsp::Rename({lost, docs_, lsp::Encoding::kUtf16}, kMain, Pos(kMain, 11, "start"), "begin", error)
                  .is_null());
  EXPECT_NE(error.find("main.asm:16"), std::string::npos) << error;
}

// The records of a line in the order the engine made them, whatever the
// order of the lines: a macro body's lines (2 and 3) come after the line
// that expands them (5), twice; a second entry of the file table naming the
// same file in another spelling joins the first; a line far beyond the
// others (sparse lines) is found the same way; a record that names no file
// of the table is left out.
TEST(LineIndex, RecordsOfALineInTheirOrder) {
  const uint32_t kFar = 4000000;
  korvan::Result r;
  r.symbols.files = {kMain, "/w/./main.asm", kGfx};
  // Each pair is an index into the file table and a line. Addresses are handed out in this order
  // from 0, so the address of a record is also its place in the sequence: the second {0, 5} is
  // number 4.
  const std::pair<uint32_t, uint32_t> made[] = {{0, 1}, {0, 5}, {0, 2}, {1, 3}, {0, 5}, {0, 2}, {1, 3},
                                                {2, 1}, {0, 6}, {2, kFar}, {2, 1}};
  uint32_t address = 0;
  // The two -1 stand for T-states that are not known.
  for (const auto &m : made) r.symbols.lines.push_back({m.first, m.second, address++, {}, -1, -1});
  r.symbols.lines.push_back({7, 1, 99, {}, -1, -1});  // names no file of the table: left out
  const lsp::ProgramIndex index(kMain, r);
  auto addresses = [&](const std::string &path, uint32_t line) {
    std::vector<uint32_t> found;
    for (const korvan::LineRecord *l : index.LinesAt(path, line)) found.push_back(l->address);
    return found;
  };
  EXPECT_EQ(addresses(kMain, 1), (std::vector<uint32_t>{0}));
  EXPECT_EQ(addresses(kMain, 2), (std::vector<uint32_t>{2, 5}));
  // Both records were made under file 1, "/w/./main.asm", and are found under the plain spelling
  // of the path.
  EXPECT_EQ(addresses(kMain, 3), (std::vector<uint32_t>{3, 6}));
  EXPECT_EQ(addresses(kMain, 5), (std::vector<uint32_t>{1, 4}));
  EXPECT_EQ(addresses(kMain, 6), (std::vector<uint32_t>{8}));
  EXPECT_TRUE(addresses(kMain, 4).empty());
  // Records 7 and 10 stay in order although the one for the far line, number 9, was made between
  // them.
  EXPECT_EQ(addresses(kGfx, 1), (std::vector<uint32_t>{7, 10}));
  EXPECT_EQ(addresses(kGfx, kFar), (std::vector<uint32_t>{9}));
}

TEST_F(Features, PrepareRenameGivesTheNameAsWritten) {
  std::string error;
  const json got = lsp::PrepareRename(ctx(), kMain, Pos(kMain, 12, "gfx.clear"), error);
  ASSERT_FALSE(got.is_null()) << error;
  EXPECT_EQ(got["placeholder"], "clear");
  EXPECT_EQ(got["range"], Loc(kMain, 12, "gfx.clear")["range"]);
}

TEST_F(Features, OutlineNestsLocalsMembersAndModules) {
  const json main = lsp::DocumentSymbols(ctx(), kMain, true);
  std::vector<std::string> names;
  for (const auto &s : main) names.push_back(s["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"SIZE", "COLOR", "point", "fill", "start"}));
  EXPECT_EQ(main[4]["children"].size(), 1u);
  EXPECT_EQ(main[4]["children"][0]["name"], ".loop");
  ASSERT_EQ(main[2]["children"].size(), 2u);
  EXPECT_EQ(main[2]["children"][1]["name"], "y");
  EXPECT_EQ(main[2]["range"]["end"]["line"], 6);  // to ENDS
  EXPECT_EQ(main[0]["kind"], 14);                  // EQU: a constant
  const json gfx = lsp::DocumentSymbols(ctx(), kGfx, true);
  ASSERT_EQ(gfx.size(), 1u);
  EXPECT_EQ(gfx[0]["name"], "gfx");
  ASSERT_EQ(gfx[0]["children"].size(), 1u);
  EXPECT_EQ(gfx[0]["children"][0]["name"], "gfx.clear");
  // The flat form for clients without nesting: the module and its label become two entries side by
  // side, where the nested form has one root with one child.
  EXPECT_EQ(lsp::DocumentSymbols(ctx(), kGfx, false).size(), 2u);
}

// The query matches inside the name and without regard to case. The entry carries the qualified
// name, but its location covers just "clear", the part written on the defining line.
TEST_F(Features, WorkspaceSymbolsMatchAPieceOfTheName) {
  json out = json::array();
  lsp::WorkspaceSymbols(ctx(), "CLE", out, 100);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0]["name"], "gfx.clear");
  EXPECT_EQ(out[0]["location"], Loc(kGfx, 2, "clear"));
}

// Hover is text for people, so each case looks for the pieces that matter and leaves the layout
// open. Numbers are shown in both bases: 8010h is 32784 and 0028h is 40.
TEST_F(Features, HoverSaysWhatEachNameIs) {
  struct Case {
    const char *what;
    lsp::Position at;
    std::vector<std::string> says;
  };
  const std::vector<Case> cases = {
      {"label", Pos(kMain, 12, "gfx.clear"), {"gfx.clear", "8010h (32784)", "gfx.asm:2"}},
      {"equ", Pos(kMain, 16, "SIZE"), {"`40`", "0028h (40)"}},
      {"define", Pos(kMain, 11, "COLOR"), {"DEFINE COLOR 7"}},
      {"macro", Pos(kMain, 14, "fill"), {"MACRO fill dst, n", "ld hl,dst", "ENDM"}},
      {"structure", Pos(kMain, 4, "point"), {"Size: 2 bytes", "`x` at offset 0", "`y` at offset 1"}},
      {"instruction", {12, 9}, {"Address 8005h", "bytes `10 FB`", "T-states 13/8T"}},
  };
  for (const auto &c : cases) {
    const json got = lsp::Hover(ctx(), kMain, c.at);
    ASSERT_FALSE(got.is_null()) << c.what;
    const std::string text = got["contents"]["value"];
    for (const auto &s : c.says) EXPECT_NE(text.find(s), std::string::npos) << c.what << ": " << s << " in\n" << text;
  }
  EXPECT_TRUE(lsp::Hover(ctx(), kMain, {6, 8}).is_null());  // ENDS: nothing to say
}

// The answer is an object with an items array, not a bare array; what the client shows for an item
// is its label.
std::vector<std::string> Labels(const json &completion) {
  std::vector<std::string> out;
  for (const auto &i : completion["items"]) out.push_back(i["label"]);
  return out;
}

bool Has(const std::vector<std::string> &v, const std::string &s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

// Typing changes the document but not the index, as in an editor between two runs of the engine:
// the names offered come from records made before the line existed. The typed line follows start,
// so a lone dot offers the locals of start.
TEST_F(Features, CompletionByPlace) {
  const std::string prefix = Join(MainLines());
  struct Case {
    const char *what;
    std::string line;  // typed as line 17, cursor at its end
    std::vector<std::string> has, hasNot;
  };
  // What is offered depends on what is left of the cursor: a first word gets statements such as
  // macros and mnemonics, an operand gets symbols and registers, a comment must not get symbols.
  // Keywords follow the case typed, so "LD" gives LDIR but not "ld".
  const std::vector<Case> cases = {
      {"locals of the global label", "        jr .", {".loop"}, {"start", "gfx.clear"}},
      {"qualified names", "        call gfx.", {"gfx.clear"}, {"start"}},
      {"operands", "        ld a,", {"start", "SIZE", "COLOR", "gfx", "point", "hl"}, {"ldir", "fill"}},
      {"statement word", "        fi", {"fill"}, {"start", "hl"}},
      {"upper-case keywords", "        LD", {"LD", "LDIR"}, {"ld"}},
      {"words of the CPU variants", "        n", {"nextreg", "nop"}, {"ld"}},
      {"every directive", "        c", {"cpu", "call"}, {"ld"}},
      {"in a comment", "        nop ; st", {}, {"start"}},
  };
  for (const auto &c : cases) {
    docs_.Open(kMain, prefix + c.line + "\n", 2);
    // The typed line is index 16, and its length is the column just behind its last character. The
    // length in bytes serves as the character because the lines are ASCII.
    const json got = lsp::Completion(ctx(), kMain, {16, static_cast<uint32_t>(c.line.size())});
    const auto labels = Labels(got);
    for (const auto &h : c.has) EXPECT_TRUE(Has(labels, h)) << c.what << ": " << h;
    for (const auto &h : c.hasNot) EXPECT_FALSE(Has(labels, h)) << c.what << ": " << h;
  }
}

TEST_F(Features, SignatureHelpFollowsTheCommas) {
  // Pos lands one byte into "fill", so the offsets below count from there: plus 5 is inside
  // "start", the first argument, and plus 13 is behind the comma. Parameters are numbered from 0.
  const auto pos = Pos(kMain, 14, "fill");
  const json first = lsp::SignatureHelp(ctx(), kMain, {pos.line, pos.character + 5});
  ASSERT_FALSE(first.is_null());
  EXPECT_EQ(first["signatures"][0]["label"], "fill dst, n");
  EXPECT_EQ(first["activeParameter"], 0);
  const json second = lsp::SignatureHelp(ctx(), kMain, {pos.line, pos.character + 13});
  EXPECT_EQ(second["activeParameter"], 1);
  EXPECT_TRUE(lsp::SignatureHelp(ctx(), kMain, Pos(kMain, 13, ".loop")).is_null());  // djnz is no macro
}

TEST_F(Features, InlayHintsOnInstructionLines) {
  const json got = lsp::InlayHints(ctx(), kMain, 0, 100);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0]["label"], "8000h 7T");
  EXPECT_EQ(got[0]["position"]["line"], 10);
  EXPECT_EQ(got[0]["position"]["character"], MainLines()[10].size());
  EXPECT_EQ(got[1]["label"], "8005h 13/8T");
  EXPECT_EQ(lsp::InlayHints(ctx(), kMain, 11, 11).size(), 0u);
}

// Decodes the relative form into (line, start, length, type).
std::vector<std::array<int, 4>> Decode(const json &data) {
  // The protocol packs each token as five numbers: line step, start step, length, type and
  // modifiers. The modifiers are not kept here.
  std::vector<std::array<int, 4>> out;
  int line = 0, start = 0;
  for (size_t i = 0; i + 4 < data.size(); i += 5) {
    const int dl = data[i], ds = data[i + 1];
    line += dl;
    start = dl ? ds : start + ds;
    out.push_back({line, start, data[i + 2].get<int>(), data[i + 3].get<int>()});
  }
  return out;
}

TEST_F(Features, SemanticTokensClassifyWhatIsWritten) {
  const auto tokens = Decode(lsp::SemanticTokens(ctx(), kMain)["data"]);
  const json &types = lsp::SemanticLegend()["tokenTypes"];
  // A token carries its type as an index into the legend, and this turns it back into a name. A
  // word no token starts at gives "none", so a token that begins a character early or late fails
  // the check.
  auto typeAt = [&](uint32_t line, const std::string &word) -> std::string {
    const korvan::Place p = At(kMain, line, word);
    for (const auto &t : tokens)  // a token that starts where `word` does
      if (t[0] == static_cast<int>(line - 1) && t[1] == static_cast<int>(p.begin))
        return types[t[3]];
    return "none";
  };
  EXPECT_EQ(typeAt(11, "start"), "variable");
  EXPECT_EQ(typeAt(11, "ld"), "keyword");
  // The comma is needed to reach the register, since a bare "a" would be found in "start" first.
  EXPECT_EQ(typeAt(11, "a,"), "enumMember");
  EXPECT_EQ(typeAt(11, "COLOR"), "macro");
  EXPECT_EQ(typeAt(14, "fill"), "function");
  EXPECT_EQ(typeAt(2, "40"), "number");
  EXPECT_EQ(typeAt(1, "\"gfx.asm\""), "string");
  EXPECT_EQ(typeAt(16, "; count"), "comment");
  EXPECT_EQ(typeAt(4, "point"), "struct");
}

// The main file is listed with an empty array although it has no errors: publishing an empty list
// is how a client is told to clear what it showed before. Severity 1 is an error.
TEST_F(Features, DiagnosticsGoToTheirFileWithNotes) {
  const auto byFile = lsp::DiagnosticsByFile(ctx());
  ASSERT_EQ(byFile.size(), 2u);
  EXPECT_TRUE(byFile.at(kMain).empty());
  const json &d = byFile.at(kGfx);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0]["message"], "Label not found: gfx.nothere");
  EXPECT_EQ(d[0]["severity"], 1);
  EXPECT_EQ(d[0]["range"], Loc(kGfx, 3, "nothere")["range"]);
  ASSERT_EQ(d[0]["relatedInformation"].size(), 1u);
  EXPECT_EQ(d[0]["relatedInformation"][0]["message"], "included from main.asm:1");
  // The note covers the include line to its end, not just the file name.
  EXPECT_EQ(d[0]["relatedInformation"][0]["location"]["range"]["end"]["character"], MainLines()[0].size());
}

TEST_F(Features, FoldingTheBlocks) {
  const json got = lsp::FoldingRanges(*docs_.Get(kMain));
  std::vector<std::pair<int, int>> ranges;
  for (const auto &r : got) ranges.push_back({r["startLine"], r["endLine"]});
  EXPECT_EQ(ranges, (std::vector<std::pair<int, int>>{{3, 6}, {7, 9}}));
}

}  // namespace
