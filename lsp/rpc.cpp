/*
 * Cuts an incoming byte stream into message bodies, checks that each has the shape of a JSON-RPC
 * message, and builds the messages that go out. Bytes enter through Feed and stay in the reader's
 * buffer until Next finds a full header and body; Parse then takes the body and reports failure as
 * an error code and text. Outgoing messages are built as JSON values and become bytes in Frame.
 */
#include "rpc.h"

#include <cctype>
#include <cstdlib>

namespace lsp {

namespace {

// Larger bodies are refused: no editor sends one, and reading it would
// hold the whole of it in memory.
constexpr size_t kMaxBody = 256u << 20;

// The value of Content-Length in a header block, or -1.
long ContentLength(const std::string &header) {
  size_t at = 0;
  while (at < header.size()) {
    size_t end = header.find("\r\n", at);
    if (end == std::string::npos) end = header.size();
    const std::string line = header.substr(at, end - at);
    // Steps over the line break. After the last line this lands beyond the end, which ends the
    // loop.
    at = end + 2;
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = line.substr(0, colon);
    // Header names are compared without regard to case; the unsigned char cast keeps tolower
    // defined for bytes above 127.
    for (char &c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name != "content-length") continue;
    const char *p = line.c_str() + colon + 1;
    while (*p == ' ' || *p == '\t') ++p;
    // strtoull would accept a sign and turn "-5" into a huge number, so the value has to start
    // with a digit.
    if (!std::isdigit(static_cast<unsigned char>(*p))) return -1;
    char *stop = nullptr;
    const unsigned long long n = std::strtoull(p, &stop, 10);
    while (*stop == ' ' || *stop == '\t') ++stop;
    // Text after the number makes the header unusable. A number too large for strtoull comes back
    // as the greatest value and fails the size test too, and what passes fits a 32-bit long.
    if (*stop || n > kMaxBody) return -1;
    return static_cast<long>(n);
  }
  return -1;
}

}  // namespace

void FrameReader::Feed(const char *data, size_t n) { buffer_.append(data, n); }

// One Feed may complete several bodies, so this is to be called until it returns false.
bool FrameReader::Next(std::string &body) {
  for (;;) {
    const size_t end = buffer_.find("\r\n\r\n");
    if (end == std::string::npos) {
      // A runaway header without its blank line: drop all but a tail that
      // may still begin the end marker.
      if (buffer_.size() > 65536) {
        buffer_.erase(0, buffer_.size() - 3);
        ++skipped_;
      }
      return false;
    }
    const long length = ContentLength(buffer_.substr(0, end));
    if (length < 0) {
      buffer_.erase(0, end + 4);
      ++skipped_;
      continue;
    }
    const size_t start = end + 4;
    // The header stays in the buffer while its body is incomplete, and is read again at the next
    // call.
    if (buffer_.size() - start < static_cast<size_t>(length)) return false;
    body.assign(buffer_, start, static_cast<size_t>(length));
    buffer_.erase(0, start + static_cast<size_t>(length));
    return true;
  }
}

std::string Frame(const nlohmann::json &message) {
  // Source text may hold bytes that are not UTF-8: they go out replaced
  // rather than failing the whole message.
  const std::string body = message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // The length is that of the dumped string, in bytes and not in characters, as the framing
  // requires.
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

Incoming Parse(const std::string &body) {
  Incoming in;
  // With exceptions turned off, bad JSON gives a discarded value.
  nlohmann::json value = nlohmann::json::parse(body, nullptr, false);
  if (value.is_discarded()) {
    in.errorCode = kParseError;
    in.error = "Parse error: the body is not JSON";
    return in;
  }
  const bool hasMethod = value.is_object() && value.contains("method") && value["method"].is_string();
  const bool isResponse = value.is_object() && value.contains("id") && !value.contains("method") &&
                          (value.contains("result") || value.contains("error"));
  if (!hasMethod && !isResponse) {
    in.errorCode = kInvalidRequest;
    in.error = "Invalid request: not a JSON-RPC request, notification or response";
    // The id is kept even though the message is refused, so that the error can be sent to the
    // request it belongs to.
    if (value.is_object() && value.contains("id")) in.message["id"] = value["id"];
    return in;
  }
  // Here `message` stays null, so the error goes out with a null id.
  if (hasMethod && value.contains("id") && !value["id"].is_number_integer() && !value["id"].is_string()) {
    in.errorCode = kInvalidRequest;
    in.error = "Invalid request: the id is neither a number nor a string";
    return in;
  }
  in.ok = true;
  in.message = std::move(value);
  return in;
}

nlohmann::json ResponseResult(const nlohmann::json &id, nlohmann::json result) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}};
}

nlohmann::json ResponseError(const nlohmann::json &id, int code, const std::string &message) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

nlohmann::json Notification(const std::string &method, nlohmann::json params) {
  return {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}

}  // namespace lsp
