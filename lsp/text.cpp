/*
 * Keeps a text as bytes plus the offsets of its line starts, and converts between those bytes,
 * client columns, URIs and paths. Text::Offset cuts out the line, has ByteColumn turn the client
 * column into bytes and adds the line start, which gives offsets fit for Text::Replace. Index must
 * run after each change of the bytes, or Line and Offset would use stale starts.
 */
#include "text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "platform.h"

namespace lsp {

void Text::Index() {
  // There is at least one line, even in an empty text, and a final line break opens an empty last
  // one: "a\nb\n" gives 0, 2, 4.
  starts_.assign(1, 0);
  for (size_t i = 0; i < text_.size(); ++i)
    if (text_[i] == '\n') starts_.push_back(i + 1);
}

std::string Text::Line(size_t n) const {
  if (n >= starts_.size()) return {};
  const size_t begin = starts_[n];
  size_t end = n + 1 < starts_.size() ? starts_[n + 1] - 1 : text_.size();
  if (end > begin && text_[end - 1] == '\r') --end;
  return text_.substr(begin, end - begin);
}

size_t Text::Offset(uint32_t line, uint32_t character, Encoding enc) const {
  if (line >= starts_.size()) return text_.size();
  return starts_[line] + ByteColumn(Line(line), character, enc);
}

void Text::Replace(size_t from, size_t to, const std::string &with) {
  from = std::min(from, text_.size());
  // A `to` before `from` becomes an insertion at `from`.
  to = std::min(std::max(to, from), text_.size());
  text_.replace(from, to - from, with);
  Index();
}

namespace {

// Length in bytes of the UTF-8 sequence led by `c` (1 for a stray byte).
size_t SequenceLength(unsigned char c) {
  if (c >= 0xF0 && c < 0xF8) return 4;
  if (c >= 0xE0) return c < 0xF0 ? 3 : 1;
  if (c >= 0xC0) return 2;
  return 1;
}

// UTF-16 units of the sequence at `at`: 2 for a four-byte one.
uint32_t Units(size_t length) { return length == 4 ? 2 : 1; }

}  // namespace

uint32_t ClientColumn(const std::string &line, uint32_t byte, Encoding enc) {
  const size_t stop = std::min<size_t>(byte, line.size());
  if (enc == Encoding::kUtf8) return byte;
  uint32_t units = 0;
  for (size_t at = 0; at < stop;) {
    const size_t n = std::min(SequenceLength(static_cast<unsigned char>(line[at])), line.size() - at);
    units += Units(n);
    at += n;
  }
  return units + static_cast<uint32_t>(byte - stop);
}

uint32_t ByteColumn(const std::string &line, uint32_t character, Encoding enc) {
  if (enc == Encoding::kUtf8) return std::min<uint32_t>(character, static_cast<uint32_t>(line.size()));
  uint32_t units = 0;
  size_t at = 0;
  // Stops only between sequences: in a line led by a four-byte character, columns 1 and 2 both
  // give byte 4. A column past the end gives the line's length.
  while (at < line.size() && units < character) {
    const size_t n = std::min(SequenceLength(static_cast<unsigned char>(line[at])), line.size() - at);
    units += Units(n);
    at += n;
  }
  return static_cast<uint32_t>(at);
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string UriToPath(const std::string &uri) {
  static const std::string scheme = "file://";
  if (uri.compare(0, scheme.size(), scheme) != 0) return {};
  std::string path;
  for (size_t i = scheme.size(); i < uri.size(); ++i) {
    // %20 gives 2 * 16 + 0 = 32, a blank; a malformed escape is kept as it stands.
    if (uri[i] == '%' && i + 2 < uri.size() && HexDigit(uri[i + 1]) >= 0 && HexDigit(uri[i + 2]) >= 0) {
      path += static_cast<char>(HexDigit(uri[i + 1]) * 16 + HexDigit(uri[i + 2]));
      i += 2;
    } else {
      path += uri[i];
    }
  }
  // file://host/path: only the local host is ours.
  if (!path.empty() && path[0] != '/') {
    const size_t slash = path.find('/');
    path = slash == std::string::npos ? "/" : path.substr(slash);
  }
  // file:///C:/x is the path C:/x where names start with a drive.
  if (path.size() > 1 && platform::DriveLength(path.c_str() + 1)) path.erase(0, 1);
  return path;
}

std::string PathToUri(const std::string &path) {
  static const char hex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  // The extra slash leaves the host empty, so the drive is not read as one. Its colon becomes %3A,
  // which UriToPath decodes before it looks for a drive.
  if (platform::DriveLength(path.c_str())) uri += '/';
  for (const char ch : path) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += ch;
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri;
}

std::string NormalPath(const std::string &path) {
  // Otherwise an empty path would turn into the working directory.
  if (path.empty()) return path;
  std::filesystem::path p = std::filesystem::u8path(path);
  std::error_code ec;
  if (p.is_relative()) p = std::filesystem::current_path(ec) / p;
  // Works on the name alone: links are not followed and the file need not exist. /a/./b/../c gives
  // /a/c.
  std::string s = p.lexically_normal().generic_u8string();
  if (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

bool ReadWholeFile(const std::string &path, std::string &out) {
  std::FILE *f = platform::OpenFile(path.c_str(), "rb");
  if (!f) return false;
  // Cleared only once the file is open: a failed open leaves `out` as it was, a failed read leaves
  // the bytes that came before it.
  out.clear();
  char block[65536];
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, f)) > 0) out.append(block, got);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }

bool IsNameChar(char c) {
  static const std::string extra = "_.?!#@";
  // The cast matters: isalnum is undefined for negative values, which bytes of UTF-8 have where
  // char is signed.
  return std::isalnum(static_cast<unsigned char>(c)) || extra.find(c) != std::string::npos;
}

std::string Lower(std::string s) {
  for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace lsp
