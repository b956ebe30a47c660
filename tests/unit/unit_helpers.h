// Shared helpers of the unit tests: a fixture that resets the assembler's
// global state, console capture, and a check for runs that end the process.
#ifndef KORVAN_UNIT_HELPERS_H
#define KORVAN_UNIT_HELPERS_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <regex>
#include <string>

#include "directives.h"
#include "io.h"
#include "engine.h"
#include "run.h"
#include "parser.h"
#include "reader.h"
#include "tables.h"
#include "diagnostics.h"

// A fresh run that reads the disk and writes nothing, until the next one.
inline void StartTestRun() {
  static const std::unique_ptr<korvan::SourceProvider> disk = korvan::MakeDiskProvider();
  static const std::unique_ptr<korvan::OutputSink> none = korvan::MakeNullSink();
  BeginRun();
  run.provider = disk.get();
  run.sink = none.get();
}

// Resets the per-pass state and the error suppression, so that every
// message of the test is printed: in pass 2 with file t.asm, line 1.
inline void ResetAssembler(int p) {
  InitPass(p);
  run.listfile = 0;
  run.skiperrors = 0;
  run.PreviousErrorLine = -1;
  run.CurrentLocalLine = 1;
  snprintf(run.filename, sizeof run.filename, "t.asm");
  run.synerr = 1;
  run.IsLabelNotFound = 0;
  run.comnxtlin = 0;
  run.replacedefineteller = 0;
}

// Forget earlier errors, so that the next one is not suppressed.
inline void ClearSuppression() {
  run.skiperrors = 0;
  run.PreviousErrorLine = -1;
}

// The line of an error message as printed for t.asm, line 1 (a message
// whose context brings a line break gets no second one).
inline std::string ErrorLine(const std::string &message) {
  const std::string line = "**Error** t.asm (1): " + message;
  return message.find('\n') == std::string::npos ? line + "\n" : line;
}

inline void StartCapture() { testing::internal::CaptureStdout(); }
inline std::string EndCapture() { return testing::internal::GetCapturedStdout(); }

// Line numbers for temporary labels: every test takes a fresh block, so
// the entries of the shared temporary-label list stay in line order
// whatever tests ran before in the same process.
inline uint32_t FreshLineBlock() {
  static uint32_t next = 100000;
  next += 1000;
  return next;
}

class KorvanTest : public ::testing::Test {
 protected:
  // Each test starts from a fresh run, as an assembly does.
  void SetUp() override {
    StartTestRun();
    ResetAssembler(2);
  }
  void TearDown() override { ResetAssembler(2); }

  // Value of a full name in the label table, or -1 when absent (the lookup
  // leaves the not-found flag as it was).
  static int64_t Value(const char *full) {
    uint32_t v;
    const int saved = run.IsLabelNotFound;
    const int found = run.LabelTable.zoek(full, v);
    run.IsLabelNotFound = saved;
    return found ? (int64_t)v : -1;
  }

  // Copies text into the test's own buffer and returns a cursor on it.
  char *Text(const char *text) {
    snprintf(buf_, sizeof buf_, "%s", text);
    return buf_;
  }
  // Puts text into sline and points lp at it.
  void Statement(const char *text) {
    snprintf(run.sline, sizeof run.sline, "%s", text);
    run.lp = run.sline;
  }

 private:
  char buf_[2048];
};

// Whether `statement` ended the run (status 1) and printed what `regex`
// (POSIX extended) finds in the console output.
template <class Statement>
::testing::AssertionResult EndsTheRun(Statement statement, const char *regex) {
  StartCapture();
  int status = -1;
  try {
    statement();
  } catch (const AssemblyEnd &end) {
    status = end.status;
  }
  const std::string out = EndCapture();
  if (status != 1) return ::testing::AssertionFailure() << "the run went on (status " << status << "): " << out;
  if (!std::regex_search(out, std::regex(regex, std::regex::extended)))
    return ::testing::AssertionFailure() << "printed " << out;
  return ::testing::AssertionSuccess();
}

#define EXPECT_FATAL(statement, regex) EXPECT_TRUE(EndsTheRun([&] { statement; }, regex))

#endif
