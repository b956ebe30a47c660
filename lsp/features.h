// The answers of the language features, computed from one assembly's
// records and the text of the files. Positions in and out are the
// client's (lines from 0, columns in its encoding).
#ifndef KORVAN_LSP_FEATURES_H
#define KORVAN_LSP_FEATURES_H

#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "documents.h"
#include "index.h"
#include "text.h"

namespace lsp {

struct Context {
  const ProgramIndex &index;
  const Documents &docs;
  Encoding enc = Encoding::kUtf16;
};

struct Position {
  uint32_t line = 0, character = 0;
};

// The published diagnostics of the program, for each file it read (an
// empty list for a file without any).
std::map<std::string, nlohmann::json> DiagnosticsByFile(const Context &ctx);

nlohmann::json Definition(const Context &ctx, const std::string &path, Position at);
nlohmann::json References(const Context &ctx, const std::string &path, Position at, bool withDefinition);
nlohmann::json Highlights(const Context &ctx, const std::string &path, Position at);
// Rename: null and `error` set when it is refused.
nlohmann::json PrepareRename(const Context &ctx, const std::string &path, Position at, std::string &error);
nlohmann::json Rename(const Context &ctx, const std::string &path, Position at, const std::string &newName,
                      std::string &error);
nlohmann::json DocumentSymbols(const Context &ctx, const std::string &path, bool hierarchical);
// Appends the program's symbols matching `query` to `out`, at most `limit` in all.
void WorkspaceSymbols(const Context &ctx, const std::string &query, nlohmann::json &out, size_t limit);
nlohmann::json Hover(const Context &ctx, const std::string &path, Position at);
nlohmann::json Completion(const Context &ctx, const std::string &path, Position at);
nlohmann::json SignatureHelp(const Context &ctx, const std::string &path, Position at);
nlohmann::json InlayHints(const Context &ctx, const std::string &path, uint32_t firstLine, uint32_t lastLine);
nlohmann::json SemanticTokens(const Context &ctx, const std::string &path);
// Folding needs only the text.
nlohmann::json FoldingRanges(const Text &text);
const nlohmann::json &SemanticLegend();

}  // namespace lsp

#endif
