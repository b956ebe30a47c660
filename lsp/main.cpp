// korvan-lsp: the language server of the Korvan assembler, on stdio.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "assembler.h"
#include "platform.h"
#include "rpc.h"
#include "server.h"

namespace {

// A client gone mid-write: the end of input follows.
void WriteAll(const std::string &bytes) { platform::WriteOutput(bytes.data(), bytes.size()); }

// Reads what is there (blocking for the first bytes); false at the end.
bool ReadSome(lsp::FrameReader &reader) {
  char buffer[65536];
  const size_t n = platform::ReadInput(buffer, sizeof buffer);
  if (n == 0) return false;
  reader.Feed(buffer, n);
  return true;
}

const char kUsage[] =
    "Usage: korvan-lsp [--stdio]\n"
    "The language server of the Korvan Z80 assembler: the Language Server Protocol\n"
    "on standard input and output. See the README for the editors' setup.\n";

}  // namespace

int main(int argc, char **argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--stdio") == 0) continue;
    const bool help = std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0;
    std::fputs(kUsage, help ? stdout : stderr);
    return help ? 0 : 2;
  }
  platform::ProtocolStdio();
  lsp::Server server(WriteAll, lsp::MakeEngineAssembler());
  lsp::FrameReader reader;
  bool open = true;
  while (open && !server.done()) {
    open = ReadSome(reader);
    // Everything already waiting is one batch: cancellations and newer
    // edits in it spare the work of what they replace.
    while (open && platform::InputWaiting()) open = ReadSome(reader);
    std::vector<std::string> bodies;
    std::string body;
    while (reader.Next(body)) bodies.push_back(std::move(body));
    if (!bodies.empty()) server.HandleBatch(bodies);
  }
  server.EndOfInput();
  return server.exitCode();
}
