// The texts the server reads: the editor's open documents, and for every
// other file its contents on disk.
#ifndef KORVAN_LSP_DOCUMENTS_H
#define KORVAN_LSP_DOCUMENTS_H

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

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
  const std::map<std::string, Text> &open() const { return open_; }
  // The text of `path`: the open document, else the file (read again when
  // it changed on disk); null when it cannot be read.
  const Text *Get(const std::string &path) const;

 private:
  struct DiskText {
    long long stamp = -1;
    Text text;
  };
  std::map<std::string, Text> open_;
  std::map<std::string, long> versions_;
  mutable std::map<std::string, DiskText> disk_;
};

}  // namespace lsp

#endif
