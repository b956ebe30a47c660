/*
 * Answers language-server messages in batches and keeps an assembled program for the main sources
 * that open documents belong to. Document notifications update the text and mark programs dirty;
 * Refresh assembles the dirty ones before a feature request is answered and again at the end of a
 * batch, then drops unused programs and publishes changed diagnostics. owner_ maps an open
 * document to its main, programs_ maps a main to its index, and most feature handlers reach that
 * index through ContextFor. Handlers report failure by throwing, which HandleRequest turns into an
 * error response.
 */
#include "server.h"

#include <stdexcept>

#include "assembler.h"
#include "features.h"
#include "rpc.h"

namespace lsp {

using nlohmann::json;

namespace {

// Answers a request that a later message of its batch has overtaken.
constexpr int kContentModified = -32801;
// Answers a rename that cannot be done, with the reason as its text.
constexpr int kRequestFailed = -32803;

// A request answered with an error rather than a result.
struct RequestError : std::runtime_error {
  RequestError(int c, const std::string &m) : std::runtime_error(m), code(c) {}
  int code;
};

// at() and get() throw a json::exception on a missing or mistyped field, which HandleRequest
// answers as invalid params.
Position PositionParam(const json &params) {
  const json &p = params.at("position");
  return {p.at("line").get<uint32_t>(), p.at("character").get<uint32_t>()};
}

// Static, so the reference returned stays good after the call.
const ProgramIndex &EmptyIndex() {
  static const ProgramIndex empty;
  return empty;
}

// The document a request or notification is about, if any.
std::string DocumentUri(const json &message) {
  // Tests each level rather than using at(): HandleBatch calls this outside any try block, so a
  // malformed message must give an empty string and not an exception.
  if (!message.contains("params") || !message["params"].is_object()) return {};
  const json &p = message["params"];
  if (p.contains("textDocument") && p["textDocument"].is_object() && p["textDocument"].contains("uri") &&
      p["textDocument"]["uri"].is_string())
    return p["textDocument"]["uri"].get<std::string>();
  return {};
}

}  // namespace

Server::Server(std::function<void(const std::string &)> write, std::unique_ptr<Assembler> assembler)
    : write_(std::move(write)), assembler_(std::move(assembler)) {}

Server::~Server() = default;

// HandleRequest looks methods up here by their exact name and calls the member through the
// pointer. A method added here also needs its capability in Initialize, or clients will not know
// to ask for it.
const std::map<std::string, Server::Handler> &Server::Requests() {
  static const std::map<std::string, Handler> table = {
      {"initialize", &Server::Initialize},
      {"shutdown", &Server::Shutdown},
      {"textDocument/definition", &Server::Definition},
      {"textDocument/references", &Server::References},
      {"textDocument/documentHighlight", &Server::Highlight},
      {"textDocument/prepareRename", &Server::PrepareRename},
      {"textDocument/rename", &Server::Rename},
      {"textDocument/documentSymbol", &Server::DocumentSymbol},
      {"workspace/symbol", &Server::WorkspaceSymbol},
      {"textDocument/hover", &Server::Hover},
      {"textDocument/completion", &Server::Completion},
      {"textDocument/signatureHelp", &Server::SignatureHelp},
      {"textDocument/foldingRange", &Server::FoldingRange},
      {"textDocument/inlayHint", &Server::InlayHint},
      {"textDocument/semanticTokens/full", &Server::SemanticTokens},
  };
  return table;
}

const std::map<std::string, void (Server::*)(const json &)> &Server::Notifications() {
  static const std::map<std::string, void (Server::*)(const json &)> table = {
      {"initialized", &Server::Initialized},
      {"exit", &Server::Exit},
      {"textDocument/didOpen", &Server::DidOpen},
      {"textDocument/didChange", &Server::DidChange},
      {"textDocument/didClose", &Server::DidClose},
      {"textDocument/didSave", &Server::DidSave},
      {"workspace/didChangeWatchedFiles", &Server::FilesChanged},
  };
  return table;
}

void Server::Send(const json &message) { write_(Frame(message)); }

// ------------------------------------------------------------ dispatch

void Server::HandleBatch(const std::vector<std::string> &bodies) {
  // Two passes: the first parses the whole batch and collects the cancelled ids, so that a
  // cancellation is known before the request it names is reached in the second.
  std::vector<json> messages;
  std::set<std::string> cancelled;
  for (const auto &body : bodies) {
    Incoming in = Parse(body);
    if (!in.ok) {
      // contains() is false for the null message of a body that could not be parsed, so such an
      // error carries a null id.
      Send(ResponseError(in.message.contains("id") ? in.message["id"] : json(), in.errorCode, in.error));
      continue;
    }
    if (in.message.value("method", "") == "$/cancelRequest" && in.message.contains("params") &&
        in.message["params"].is_object() && in.message["params"].contains("id"))
      cancelled.insert(in.message["params"]["id"].dump());
    messages.push_back(std::move(in.message));
  }
  // done_ is tested before each message, so whatever follows an exit in the batch is left
  // unhandled.
  for (size_t i = 0; i < messages.size() && !done_; ++i) {
    const json &m = messages[i];
    if (!m.contains("method")) continue;  // a response to us: nothing was asked
    if (!m.contains("id")) {
      HandleNotification(m);
      continue;
    }
    // Reaches only requests of this same batch; those of earlier batches have been answered by
    // now.
    if (cancelled.count(m["id"].dump())) {
      Send(ResponseError(m["id"], kRequestCancelled, "cancelled"));
      continue;
    }
    // Superseded: a later message of the batch changes the document, or
    // asks the same of it again.
    const std::string uri = DocumentUri(m);
    // For hover (id 1), didChange and hover (id 2) on one document, id 1 is refused at once and
    // only id 2 runs, on the new text. Positions are not compared, so a second hover elsewhere in
    // the document also replaces the first. A request without a document URI is never superseded.
    bool superseded = false;
    for (size_t j = i + 1; j < messages.size() && !uri.empty() && !superseded; ++j) {
      const std::string method = messages[j].value("method", "");
      superseded = DocumentUri(messages[j]) == uri &&
                   (method == "textDocument/didChange" || method == "textDocument/didClose" ||
                    (method == m["method"] && messages[j].contains("id")));
    }
    if (superseded) {
      Send(ResponseError(m["id"], kContentModified, "superseded by a later message"));
      continue;
    }
    HandleRequest(m);
  }
  // Edits that no request followed are assembled here. Several changes to one program have by then
  // become a single dirty entry, so they cost one assembly.
  if (!done_ && initialized_) Refresh();
}

void Server::EndOfInput() { done_ = true; }

void Server::HandleRequest(const json &m) {
  const json &id = m["id"];
  const std::string method = m["method"].get<std::string>();
  const auto handler = Requests().find(method);
  // Tested before the state of the server, so an unknown method gets the same answer before
  // initialize and after shutdown.
  if (handler == Requests().end()) {
    Send(ResponseError(id, kMethodNotFound, "Method not found: " + method));
    return;
  }
  if (!initialized_ && method != "initialize") {
    Send(ResponseError(id, kServerNotInitialized, "The server is not initialized"));
    return;
  }
  // A second shutdown request is refused here too.
  if (shutdown_) {
    Send(ResponseError(id, kInvalidRequest, "The server is shut down"));
    return;
  }
  // Missing params become an empty object, so that a handler's at() throws an ordinary
  // json::exception.
  const json params = m.contains("params") ? m["params"] : json::object();
  try {
    // Document notifications mostly just mark programs dirty, so the index may be behind the text
    // until this call. Without it a handler would look up the client's position in an index of
    // older text.
    if (method != "initialize" && method != "shutdown") Refresh();
    Send(ResponseResult(id, (this->*handler->second)(params)));
  } catch (const RequestError &e) {
    // The order of the handlers matters: RequestError and json::exception both derive from
    // std::exception, so the general one has to come last to keep their own codes.
    Send(ResponseError(id, e.code, e.what()));
  } catch (const json::exception &e) {
    Send(ResponseError(id, kInvalidParams, std::string("Invalid params: ") + e.what()));
  } catch (const std::exception &e) {
    Send(ResponseError(id, kInternalError, e.what()));
  }
}

void Server::HandleNotification(const json &m) {
  const std::string method = m["method"].get<std::string>();
  const auto handler = Notifications().find(method);
  if (handler == Notifications().end()) return;  // $/ and unknown notifications are ignored
  // Before initialize only exit has an effect; other notifications are dropped without an answer.
  if (!initialized_ && method != "exit") return;
  try {
    (this->*handler->second)(m.contains("params") ? m["params"] : json::object());
  } catch (const std::exception &) {
    // A malformed notification has no one to answer; the state is unchanged.
  }
}

// ------------------------------------------------------------ programs

std::string Server::PathParam(const json &params) const {
  const std::string path = UriToPath(params.at("textDocument").at("uri").get<std::string>());
  // Thrown from a notification, this is swallowed by HandleNotification and the notification has
  // no effect.
  if (path.empty()) throw RequestError(kInvalidParams, "Only file: URIs are served");
  return NormalPath(path);
}

const Server::Program *Server::ProgramOf(const std::string &path) const {
  // The recorded owner comes first, because several programs may read the same file. A file that
  // has no owner, or whose owner is not assembled, falls back to the first program in path order
  // that read it.
  const auto owner = owner_.find(path);
  if (owner != owner_.end()) {
    const auto p = programs_.find(owner->second);
    if (p != programs_.end()) return &p->second;
  }
  for (const auto &p : programs_)
    if (p.second.index.Reads(path)) return &p.second;
  return nullptr;
}

void Server::Assemble(const std::string &main) {
  // Options are looked up at each run, so they come from the current config_. The entry in
  // programs_ is made here on the first run.
  korvan::Result result = assembler_->Run(main, OptionsFor(config_, main));
  Program &p = programs_[main];
  p.main = main;
  // The last index is freed after the diagnostics are out.
  retired_.push_back(std::move(p.index));
  p.index = ProgramIndex(main, std::move(result));
  // Has to follow the assignment of the new index, from which the diagnostics are taken.
  p.diagnostics = DiagnosticsByFile({p.index, docs_, enc_});
  dirty_.erase(main);
  Adopt(main);
  // Tells Refresh that there is something to publish even when dirty_ is empty, as after FindOwner
  // has assembled programs by itself.
  assembled_ = true;
}

// Open documents whose program is read by `main` now belong to it.
void Server::Adopt(const std::string &main) {
  // Needs the new index in place. A document whose present owner is a main of the configuration
  // keeps it; otherwise the program assembled last that reads the document takes it over.
  const ProgramIndex &index = programs_[main].index;
  for (auto &o : owner_)
    if (o.second != main && index.Reads(o.first) && !config_.mains.count(o.second)) o.second = main;
}

// Programs no open document belongs to are forgotten.
void Server::DropOrphans() {
  // Programs that were assembled only as candidates while looking for an owner go here as well,
  // unless a document came to belong to them.
  std::set<std::string> used;
  for (const auto &o : owner_) used.insert(o.second);
  for (auto it = programs_.begin(); it != programs_.end();)
    it = used.count(it->first) ? std::next(it) : programs_.erase(it);
}

void Server::Refresh() {
  // Ends because each Assemble takes its main out of dirty_ and adds none.
  while (!dirty_.empty()) {
    const std::string main = *dirty_.begin();  // a copy: Assemble takes it out of dirty_
    Assemble(main);
  }
  if (!assembled_) return;
  assembled_ = false;
  // Comes before Publish, so that diagnostics of dropped programs are not sent, and those sent
  // earlier are withdrawn.
  DropOrphans();
  Publish();
  retired_.clear();
}

void Server::Publish() {
  // One message replaces the whole list of a file, so the diagnostics of all programs that report
  // on it are joined first.
  std::map<std::string, json> wanted;
  for (const auto &p : programs_)
    for (const auto &f : p.second.diagnostics) {
      json &list = wanted[f.first];
      if (list.is_null()) list = json::array();
      for (const auto &d : f.second) list.push_back(d);
    }
  for (const auto &w : wanted) {
    const auto old = published_.find(w.first);
    // Sends changes only: a file with no earlier list is passed over while its list is empty, and
    // a known one while its list is the same. When the last diagnostic goes, the empty list
    // differs from the old one and is sent.
    if (old == published_.end() ? w.second.empty() : old->second == w.second) continue;
    json params = {{"uri", PathToUri(w.first)}, {"diagnostics", w.second}};
    const long version = docs_.Version(w.first);
    if (version >= 0) params["version"] = version;  // of the text they were found in
    Send(Notification("textDocument/publishDiagnostics", params));
    published_[w.first] = w.second;
  }
  // Files that no program reports on any more: an empty list clears what the client still shows,
  // then the entry is forgotten.
  for (auto it = published_.begin(); it != published_.end();) {
    if (wanted.count(it->first)) {
      ++it;
      continue;
    }
    if (!it->second.empty())
      Send(Notification("textDocument/publishDiagnostics",
                        {{"uri", PathToUri(it->first)}, {"diagnostics", json::array()}}));
    it = published_.erase(it);
  }
}

// Goes by what each program read in its last assembly; one that has not been assembled yet cannot
// be found this way.
void Server::MarkReaders(const std::string &path) {
  for (const auto &p : programs_)
    if (p.second.index.Reads(path)) dirty_.insert(p.first);
}

// The main program a file belongs to: a main of the project file; a
// program that read it; one found through the INCLUDE lines of the
// workspace; else the file is a main itself.
std::string Server::FindOwner(const std::string &path) {
  if (config_.mains.count(path)) return path;
  for (const auto &m : config_.mains) {
    // Configured mains not yet in programs_ are assembled in path order until one is found to read
    // the file, so opening a file may run several assemblies.
    if (!programs_.count(m.first)) Assemble(m.first);
    if (programs_[m.first].index.Reads(path)) return m.first;
  }
  for (const auto &p : programs_)
    if (p.second.index.Reads(path) && p.first != path) return p.first;
  const std::string found = FindMainByIncludes(path);
  return found.empty() ? path : found;
}

// Walks up the files that name `path` in an INCLUDE line, assembling each
// candidate: the highest one that reads `path` is its main.
std::string Server::FindMainByIncludes(const std::string &path) {
  if (root_.empty()) return {};
  // The file list is kept between calls; FilesChanged clears scanned_ to have it read again.
  if (!scanned_) {
    sourceFiles_ = SourceFiles(root_);
    scanned_ = true;
  }
  const auto text = [this](const std::string &f) -> const std::string * {
    // Hands out a pointer to the text held by docs_, so no file is copied for the search.
    const Text *t = docs_.Get(f);
    return t ? &t->str() : nullptr;
  };
  std::string best;
  // With c.inc named in b.inc and b.inc named in a.asm, the first round tries b.inc and the second
  // a.asm. If both read c.inc, a.asm is the answer, as later rounds overwrite `best`.
  std::vector<std::string> frontier = {path};
  std::set<std::string> seen = {path};
  // The bound of eight rounds limits how many assemblies one lookup can start; `seen` keeps files
  // that include each other from being tried twice.
  for (int depth = 0; depth < 8 && !frontier.empty(); ++depth) {
    std::vector<std::string> next;
    for (const auto &f : frontier)
      for (const auto &c : Includers(f, sourceFiles_, text))
        if (seen.insert(c).second) next.push_back(c);
    for (const auto &c : next) {
      Assemble(c);
      // Naming a file in an INCLUDE line is only a hint; the assembled index decides whether the
      // file was really read.
      if (programs_[c].index.Reads(path)) best = c;
    }
    frontier = std::move(next);
  }
  return best;
}

// ------------------------------------------------------------ lifecycle

json Server::Initialize(const json &params) {
  if (initialized_) throw RequestError(kInvalidRequest, "initialize was already received");
  initialized_ = true;
  // The root is taken from the first workspace folder, then rootUri, then rootPath, each used only
  // if those before it gave nothing.
  if (params.contains("workspaceFolders") && params["workspaceFolders"].is_array() &&
      !params["workspaceFolders"].empty())
    root_ = UriToPath(params["workspaceFolders"][0].value("uri", ""));
  if (root_.empty() && params.contains("rootUri") && params["rootUri"].is_string())
    root_ = UriToPath(params["rootUri"].get<std::string>());
  if (root_.empty() && params.contains("rootPath") && params["rootPath"].is_string())
    root_ = params["rootPath"].get<std::string>();
  if (!root_.empty()) root_ = NormalPath(root_);
  if (!root_.empty()) {
    std::string text;
    if (ReadWholeFile(root_ + "/" + kProjectFile, text)) {
      // Parsed without exceptions, so a broken project file gives a warning and initialize still
      // succeeds.
      const json project = json::parse(text, nullptr, false);
      if (project.is_discarded())
        warnings_.push_back(std::string(kProjectFile) + " is not valid JSON; it is ignored");
      else
        ReadConfig(project, root_, config_, warnings_);
    }
  }
  // Read after the project file and over the same config_, so a CPU or a main given here replaces
  // the one from the file, while default include directories and defines add up.
  if (params.contains("initializationOptions"))
    ReadConfig(params["initializationOptions"], root_.empty() ? "." : root_, config_, warnings_);
  const json caps = params.value("capabilities", json::object());
  const json general = caps.value("general", json::object());
  // UTF-8 positions are used only if the client offers them. Otherwise the reply names no
  // encoding, which in LSP means UTF-16.
  if (general.contains("positionEncodings") && general["positionEncodings"].is_array())
    for (const auto &e : general["positionEncodings"])
      if (e == "utf-8") enc_ = Encoding::kUtf8;
  const json text = caps.value("textDocument", json::object());
  hierarchicalSymbols_ = text.value("documentSymbol", json::object()).value("hierarchicalDocumentSymbolSupport", false);
  // LSP allows the object form of renameProvider only for clients that declare prepareSupport;
  // others get a plain true.
  const bool prepare = text.value("rename", json::object()).value("prepareSupport", false);
  json capabilities = {
      {"textDocumentSync", {{"openClose", true}, {"change", 2}, {"save", {{"includeText", false}}}}},
      {"definitionProvider", true},
      {"referencesProvider", true},
      {"documentHighlightProvider", true},
      {"renameProvider", prepare ? json{{"prepareProvider", true}} : json(true)},
      {"documentSymbolProvider", true},
      {"workspaceSymbolProvider", true},
      {"hoverProvider", true},
      {"completionProvider", {{"triggerCharacters", {"."}}}},
      {"signatureHelpProvider", {{"triggerCharacters", {" ", ","}}}},
      {"foldingRangeProvider", true},
      {"inlayHintProvider", true},
      {"semanticTokensProvider", {{"legend", SemanticLegend()}, {"full", true}}},
  };
  if (enc_ == Encoding::kUtf8) capabilities["positionEncoding"] = "utf-8";
  return {{"capabilities", capabilities}, {"serverInfo", {{"name", "korvan-lsp"}}}};
}

void Server::Initialized(const json &) {
  // Warnings gathered in Initialize wait until now, since LSP restricts what a server may send
  // before its initialize response.
  for (const auto &w : warnings_)
    Send(Notification("window/showMessage", {{"type", 2}, {"message", "korvan-lsp: " + w}}));
  warnings_.clear();
}

json Server::Shutdown(const json &) {
  // Later requests are refused, but notifications still pass, so that exit can arrive.
  shutdown_ = true;
  return nullptr;
}

void Server::Exit(const json &) { done_ = true; }

// ------------------------------------------------------------ documents

void Server::DidOpen(const json &params) {
  // The text must be in docs_ and in the assembler before FindOwner runs, since that may assemble
  // programs that read this file.
  const json &doc = params.at("textDocument");
  const std::string path = NormalPath(UriToPath(doc.at("uri").get<std::string>()));
  if (path.empty()) return;
  const std::string text = doc.at("text").get<std::string>();
  docs_.Open(path, text, doc.value("version", 0L));
  assembler_->SetBuffer(path, text);
  // Clients keep no diagnostics for a file they did not have open: its
  // list goes out again.
  published_.erase(path);
  // Programs that read the file earlier did so with other text. If FindOwner assembles one of them
  // again, that takes it off the dirty list.
  MarkReaders(path);
  const std::string owner = FindOwner(path);
  owner_[path] = owner;
  // Finding the owner may have assembled it already, with this text.
  if (!programs_.count(owner)) dirty_.insert(owner);
}

void Server::DidChange(const json &params) {
  const std::string path = PathParam(params);
  const long version = params.at("textDocument").value("version", 0L);
  // When the change is not applied, the assembler's buffer and the dirty list stay as they were.
  if (!docs_.Change(path, params.at("contentChanges"), version, enc_)) return;
  // The client sends edits, but the assembler gets the whole resulting text.
  assembler_->SetBuffer(path, docs_.Get(path)->str());
  MarkReaders(path);
  const auto owner = owner_.find(path);
  // Added besides the readers because the owner may not have been assembled yet, or may not have
  // read the file last time.
  if (owner != owner_.end()) dirty_.insert(owner->second);
}

void Server::DidClose(const json &params) {
  const std::string path = PathParam(params);
  docs_.Close(path);
  assembler_->RemoveBuffer(path);
  // Has to go before DropOrphans, which keeps a program as long as some document names it as
  // owner.
  owner_.erase(path);
  MarkReaders(path);
  DropOrphans();
  for (auto it = dirty_.begin(); it != dirty_.end();)
    it = programs_.count(*it) ? std::next(it) : dirty_.erase(it);
  // Called directly, because Refresh publishes only after an assembly, and closing the last
  // document of a program may leave nothing to assemble.
  Publish();
}

void Server::DidSave(const json &) {
  // Files not open may have changed on disk with the save (a tool run).
  for (const auto &p : programs_) dirty_.insert(p.first);
}

void Server::FilesChanged(const json &) {
  // Files may have come or gone, so the next INCLUDE search lists the workspace again.
  scanned_ = false;
  for (const auto &p : programs_) dirty_.insert(p.first);
}

// ------------------------------------------------------------ features

Context Server::ContextFor(const std::string &path) const {
  // A file that no program read gets the empty index, so the handlers need no null test of their
  // own.
  const Program *program = ProgramOf(path);
  return {program ? program->index : EmptyIndex(), docs_, enc_};
}

json Server::Definition(const json &params) {
  const std::string path = PathParam(params);
  const Context ctx = ContextFor(path);
  return lsp::Definition(ctx, path, PositionParam(params));
}

json Server::References(const json &params) {
  const std::string path = PathParam(params);
  const Context ctx = ContextFor(path);
  // Without a context in the params the definition is included.
  const bool withDefinition = params.value("context", json::object()).value("includeDeclaration", true);
  return lsp::References(ctx, path, PositionParam(params), withDefinition);
}

json Server::Highlight(const json &params) {
  const std::string path = PathParam(params);
  const Context ctx = ContextFor(path);
  return Highlights(ctx, path, PositionParam(params));
}

json Server::PrepareRename(const json &params) {
  const std::string path = PathParam(params);
  const Context ctx = ContextFor(path);
  std::string error;
  json out = lsp::PrepareRename(ctx, path, PositionParam(params), error);
  // A null result means that the symbol cannot be renamed, and `error` then holds the reason for
  // the client.
  if (out.is_null()) throw RequestError(kRequestFailed, error);
  return out;
}

json Server::Rename(const json &params) {
  const std::string path = PathParam(params);
  const Context ctx = ContextFor(path);
  std::string error;
  json out = lsp::Rename(ctx, path, PositionParam(params), params.at("newName").get<std::string>(), error);
  // As in PrepareRename, null stands for failure and becomes an error response.
  if (out.is_null()) throw RequestError(kRequestFailed, error);
  return out;
}

json Server::DocumentSymbol(const json &params) {
  const std::string path = PathParam(params);
  const Context ctx = ContextFor(path);
  // The form of the result follows what the client declared in Initialize.
  return DocumentSymbols(ctx, path, hierarchicalSymbols_);
}

json Server::WorkspaceSymbol(const json &params) {
  json out = json::array();
  const std::string query = params.value("query", "");
  // Searches each assembled program, not just that of one document; the results gather in one
  // list.
  for (const auto &p : programs_) WorkspaceSymbols({p.second.index, docs_, enc_}, query, out, 1000);
  // A file read by two programs gives its symbols twice.
  json unique = json::array();
  // The key is the name with its whole location, so equal names at different places are both kept.
  // It is built before the symbol is moved out.
  std::set<std::string> seen;
  for (auto &s : out)
    if (seen.insert(s["name"].get<std::string>() + s["location"].dump()).second) unique.push_back(std::move(s));
  return unique;
}

json Server::Hover(const json &params) {
  const std::string path = PathParam(params);
  const Context ctx = ContextFor(path);
  return lsp::Hover(ctx, path, PositionParam(params));
}

json Server::Completion(const json &params) {
  const std::string path = PathParam(params);
  const Context ctx = ContextFor(path);
  return lsp::Completion(ctx, path, PositionParam(params));
}

json Server::SignatureHelp(const json &params) {
  const std::string path = PathParam(params);
  const Context ctx = ContextFor(path);
  return lsp::SignatureHelp(ctx, path, PositionParam(params));
}

json Server::FoldingRange(const json &params) {
  // Works from the text alone, without a program index; a file that docs_ has no text for gives an
  // empty list.
  const Text *text = docs_.Get(PathParam(params));
  return text ? FoldingRanges(*text) : json::array();
}

json Server::InlayHint(const json &params) {
  const std::string path = PathParam(params);
  const Context ctx = ContextFor(path);
  const json &range = params.at("range");
  // Only the lines of the range are passed on; its character offsets are not used.
  return InlayHints(ctx, path, range.at("start").at("line").get<uint32_t>(), range.at("end").at("line").get<uint32_t>());
}

json Server::SemanticTokens(const json &params) {
  const std::string path = PathParam(params);
  const Context ctx = ContextFor(path);
  return lsp::SemanticTokens(ctx, path);
}

}  // namespace lsp
