// The server's lifecycle, dispatch and program model, with an assembler
// that answers with scripted records.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "lsp/assembler.h"
#include "lsp/rpc.h"
#include "lsp/server.h"
#include "program.h"

namespace {

using nlohmann::json;
using namespace lsp_test;

class ScriptedAssembler : public lsp::Assembler {
 public:
  void SetBuffer(const std::string &path, std::string text) override { buffers[path] = std::move(text); }
  void RemoveBuffer(const std::string &path) override { buffers.erase(path); }
  korvan::Result Run(const std::string &main, const lsp::ProgramOptions &options) override {
    // Recorded before the lookup, so a run counts whether or not a result was scripted for it.
    runs.push_back(main);
    lastOptions = options;
    const auto it = results.find(main);
    if (it != results.end()) return it->second;
    korvan::Result r;
    r.filesRead = {{main, {}, false}};
    return r;
  }
  // Keyed by the exact path that the server passes as main; another spelling of the same file
  // falls back to the plain result.
  std::map<std::string, korvan::Result> results;
  std::map<std::string, std::string> buffers;
  std::vector<std::string> runs;
  lsp::ProgramOptions lastOptions;
};

class ServerTest : public ::testing::Test {
 protected:
  ServerTest() {
    auto assembler = std::make_unique<ScriptedAssembler>();
    // The raw pointer is taken before the move, since the server owns the assembler afterwards. It
    // stays usable as long as server_ holds that object.
    assembler_ = assembler.get();
    // The server is built in the constructor body, when reader_ already exists for the callback to
    // feed.
    server_ = std::make_unique<lsp::Server>([this](const std::string &f) { reader_.Feed(f.data(), f.size()); },
                                            std::move(assembler));
  }
  static std::string Request(int id, const std::string &method, json params = json::object()) {
    return json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}}.dump();
  }
  // With no id this is a notification, to which JSON-RPC gives no response.
  static std::string Note(const std::string &method, json params = json::object()) {
    return json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}.dump();
  }
  static std::string Open(const std::string &path, const std::string &text) {
    return Note("textDocument/didOpen",
                {{"textDocument", {{"uri", lsp::PathToUri(path)}, {"languageId", "z80"}, {"version", 1}, {"text", text}}}});
  }
  static std::string Change(const std::string &path, const std::string &text, int version) {
    // The change carries no range, which in the protocol means that the text replaces the whole
    // document.
    return Note("textDocument/didChange", {{"textDocument", {{"uri", lsp::PathToUri(path)}, {"version", version}}},
                                           {"contentChanges", {{{"text", text}}}}});
  }
  static json At(const std::string &path, int line, int character) {
    return {{"textDocument", {{"uri", lsp::PathToUri(path)}}}, {"position", {{"line", line}, {"character", character}}}};
  }
  // Sends one batch; returns what came back.
  std::vector<json> Batch(const std::vector<std::string> &bodies) {
    // The bodies go over in one call, because cancelling, superseding and the merging of changes
    // depend on the server seeing later messages before it answers earlier ones.
    server_->HandleBatch(bodies);
    std::vector<json> out;
    std::string body;
    while (reader_.Next(body)) out.push_back(json::parse(body));
    return out;
  }
  void Initialize(const std::string &root = "") {
    json params = {{"capabilities", json::object()}};
    if (!root.empty()) params["rootUri"] = lsp::PathToUri(root);
    // Batch() drains the reader, so the answer to initialize does not show up in the output of the
    // test's next batch.
    Batch({Request(0, "initialize", params), Note("initialized")});
  }
  // One entry per notification for the path: size() tells how often diagnostics were sent, and an
  // entry that is an empty array is a message that clears them.
  static std::vector<json> Published(const std::vector<json> &out, const std::string &path) {
    std::vector<json> found;
    for (const auto &m : out)
      if (m.value("method", "") == "textDocument/publishDiagnostics" && m["params"]["uri"] == lsp::PathToUri(path))
        found.push_back(m["params"]["diagnostics"]);
    return found;
  }
  // The pointer leads into `out`, so the vector must outlive it. Messages with a method are
  // skipped because a request from the server may carry the same id.
  static const json *Response(const std::vector<json> &out, int id) {
    for (const auto &m : out)
      if (m.contains("id") && m["id"] == id && !m.contains("method")) return &m;
    return nullptr;
  }

  ScriptedAssembler *assembler_;
  std::unique_ptr<lsp::Server> server_;
  lsp::FrameReader reader_;
};

TEST_F(ServerTest, ErrorsOfTheProtocol) {
  auto out = Batch({Request(1, "textDocument/hover", At(kMain, 0, 0))});
  ASSERT_TRUE(Response(out, 1));
  EXPECT_EQ((*Response(out, 1))["error"]["code"], lsp::kServerNotInitialized);
  Initialize();
  out = Batch({Request(2, "no/such"), Note("no/such/notification"), "{\"id\":3,", Request(4, "initialize")});
  // Four bodies give three answers, as the unknown notification stays silent.
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ((*Response(out, 2))["error"]["code"], lsp::kMethodNotFound);
  size_t parseErrors = 0;
  // The id of a broken body cannot be read, so its error is recognised by a null id; the
  // comparison adds 1 for such a message and 0 for the others.
  for (const auto &m : out) parseErrors += m["id"].is_null() && m["error"]["code"] == lsp::kParseError;
  EXPECT_EQ(parseErrors, 1u);
  EXPECT_EQ((*Response(out, 4))["error"]["code"], lsp::kInvalidRequest);
  // A number where the URI belongs makes the parameters invalid, though the method itself is
  // known.
  out = Batch({Request(5, "textDocument/definition", {{"textDocument", {{"uri", 7}}}})});
  EXPECT_EQ((*Response(out, 5))["error"]["code"], lsp::kInvalidParams);
}

TEST_F(ServerTest, UnknownDocumentsGetEmptyAnswers) {
  Initialize();
  const auto out = Batch({Request(1, "textDocument/definition", At("/nowhere.asm", 3, 4)),
                          Request(2, "textDocument/hover", At("/nowhere.asm", 3, 4)),
                          Request(3, "textDocument/semanticTokens/full", At("/nowhere.asm", 0, 0))});
  // A document that is not open is no error; the shape of the empty answer depends on the method:
  // an empty list, null, or an empty data array.
  EXPECT_EQ((*Response(out, 1))["result"], json::array());
  EXPECT_TRUE((*Response(out, 2))["result"].is_null());
  EXPECT_EQ((*Response(out, 3))["result"]["data"], json::array());
}

TEST_F(ServerTest, ShutdownThenExit) {
  Initialize();
  auto out = Batch({Request(1, "shutdown"), Request(2, "textDocument/hover", At(kMain, 0, 0))});
  EXPECT_TRUE((*Response(out, 1))["result"].is_null());
  // The hover sits in the same batch as the shutdown and is already refused, while done() waits
  // for the exit notification.
  EXPECT_EQ((*Response(out, 2))["error"]["code"], lsp::kInvalidRequest);
  EXPECT_FALSE(server_->done());
  Batch({Note("exit")});
  EXPECT_TRUE(server_->done());
  EXPECT_EQ(server_->exitCode(), 0);
}

TEST_F(ServerTest, ExitWithoutShutdownIsAnError) {
  Initialize();
  Batch({Note("exit")});
  EXPECT_TRUE(server_->done());
  // The exit code tells the two endings apart: 1 here, 0 when a shutdown came first.
  EXPECT_EQ(server_->exitCode(), 1);
}

TEST_F(ServerTest, DiagnosticsForEveryFileAndClearedWhenGone) {
  assembler_->results[kMain] = ProgramResult();
  Initialize();
  auto out = Batch({Open(kMain, Join(MainLines()))});
  ASSERT_EQ(Published(out, kGfx).size(), 1u);
  // The text joins the message and the context of the diagnostic with a colon. It is published for
  // gfx.asm although just main.asm is open.
  EXPECT_EQ(Published(out, kGfx)[0][0]["message"], "Label not found: gfx.nothere");
  EXPECT_TRUE(Published(out, kMain).empty());  // nothing was there, nothing to clear
  assembler_->results[kMain].diagnostics.clear();
  out = Batch({Change(kMain, Join(MainLines()), 2)});
  ASSERT_EQ(Published(out, kGfx).size(), 1u);
  // A file that had diagnostics and has none now needs one empty list, or the client would go on
  // showing the old ones.
  EXPECT_EQ(Published(out, kGfx)[0], json::array());
  for (const auto &m : out) {
    if (m.value("method", "") == "textDocument/publishDiagnostics") {
      EXPECT_FALSE(m["params"].contains("version"));  // gfx.asm is not open: no version
    }
  }
  out = Batch({Change(kMain, Join(MainLines()), 3)});
  EXPECT_TRUE(Published(out, kGfx).empty());  // unchanged: not sent again
}

TEST_F(ServerTest, OneAssemblyForTheChangesOfABatchWithTheirText) {
  Initialize();
  Batch({Open(kMain, "a\n")});
  // Drops the run caused by opening the document, so that what follows counts the changes alone.
  assembler_->runs.clear();
  Batch({Change(kMain, "b\n", 2), Change(kMain, "c\n", 3), Change(kMain, " nop\n", 4)});
  EXPECT_EQ(assembler_->runs, std::vector<std::string>{kMain});
  // The single run must see the text of the last change, not that of the first or second.
  EXPECT_EQ(assembler_->buffers[kMain], " nop\n");
}

TEST_F(ServerTest, CancelledAndSupersededRequestsAreDropped) {
  assembler_->results[kMain] = ProgramResult();
  Initialize();
  Batch({Open(kMain, Join(MainLines())), Open(kGfx, Join(GfxLines()))});
  // Request 1 is cancelled by a later message of the batch, 2 is overtaken by the change of its
  // document, and 3 by request 4 for the same method and place. Only 4 gets a result.
  const auto out = Batch({Request(1, "textDocument/hover", At(kMain, 10, 1)),
                          Note("$/cancelRequest", {{"id", 1}}),
                          Request(2, "textDocument/hover", At(kMain, 10, 1)),
                          Change(kMain, Join(MainLines()), 2),
                          Request(3, "textDocument/hover", At(kMain, 10, 1)),
                          Request(4, "textDocument/hover", At(kMain, 10, 1))});
  EXPECT_EQ((*Response(out, 1))["error"]["code"], lsp::kRequestCancelled);
  EXPECT_EQ((*Response(out, 2))["error"]["code"], -32801);
  EXPECT_EQ((*Response(out, 3))["error"]["code"], -32801);
  ASSERT_TRUE((*Response(out, 4)).contains("result"));
  EXPECT_NE((*Response(out, 4))["result"]["contents"]["value"].get<std::string>().find("start"), std::string::npos);
}

TEST_F(ServerTest, AnIncludedFileOpenedAfterItsMainBelongsToIt) {
  assembler_->results[kMain] = ProgramResult();
  Initialize();
  Batch({Open(kMain, Join(MainLines()))});
  assembler_->runs.clear();
  const auto out = Batch({Open(kGfx, Join(GfxLines())), Request(1, "textDocument/references", At(kGfx, 1, 1))});
  EXPECT_EQ(assembler_->runs, std::vector<std::string>{kMain});  // again for the new buffer, not gfx alone
  EXPECT_EQ((*Response(out, 1))["result"].size(), 2u);
  EXPECT_EQ(Published(out, kGfx).size(), 1u);  // sent again: a client drops those of files it had not open
}

// Gives the tests real files under a temporary root. The process id in its name keeps test
// processes that run side by side apart, and the destructor removes the tree.
class ServerOnDisk : public ServerTest {
 protected:
  ServerOnDisk() : root_(std::filesystem::temp_directory_path() / ("korvan-lsp-server-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(root_ / "inc");
  }
  ~ServerOnDisk() override { std::filesystem::remove_all(root_); }
  std::string File(const std::string &name, const std::string &text) {
    const std::string path = (root_ / name).string();
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // server looks for it. The directory must exist already; the constructor makes just the root
    // and inc.
    std::ofstream(path) << text;
    return path;
  }
  std::filesystem::path root_;
};

TEST_F(ServerOnDisk, AnIncludedFileOpenedAloneIsAssembledThroughItsMain) {
  const std::string main = File("game.asm", " include \"inc/lib.inc\"\n");
  const std::string lib = File("inc/lib.inc", " nop\n");
  File("other.asm", " nop\n");
  korvan::Result r;
  // The result names the library among the files read, which ties it to this main. other.asm does
  // not include it and must not be run.
  r.filesRead = {{main, {}, false}, {lib, {}, false}};
  korvan::Diagnostic d;
  d.message = "Unexpected";
  d.at = {lib, 1, 1, 4};
  r.diagnostics.push_back(d);
  assembler_->results[main] = r;
  Initialize(root_.string());
  const auto out = Batch({Open(lib, " nop\n")});
  EXPECT_EQ(assembler_->runs, std::vector<std::string>{main});
  ASSERT_EQ(Published(out, lib).size(), 1u);
  for (const auto &m : out) {
    if (m.value("method", "") == "textDocument/publishDiagnostics" && m["params"]["uri"] == lsp::PathToUri(lib)) {
      // The library is open, so its diagnostics carry the version of the text they belong to.
      EXPECT_EQ(m["params"]["version"], 1);  // of the open document's text
    }
  }
  EXPECT_EQ(Published(out, lib)[0][0]["message"], "Unexpected");
}

TEST_F(ServerOnDisk, TheProjectFileGivesTheOptions) {
  const std::string main = File("src.asm", " nop\n");
  File("korvan-lsp.json", R"({"programs": [{"main": "src.asm", "defines": ["LEVEL=3"], "includeDirs": ["inc"]}],
                              "bogus": true})");
  json params = {{"capabilities", json::object()}, {"rootUri", lsp::PathToUri(root_.string())},
                 {"initializationOptions", {{"defaults", {{"defines", {"DEBUG"}}}}}}};
  const auto out = Batch({Request(0, "initialize", params), Note("initialized"), Open(main, " nop\n")});
  // The defaults from the client come first and the defines of the program follow; the relative
  // include directory is resolved against the root.
  EXPECT_EQ(assembler_->lastOptions.defines, (std::vector<std::string>{"DEBUG", "LEVEL=3"}));
  EXPECT_EQ(assembler_->lastOptions.includeDirs, (std::vector<std::string>{(root_ / "inc").string()}));
  bool warned = false;
  // An unknown key is reported to the user but does not stop the rest of the project file from
  // taking effect. The method is checked first, so the message text is read from showMessage
  // notifications alone.
  for (const auto &m : out)
    warned |= m.value("method", "") == "window/showMessage" &&
              m["params"]["message"].get<std::string>().find("bogus") != std::string::npos;
  EXPECT_TRUE(warned);
}

}  // namespace
