// JSON-RPC 2.0 over a byte stream with LSP's Content-Length framing.
#ifndef KORVAN_LSP_RPC_H
#define KORVAN_LSP_RPC_H

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lsp {

// Splits a byte stream into message bodies. Bytes are fed as they arrive;
// a header block without a usable Content-Length is skipped, so that one
// bad frame never stalls the stream.
class FrameReader {
 public:
  void Feed(const char *data, size_t n);
  // The next complete body, moved into `body`; false when none is complete.
  bool Next(std::string &body);
  // Frames skipped for a bad header so far.
  size_t skipped() const { return skipped_; }

 private:
  std::string buffer_;
  size_t skipped_ = 0;
};

// The frame of one message: header and body.
std::string Frame(const nlohmann::json &message);

// What a body parses to: a message, or the JSON-RPC error that answers it.
struct Incoming {
  bool ok = false;
  nlohmann::json message;  // when ok: an object with "method" or "id"
  int errorCode = 0;       // when not ok: -32700 or -32600
  std::string error;
};
Incoming Parse(const std::string &body);

enum ErrorCode {
  kParseError = -32700,
  kInvalidRequest = -32600,
  kMethodNotFound = -32601,
  kInvalidParams = -32602,
  kInternalError = -32603,
  kServerNotInitialized = -32002,
  kRequestCancelled = -32800,
};

nlohmann::json ResponseResult(const nlohmann::json &id, nlohmann::json result);
nlohmann::json ResponseError(const nlohmann::json &id, int code, const std::string &message);
nlohmann::json Notification(const std::string &method, nlohmann::json params);

}  // namespace lsp

#endif
