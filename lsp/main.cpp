// korvan-lsp: the language server of the Korvan assembler, on stdio.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "assembler.h"
#include "rpc.h"
#include "server.h"

namespace {

void WriteAll(const std::string &bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the client is gone; the end of input follows
    done += static_cast<size_t>(n);
  }
}

bool MoreWaiting() {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  return poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP));
}

// Reads what is there (blocking for the first bytes); false at the end.
bool ReadSome(lsp::FrameReader &reader) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    reader.Feed(buffer, static_cast<size_t>(n));
    return true;
  }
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
  signal(SIGPIPE, SIG_IGN);  // a client gone mid-write is an end of input, not a death
  lsp::Server server(WriteAll, lsp::MakeEngineAssembler());
  lsp::FrameReader reader;
  bool open = true;
  while (open && !server.done()) {
    open = ReadSome(reader);
    // Everything already waiting is one batch: cancellations and newer
    // edits in it spare the work of what they replace.
    while (open && MoreWaiting()) open = ReadSome(reader);
    std::vector<std::string> bodies;
    std::string body;
    while (reader.Next(body)) bodies.push_back(std::move(body));
    if (!bodies.empty()) server.HandleBatch(bodies);
  }
  server.EndOfInput();
  return server.exitCode();
}
