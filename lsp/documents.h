// The texts the server reads: the editor's open documents, and for every
// other file its contents on disk.
#ifndef KORVAN_LSP_DOCUMENTS_H
#define KORVAN_LSP_DOCUMENTS_H

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "source.h"
#include "text.h"

namespace lsp {

class Documents {
 public:
  void Open(const std::string &path, std::string text, long version);
  // Applies the contentChanges of didChange (ranged edits and whole texts);
  // false for a document that is not open.
  bool Change(const std::string &path, const nlohmann::json &changes, long version, Encoding enc);
  void Close(const std::string &path);
  bool IsOpen(const std::string &path) const { return open_.count(path) > 0; }
  // The editor's version of an open document; -1 for any other file.
  long Version(const std::string &path) const {
    const auto it = versions_.find(path);
    return it == versions_.end() ? -1 : it->second;
  }
  const std::map<std::string, Text> &open() const { return open_; }
  // The text of `path`: the open document, else the file (read again when
  // it changed on disk); null when it cannot be read.
  const Text *Get(const std::string &path) const;
  // The blocks of `path`'s text, found once for each version of it.
  const std::vector<Block> &BlocksOf(const std::string &path) const;

 private:
  struct DiskText {
    long long stamp = -1;
    Text text;
  };
  std::map<std::string, Text> open_;
  std::map<std::string, long> versions_;
  mutable std::map<std::string, DiskText> disk_;
  struct CachedBlocks {
    const Text *text = nullptr;
    size_t size = 0;
    long long stamp = 0;
    std::vector<Block> blocks;
  };
  mutable std::map<std::string, CachedBlocks> blocks_;
  mutable long long edits_ = 0;  // counts every change, so that a cache knows it is stale
};

}  // namespace lsp

#endif
