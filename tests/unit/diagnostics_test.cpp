// Error and warning reports: the passes in which each level is shown, the
// suppression by line number, the counters and the message format.
#include <vector>

#include "unit_helpers.h"
#include "diagnostics.h"

namespace {

class Diagnostics : public KorvanTest {
 protected:
  struct Report {
    int level;
    uint32_t line;
    bool shown;
  };
  // Reports "m<i>" for each entry in order and checks which were shown;
  // `fresh` forgets the errors of earlier reports first.
  void Expect(int p, const std::vector<Report> &reports, bool fresh = true) {
    if (fresh)
      ResetAssembler(p);
    else
      InitPass(p);
    for (size_t i = 0; i < reports.size(); ++i) {
      const Report &r = reports[i];
      run.CurrentLocalLine = r.line;
      const int before = run.ErrorCount;
      const std::string message = "m" + std::to_string(i);
      StartCapture();
      Error(message.c_str(), nullptr, ErrorLevel(r.level));
      const std::string out = EndCapture();
      const std::string line = "**Error** t.asm (" + std::to_string(r.line) + "): " + message + "\n";
      EXPECT_EQ(out, r.shown ? line : "") << "report " << i << " level " << r.level << " pass " << p;
      EXPECT_EQ(run.ErrorCount - before, r.shown ? 1 : 0) << "report " << i;
    }
  }
};

TEST_F(Diagnostics, LevelsByPass) {
  Expect(1, {{0, 1, true}, {1, 2, true}, {2, 3, false}, {4, 4, false}, {5, 5, false}});
  Expect(2, {{0, 1, true}, {1, 2, false}, {2, 3, true}, {4, 4, true}, {5, 5, true}});
}

TEST_F(Diagnostics, Level5SilencesTheRestOfItsLine) {
  Expect(2, {{5, 7, true}, {2, 7, false}, {4, 7, false}, {0, 7, false}, {5, 7, false}, {2, 8, true}});
}

TEST_F(Diagnostics, Level4OnlyAsTheFirstErrorOfItsLine) {
  Expect(2, {{2, 7, true}, {4, 7, false}, {2, 7, true}, {0, 7, true}, {4, 7, false}, {4, 8, true}, {4, 8, false}});
  // a level-4 error counts as the line's error as well
  Expect(2, {{4, 9, true}, {2, 9, true}, {5, 9, true}, {2, 9, false}});
}

TEST_F(Diagnostics, DroppedMessagesChangeNothing) {
  // pass 1: the level-5 and level-2 errors are dropped, so line 3 has had
  // no error when the level-0 one comes; in pass 2 the level-1 error is
  // dropped and the level-4 error after it is the first of line 4
  Expect(1, {{5, 3, false}, {2, 3, false}, {0, 3, true}});
  Expect(2, {{1, 4, false}, {4, 4, true}});
}

TEST_F(Diagnostics, SuppressionSurvivesThePassChange) {
  Expect(1, {{1, 6, true}});
  Expect(2, {{4, 6, false}, {2, 6, true}}, false);
  Expect(2, {{4, 6, true}});  // without the pass-1 error it is shown
}

TEST_F(Diagnostics, FatalErrorsAreNeverSilenced) {
  run.CurrentLocalLine = 3;
  StartCapture();
  Error("first", nullptr, kErrorSkipLine);
  EndCapture();
  EXPECT_FATAL(Error("fatal", nullptr, kFatal), "^\\*\\*Error\\*\\* t\\.asm \\(3\\): fatal\n$");
  ResetAssembler(1);
  EXPECT_FATAL(Error("fatal", nullptr, kFatal), "fatal");
}

TEST_F(Diagnostics, MessageFormat) {
  struct Case {
    const char *message;
    const char *context;
    const char *out;
  };
  const Case cases[] = {
      {"Unexpected", "nop\n", "**Error** t.asm (12): Unexpected: nop\n"},
      {"Unexpected", "nop", "**Error** t.asm (12): Unexpected: nop\n"},
      {"Bytes lost", nullptr, "**Error** t.asm (12): Bytes lost\n"},
      {"Expression error", "", "**Error** t.asm (12): Expression error: \n"},
  };
  for (const Case &c : cases) {
    run.CurrentLocalLine = 12;
    ClearSuppression();
    StartCapture();
    Error(c.message, c.context, kErrorPass2);
    EXPECT_EQ(EndCapture(), c.out);
  }
}

TEST_F(Diagnostics, WarningsInPass2OnlyAndOutsideTheSuppression) {
  ResetAssembler(1);
  const int warnings = run.WarningCount;
  StartCapture();
  Warning("Retrograde ORG", nullptr);
  EXPECT_EQ(EndCapture(), "");
  EXPECT_EQ(run.WarningCount, warnings);

  ResetAssembler(2);
  const int errors = run.ErrorCount;
  run.CurrentLocalLine = 5;
  StartCapture();
  Error("first", nullptr, kErrorSkipLine);
  Warning("Retrograde ORG", nullptr);
  Warning("Retrograde ORG", "x");
  EXPECT_EQ(EndCapture(), "**Error** t.asm (5): first\nWarning t.asm (5): Retrograde ORG\nWarning t.asm (5): Retrograde ORG: x\n");
  EXPECT_EQ(run.WarningCount, warnings + 2);
  EXPECT_EQ(run.ErrorCount, errors + 1);
  EXPECT_EQ(run.skiperrors, 1);  // still set by the error
  EXPECT_EQ(run.PreviousErrorLine, 5);
}

}  // namespace
