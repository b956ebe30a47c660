// The language server: the protocol's lifecycle and methods over the
// documents, the project model and the assemblies.
#ifndef KORVAN_LSP_SERVER_H
#define KORVAN_LSP_SERVER_H

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "documents.h"
#include "index.h"
#include "project.h"
#include "text.h"

namespace lsp {

class Assembler;

class Server {
 public:
  // `write` sends one framed message to the client.
  Server(std::function<void(const std::string &)> write, std::unique_ptr<Assembler> assembler);
  ~Server();
  // Handles the message bodies that arrived together: requests cancelled
  // or superseded within them are answered without work, and the programs
  // changed by them are assembled once.
  void HandleBatch(const std::vector<std::string> &bodies);
  // The input ended: what is left to do.
  void EndOfInput();
  bool done() const { return done_; }
  int exitCode() const { return shutdown_ ? 0 : 1; }

 private:
  struct Program {
    std::string main;
    ProgramIndex index;
    std::map<std::string, nlohmann::json> diagnostics;
  };
  using Handler = nlohmann::json (Server::*)(const nlohmann::json &);
  static const std::map<std::string, Handler> &Requests();
  static const std::map<std::string, void (Server::*)(const nlohmann::json &)> &Notifications();

  void Send(const nlohmann::json &message);
  void HandleRequest(const nlohmann::json &message);
  void HandleNotification(const nlohmann::json &message);
  // Assembles the programs whose sources changed and publishes what changed.
  void Refresh();
  void Assemble(const std::string &main);
  void Publish();
  std::string FindOwner(const std::string &path);
  std::string FindMainByIncludes(const std::string &path);
  void Adopt(const std::string &main);
  void MarkReaders(const std::string &path);
  void DropOrphans();
  const Program *ProgramOf(const std::string &path) const;
  struct Context ContextFor(const std::string &path) const;
  std::string PathParam(const nlohmann::json &params) const;

  // requests
  nlohmann::json Initialize(const nlohmann::json &params);
  nlohmann::json Shutdown(const nlohmann::json &params);
  nlohmann::json Definition(const nlohmann::json &params);
  nlohmann::json References(const nlohmann::json &params);
  nlohmann::json Highlight(const nlohmann::json &params);
  nlohmann::json PrepareRename(const nlohmann::json &params);
  nlohmann::json Rename(const nlohmann::json &params);
  nlohmann::json DocumentSymbol(const nlohmann::json &params);
  nlohmann::json WorkspaceSymbol(const nlohmann::json &params);
  nlohmann::json Hover(const nlohmann::json &params);
  nlohmann::json Completion(const nlohmann::json &params);
  nlohmann::json SignatureHelp(const nlohmann::json &params);
  nlohmann::json FoldingRange(const nlohmann::json &params);
  nlohmann::json InlayHint(const nlohmann::json &params);
  nlohmann::json SemanticTokens(const nlohmann::json &params);
  // notifications
  void Initialized(const nlohmann::json &params);
  void Exit(const nlohmann::json &params);
  void DidOpen(const nlohmann::json &params);
  void DidChange(const nlohmann::json &params);
  void DidClose(const nlohmann::json &params);
  void DidSave(const nlohmann::json &params);
  void FilesChanged(const nlohmann::json &params);

  std::function<void(const std::string &)> write_;
  std::unique_ptr<Assembler> assembler_;
  Documents docs_;
  ProjectConfig config_;
  std::string root_;
  std::vector<std::string> warnings_;
  std::vector<std::string> sourceFiles_;
  bool scanned_ = false;
  Encoding enc_ = Encoding::kUtf16;
  bool hierarchicalSymbols_ = false;
  bool initialized_ = false, shutdown_ = false, done_ = false;
  std::map<std::string, Program> programs_;  // by main
  std::map<std::string, std::string> owner_; // open document -> main
  std::set<std::string> dirty_;
  bool assembled_ = false;  // since the last publication
  std::vector<ProgramIndex> retired_;
  std::map<std::string, nlohmann::json> published_;
};

}  // namespace lsp

#endif
