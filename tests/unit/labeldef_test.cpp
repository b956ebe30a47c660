// Label field: address labels, EQU, "=", FIELD, temporary labels, the
// pass-1 insertion with its messages and the pass-2 check and update.
#include "unit_helpers.h"
#include "diagnostics.h"

namespace {

class LabelField : public KorvanTest {
 protected:
  // Parses the label field of text in the given pass; returns the console.
  std::string Parse(int p, const char *text) {
    run.pass = p;
    Statement(text);
    ClearSuppression();
    StartCapture();
    ParseLabel();
    return EndCapture();
  }
};

TEST_F(LabelField, KindsOfDefinition) {
  struct Case {
    const char *text;
    const char *label;
    int64_t value;
    const char *rest;  // where the statement parser goes on
  };
  ResetAssembler(1);
  run.CurAddress = 0x1234;
  run.AddressOfMAP = 100;
  const Case cases[] = {
      {"pa1: nop\n", "pa1", 0x1234, "nop\n"},
      {"pa2 nop\n", "pa2", 0x1234, "nop\n"},
      {"pa3\n", "pa3", 0x1234, ""},
      {"pa4:\tld a,1\n", "pa4", 0x1234, "ld a,1\n"},
      {"pa5 : nop\n", "pa5", 0x1234, ": nop\n"},  // a ":" after a blank is not skipped
      {"pe1 equ 5\n", "pe1", 5, ""},
      {"pe2 .equ 2*3\n", "pe2", 6, ""},
      {"pe3 EQU pe1+2\n", "pe3", 7, ""},
      {"pe4: equ $\n", "pe4", 0x1234, ""},
      {"pe5 Equ 8\n", "pe5", 0x1234, "Equ 8\n"},
      {"pe6 equ 1, 2\n", "pe6", 1, ", 2\n"},
      {"pq1=5\n", "pq1", 5, ""},
      {"pq2 = 6\n", "pq2", 6, ""},
      {"pq3: = 7\n", "pq3", 7, ""},
      {"pf1 # 2\n", "pf1", 100, ""},
      {"pf2 field 1\n", "pf2", 102, ""},
      {"pf3 #\n", "pf3", 103, ""},
      {"pf4 .field 4\n", "pf4", 103, ""},
      {"pf5 FIELD 1\n", "pf5", 107, ""},
      {"pf6 # ,\n", "pf6", 108, ",\n"},  // a bad size is not reported and adds nothing
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Parse(1, c.text), "") << c.text;
    EXPECT_EQ(Value(c.label), c.value) << c.text;
    EXPECT_STREQ(run.lp, c.rest) << c.text;
  }
  EXPECT_EQ(run.AddressOfMAP, 108u);
}

TEST_F(LabelField, NoLabelWhenTheLineStartsWithABlank) {
  ResetAssembler(1);
  run.vorlabp = const_cast<char *>("kept");
  EXPECT_EQ(Parse(1, " pn1 equ 5\n"), "");
  EXPECT_STREQ(run.lp, " pn1 equ 5\n");
  EXPECT_EQ(Value("pn1"), -1);
  EXPECT_STREQ(run.vorlabp, "kept");
}

TEST_F(LabelField, AssignmentsReplaceTheirValue) {
  ResetAssembler(1);
  EXPECT_EQ(Parse(1, "pq4 = 1\n"), "");
  EXPECT_EQ(Parse(1, "pq4 = pq4 + 1\n"), "");
  EXPECT_EQ(Value("pq4"), 2);
  // a later ordinary definition takes the entry over; "=" is refused then
  EXPECT_EQ(Parse(1, "pq4 equ 10\n"), "");
  EXPECT_EQ(Value("pq4"), 10);
  EXPECT_EQ(Parse(1, "pq4 = 11\n"), ErrorLine("Impossible assign: pq4"));
  EXPECT_EQ(Value("pq4"), 10);
}

TEST_F(LabelField, DuplicatesAndImpossibleAssignsInPass1) {
  ResetAssembler(1);
  EXPECT_EQ(Parse(1, "pd1 nop\n"), "");
  EXPECT_EQ(Parse(1, "pd1 nop\n"), ErrorLine("Duplicate label: pd1"));
  EXPECT_EQ(Parse(1, "pd1 equ 3\n"), ErrorLine("Duplicate label: pd1"));
  EXPECT_EQ(Parse(1, "pd1 # 3\n"), ErrorLine("Duplicate label: pd1"));
  EXPECT_EQ(Parse(1, "pd1 = 3\n"), ErrorLine("Impossible assign: pd1"));
  EXPECT_EQ(Value("pd1"), 0);
  run.ModuleName = const_cast<char *>("pm");
  EXPECT_EQ(Parse(1, "pd1 nop\n"), "");  // pm.pd1 is another label
  EXPECT_EQ(Parse(1, "pd1 nop\n"), ErrorLine("Duplicate label: pm.pd1"));
  // level 1: nothing in pass 2
  EXPECT_EQ(Parse(2, "pd1 equ 3\n"), "");
  EXPECT_EQ(Parse(2, "pd1 = 3\n"), "");
}

TEST_F(LabelField, ForwardReferences) {
  ResetAssembler(1);
  EXPECT_EQ(Parse(1, "pr1 equ pundef1+1\n"), ErrorLine("Forward reference_1"));
  EXPECT_EQ(Value("pr1"), 1);
  EXPECT_EQ(Parse(1, "pr2 = pundef2\n"), ErrorLine("Forward reference_2"));
  run.AddressOfMAP = 4;
  EXPECT_EQ(Parse(1, "pr3 # pundef3+2\n"), ErrorLine("Forward reference_3"));
  EXPECT_EQ(Value("pr3"), 4);
  EXPECT_EQ(run.AddressOfMAP, 6u);
  EXPECT_EQ(Parse(1, "pr4 equ pr1\n"), "");  // defined earlier: fine
  EXPECT_EQ(Value("pr4"), 1);
  // the flag is cleared at every label field
  run.IsLabelNotFound = 1;
  EXPECT_EQ(Parse(1, "pr5 equ 5\n"), "");
}

TEST_F(LabelField, ExpressionErrors) {
  ResetAssembler(1);
  EXPECT_EQ(Parse(1, "px1 equ ,\n"), "");  // levels 2 and 4: nothing in pass 1
  EXPECT_EQ(Value("px1"), 0);
  EXPECT_EQ(Parse(1, "px2 =\n"), "");
  EXPECT_EQ(Value("px2"), 0);

  EXPECT_EQ(Parse(2, "px1 equ ,\n"), ErrorLine("Syntax error: ,\n") + ErrorLine("Expression error: ,\n"));
  EXPECT_EQ(Parse(2, "px2 =\n"), ErrorLine("Expression error: "));
}

TEST_F(LabelField, NumberLabelsAreAddressLabelsOnly) {
  const uint32_t line = FreshLineBlock();
  ResetAssembler(1);
  run.CurAddress = 0x4000;
  const std::pair<const char *, uint32_t> defs[] = {{"7 nop\n", 7}, {"8: nop\n", 8}, {"12abc nop\n", 12}, {"0009\n", 9}};
  uint32_t l = line;
  for (const auto &d : defs) {
    run.CurrentGlobalLine = ++l;
    EXPECT_EQ(Parse(1, d.first), "") << d.first;
    EXPECT_EQ(run.LocalLabelTable.zoekb(d.second), run.CurAddress) << d.first;
    ++run.CurAddress;
  }
  EXPECT_STREQ(run.lp, "");
  run.CurrentGlobalLine = l;
  EXPECT_EQ(run.LocalLabelTable.zoekb(12), 0x4002u);

  // pass 2 records nothing
  ResetAssembler(2);
  run.CurrentGlobalLine = l + 1;
  run.CurAddress = 0x5000;
  EXPECT_EQ(Parse(2, "7 nop\n"), "");
  EXPECT_EQ(run.LocalLabelTable.zoekb(7), 0x4000u);
  EXPECT_STREQ(run.lp, "nop\n");

  for (const char *text : {"1 equ 5\n", "1 = 5\n", "1 # 5\n", "1 field 5\n"}) {
    EXPECT_EQ(Parse(1, text), "") << text;
    EXPECT_EQ(Parse(2, text), ErrorLine("Numberlabels only allowed as addresslabels")) << text;
    EXPECT_STREQ(run.lp, " 5\n") << text;  // the rest is left to the statement parser
  }
}

TEST_F(LabelField, InvalidLabelDefinesNothing) {
  ResetAssembler(1);
  run.vorlabp = const_cast<char *>("kept");
  EXPECT_EQ(Parse(2, "p-x nop\n").rfind("**Error** t.asm (1): Invalid labelname", 0), 0u);
  EXPECT_STREQ(run.lp, "nop\n");
  EXPECT_STREQ(run.vorlabp, "kept");
}

TEST_F(LabelField, Pass2ChecksAndUpdates) {
  ResetAssembler(1);
  EXPECT_EQ(Parse(1, "pc = 0\n"), "");
  EXPECT_EQ(Parse(1, "pc = pc + 1\n"), "");
  EXPECT_EQ(Parse(1, "pk equ 1\n"), "");
  EXPECT_EQ(Value("pc"), 1);

  ResetAssembler(2);
  EXPECT_EQ(Parse(2, "pc = 0\n"), "");
  EXPECT_EQ(Value("pc"), 0);
  EXPECT_EQ(Parse(2, "pc = pc + 1\n"), "");
  EXPECT_EQ(Value("pc"), 1);
  // ordinary labels are neither compared nor updated in pass 2
  EXPECT_EQ(Parse(2, "pk equ 2\n"), "");
  EXPECT_EQ(Value("pk"), 1);
  // a label that pass 1 did not define
  EXPECT_EQ(Parse(2, "pnew nop\n"), ErrorLine("Label not found: pnew"));
  EXPECT_EQ(Value("pnew"), -1);
}

TEST_F(LabelField, GlobalLabelSetsTheCurrentGlobalLabelInBothPasses) {
  for (int p = 1; p <= 2; ++p) {
    ResetAssembler(p);
    Parse(p, "pg1 nop\n");
    EXPECT_STREQ(run.vorlabp, "pg1");
    Parse(p, ".pl nop\n");
    EXPECT_STREQ(run.vorlabp, "pg1");
  }
  EXPECT_EQ(Value("pg1.pl"), 0);
}

}  // namespace

// Statement lines and structure member lines both count toward the lines
// of a pass, which must not wrap: the last number ends the run.
TEST_F(LabelField, EveryStatementLineCountsTowardTheLineLimit) {
  ResetAssembler(1);
  snprintf(run.line, sizeof(run.line), "%s", " nop\n");
  run.CurrentGlobalLine = 0xFFFFFFFEu;
  ParseStructLine(nullptr);  // a blank-led line without a member word touches no structure
  EXPECT_EQ(run.CurrentGlobalLine, 0xFFFFFFFFu);
  EXPECT_FATAL(ParseStructLine(nullptr), "^\\*\\*Error\\*\\* t\\.asm \\([0-9]+\\): Too many lines\n$");
  EXPECT_FATAL(ParseLine(true), "Too many lines");
  run.CurrentGlobalLine = 0;
}
