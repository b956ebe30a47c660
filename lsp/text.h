// Source text as the editor sees it: lines, client positions (UTF-16 or
// UTF-8 code units) against the engine's byte columns, edits, URIs.
#ifndef KORVAN_LSP_TEXT_H
#define KORVAN_LSP_TEXT_H

#include <cstdint>
#include <string>
#include <vector>

namespace lsp {

enum class Encoding { kUtf16, kUtf8 };

// A text with the offsets where its lines start.
class Text {
 public:
  Text() { Index(); }
  explicit Text(std::string text) : text_(std::move(text)) { Index(); }
  const std::string &str() const { return text_; }
  size_t lineCount() const { return starts_.size(); }
  // Line `n` (from 0) without its line end; empty past the end.
  std::string Line(size_t n) const;
  // Offset of (line, client column); clamped to the text.
  size_t Offset(uint32_t line, uint32_t character, Encoding enc) const;
  // Replaces [from, to) by `with`.
  void Replace(size_t from, size_t to, const std::string &with);

 private:
  void Index();
  std::string text_;
  std::vector<size_t> starts_;
};

// Client column of byte column `byte` on `line`, and back.
uint32_t ClientColumn(const std::string &line, uint32_t byte, Encoding enc);
uint32_t ByteColumn(const std::string &line, uint32_t character, Encoding enc);

// file:// URI to a path and back; other schemes give an empty path.
std::string UriToPath(const std::string &uri);
std::string PathToUri(const std::string &path);
// Absolute (against the working directory) and lexically normal.
std::string NormalPath(const std::string &path);
// The bytes of the file at `path` (a UTF-8 name); false when it cannot be read.
bool ReadWholeFile(const std::string &path, std::string &out);

// Characters of a label name after its first one.
bool IsNameChar(char c);
bool IsNameStart(char c);
std::string Lower(std::string s);

}  // namespace lsp

#endif
