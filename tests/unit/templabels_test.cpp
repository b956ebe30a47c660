// Temporary numeric labels: the forward and backward searches by line
// count, and the recognition of 1B/1F references.
#include <memory>

#include "unit_helpers.h"
#include "diagnostics.h"

namespace {

// Tests temporary numeric labels on two levels: the searches zoekf and zoekb of the table, and
// getLocaleLabelValue, which turns text such as 91B into a value. Everything depends on
// run.CurrentGlobalLine: insert records the label under it and the searches start from it, so it
// must be set before each call. Inserts must come in rising line order. A search without a match
// returns the constant below.
const uint32_t kNone = 0xFFFFFFFFu;

class TempLabels : public KorvanTest {};

TEST_F(TempLabels, SearchesByLineCount) {
  auto t = std::make_unique<CLocalLabelTable>();
  // lines 1 to 6 in the order pass 1 meets them, searching as it goes
  run.CurrentGlobalLine = 1;
  t->insert(1, 0x100);
  run.CurrentGlobalLine = 2;
  EXPECT_EQ(t->zoekf(1), kNone);  // not yet recorded
  EXPECT_EQ(t->zoekb(1), 0x100u);
  run.CurrentGlobalLine = 3;
  t->insert(2, 0x200);
  run.CurrentGlobalLine = 5;
  t->insert(1, 0x300);
  run.CurrentGlobalLine = 6;
  t->insert(1, 0x400);

  // pass 2 searches the same list again from the start
  struct Query {
    uint32_t line, number, forward, backward;
  };
  const Query queries[] = {
      {0, 1, 0x100, kNone}, {1, 1, 0x300, 0x100}, {2, 1, 0x300, 0x100}, {2, 2, 0x200, kNone},
      {3, 2, kNone, 0x200}, {4, 1, 0x300, 0x100}, {5, 1, 0x400, 0x300}, {6, 1, kNone, 0x400},
      {9, 1, kNone, 0x400}, {9, 3, kNone, kNone}, {1, 2, 0x200, kNone}, {0, 2, 0x200, kNone},
  };
  for (const Query &q : queries) {
    run.CurrentGlobalLine = q.line;
    EXPECT_EQ(t->zoekf(q.number), q.forward) << "line " << q.line << " label " << q.number;
    EXPECT_EQ(t->zoekb(q.number), q.backward) << "line " << q.line << " label " << q.number;
  }
}

TEST_F(TempLabels, EmptyList) {
  auto t = std::make_unique<CLocalLabelTable>();
  EXPECT_EQ(t->zoekf(1), kNone);
  EXPECT_EQ(t->zoekb(1), kNone);
}

class TempReferences : public KorvanTest {
 protected:
  void SetUp() override {
    // Must come first: it starts a fresh run and resets the pass, and the labels and line set
    // below have to outlast that.
    KorvanTest::SetUp();
    base = FreshLineBlock();
    run.CurrentGlobalLine = base + 1;
    run.LocalLabelTable.insert(91, 0x1111);
    run.CurrentGlobalLine = base + 3;
    run.LocalLabelTable.insert(91, 0x3333);
    run.CurrentGlobalLine = base + 2;  // the line between them
  }
  uint32_t base = 0;
};

TEST_F(TempReferences, Recognised) {
  struct Case {
    const char *text;
    uint32_t value;
    const char *rest;
  };
  // Labels match by number, so "091B" finds 91. The letter may have either case.
  const Case cases[] = {
      {"91B", 0x1111, ""},  {"91b", 0x1111, ""},   {"91F", 0x3333, ""},    {"91f,x", 0x3333, ",x"},
      {" 091B", 0x1111, ""}, {"91B+1", 0x1111, "+1"}, {"91F)", 0x3333, ")"}, {"91b\n", 0x1111, "\n"},
  };
  for (const Case &c : cases) {
    char *p = Text(c.text);
    uint32_t v = 777;
    StartCapture();
    EXPECT_EQ(getLocaleLabelValue(p, v), 1) << c.text;
    EXPECT_EQ(EndCapture(), "") << c.text;
    EXPECT_EQ(v, c.value) << c.text;
    EXPECT_STREQ(p, c.rest) << c.text;
  }
}

TEST_F(TempReferences, NotATemporaryReference) {
  // A further label character after the letter spoils the reference, which leaves "91Bh" to be
  // read as a hexadecimal number. On refusal both cursor and value stay untouched.
  for (const char *text : {"91Bh", "91", "91Fx", "91B0", "91X", "x91B", "", "$91B", "10h"}) {
    char *p = Text(text);
    uint32_t v = 777;
    StartCapture();
    EXPECT_EQ(getLocaleLabelValue(p, v), 0) << text;
    EXPECT_EQ(EndCapture(), "") << text;
    EXPECT_EQ(v, 777u) << text;
    EXPECT_STREQ(p, text) << text;
  }
}

TEST_F(TempReferences, MissingLabelIsReportedInPass2AtLevel5) {
  // nothing numbered 92 anywhere; no label 91 after the last one
  const char *texts[] = {"92B", "0092f,1"};
  const char *contexts[] = {"92", "0092"};
  for (int i = 0; i < 2; ++i) {
    char *p = Text(texts[i]);
    uint32_t v = 777;
    ClearSuppression();
    StartCapture();
    // A missing label still counts as a recognised reference: the result is 1 with value 0, and
    // the message quotes the digits as written, without the letter.
    EXPECT_EQ(getLocaleLabelValue(p, v), 1) << texts[i];
    EXPECT_EQ(EndCapture(), ErrorLine(std::string("Label not found: ") + contexts[i])) << texts[i];
    EXPECT_EQ(v, 0u);
  }
  // level 5: the rest of the line is silenced, except fatal errors
  StartCapture();
  // ClearSuppression is deliberately absent: the silence left by the last missing label is what
  // these calls check.
  Error("Bytes lost", nullptr, kErrorPass2);
  Error("Syntax error", nullptr, kErrorOnce);
  EXPECT_EQ(EndCapture(), "");

  // The reset also lifts the suppression, so the silence below comes from pass 1 alone.
  ResetAssembler(1);
  run.CurrentGlobalLine = base + 4;
  char *p = Text("91F");
  uint32_t v = 777;
  StartCapture();
  EXPECT_EQ(getLocaleLabelValue(p, v), 1);
  EXPECT_EQ(EndCapture(), "");
  EXPECT_EQ(v, 0u);
}

}  // namespace
