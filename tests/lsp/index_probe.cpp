// Whether the engine fills the symbol index (labels with their references,
// line records with T-states): the end-to-end tests of the features built
// on it skip, saying why, where it does not.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine.h"

int main() {
  char dir[] = "/tmp/korvan-index-probe.XXXXXX";
  if (!mkdtemp(dir)) return 1;
  const std::string source = std::string(dir) + "/probe.asm";
  std::ofstream(source) << "start   nop\n        jr start\n";
  korvan::Options options;
  options.source = source;
  options.writeListing = true;  // as korvan-lsp asks: the bytes come with the listing
  options.cycles = true;
  options.symbolIndex = true;
  options.echo = false;
  auto sink = korvan::MakeNullSink();
  const korvan::Result r = korvan::Assemble(options, nullptr, sink.get());
  unlink(source.c_str());
  rmdir(dir);
  bool label = false, cycles = false;
  for (const auto &s : r.symbols.symbols)
    label |= s.kind == korvan::SymbolKind::kLabel && s.name == "start" && !s.references.empty();
  for (const auto &l : r.symbols.lines) cycles |= l.cyclesTaken >= 0;
  if (label && cycles) return 0;
  std::printf("the engine gives no symbol index yet:%s%s\n", label ? "" : " no label with its references;",
              cycles ? "" : " no line with its T-states");
  return 77;
}
