// The output sink of the command line: the safe writer, and the process
// guards that go with it.
#ifndef KORVAN_TOOL_SAFEWRITER_H
#define KORVAN_TOOL_SAFEWRITER_H

#include <string>
#include <vector>

#include "engine.h"

class SafeWriter : public korvan::OutputSink {
 public:
  SafeWriter();
  ~SafeWriter() override;  // drops what is left
  std::string Clash(const char *role, const char *name, const std::vector<korvan::InputFile> &inputs) override;
  std::string OpenOutputAt(const char *path, const std::vector<korvan::InputFile> &inputs) override;
  bool SameOutput(const char *a, const char *b) override;
  std::FILE *Open(const char *role, const char *name, bool keep) override;
  bool Finish(std::FILE *f) override;
  std::string CommitFinished(const std::vector<std::string> &roles) override;
  void Discard(std::FILE *f) override;
  void DiscardAll() override;
  int DeleteImage(const char *path) override;
  bool PathExists(const char *path) override;
};

// Removes the temporary files on every signal whose default action ends the
// process (SIGKILL and SIGSTOP aside) before the signal ends the run, under
// the action it had before; SIGXFSZ is ignored, so that writes beyond the file
// size limit fail and are reported. Dispositions that were ignored at start
// stay so.
void GuardOutputs();
// Reopens stdin, stdout and stderr on /dev/null where they are closed, so
// that no output file gets one of their descriptors.
void ReopenStandardFiles();

#endif
