// Many assemblies in one process, as a language server makes them: each
// source of the command line is assembled ROUNDS times in a shuffled order,
// in its own directory (OUTPUT names are relative to it), writing its
// outputs as "korvan -s SOURCE OUT/N.rR.bin OUT/N.rR.lst OUT/N.rR.exp"
// would, its console output to OUT/N.rR.out and its exit status to
// OUT/N.rR.status; tests/reentry_test.py compares them with fresh
// processes. With --memory, one source assembled COUNT times prints the
// resident memory after 100 runs and after COUNT.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine.h"
#include "safewriter.h"

namespace {

// Runs one assembly with the console going to `out`.
int AssembleInto(const korvan::Options &o, const std::string &out) {
  fflush(stdout);
  fflush(stderr);
  const int saved = dup(1), savedErr = dup(2);
  const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(fd, 1);
  dup2(fd, 2);
  close(fd);
  SafeWriter writer;
  const korvan::Result r = korvan::Assemble(o, nullptr, &writer);
  fflush(stdout);
  fflush(stderr);
  dup2(saved, 1);
  dup2(savedErr, 2);
  close(saved);
  close(savedErr);
  return r.status;
}

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int Memory(const char *source, int count) {
  korvan::Options o;
  o.source = source;
  o.echo = false;
  o.symbolIndex = true;
  std::unique_ptr<korvan::OutputSink> none = korvan::MakeNullSink();
  long after100 = 0;
  for (int i = 1; i <= count; ++i) {
    korvan::Assemble(o, nullptr, none.get());
    if (i == 100) after100 = ResidentKiB();
  }
#if defined(__SANITIZE_ADDRESS__)
  // Freed memory is held back in quarantine: the figures say nothing.
  (void)after100;
  printf("sanitizer\n");
#else
  printf("%ld %ld\n", after100, ResidentKiB());
#endif
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 4 && !strcmp(argv[1], "--memory")) return Memory(argv[2], atoi(argv[3]));
  if (argc < 4) {
    fprintf(stderr, "usage: reentry OUTDIR ROUNDS SOURCE... | reentry --memory SOURCE COUNT\n");
    return 2;
  }
  char here[4096];
  if (!getcwd(here, sizeof here)) return 2;
  const std::string dir = std::string(here) + "/" + argv[1];
  const int rounds = atoi(argv[2]);
  std::vector<int> order;
  for (int i = 3; i < argc; ++i) order.push_back(i - 3);
  std::mt19937 random(1234);
  for (int round = 0; round < rounds; ++round) {
    std::shuffle(order.begin(), order.end(), random);
    for (const int n : order) {
      const std::string base = dir + "/" + std::to_string(n) + ".r" + std::to_string(round);
      const std::string path = argv[3 + n];
      const size_t slash = path.rfind('/');
      const std::string home = std::string(here) + "/" + (slash == std::string::npos ? "." : path.substr(0, slash));
      if (chdir(home.c_str())) return 2;
      korvan::Options o;
      o.source = slash == std::string::npos ? path : path.substr(slash + 1);
      o.image = base + ".bin";
      o.listing = base + ".lst";
      o.exportFile = base + ".exp";
      o.symbolFile = true;
      o.imageGiven = true;
      o.keepDiagnostics = round % 2 == 0;
      const int status = AssembleInto(o, base + ".out");
      std::ofstream(base + ".status") << status << "\n";
    }
  }
  return 0;
}
