// Expression evaluator: precedence, associativity, unsigned 32-bit
// arithmetic, truth values, word operators, primaries and failures.
#include "unit_helpers.h"
#include "diagnostics.h"

namespace {

// Comparisons and the logical operators give all ones for true, not 1. This is why "1<2 = -1"
// holds and "1=1=1" does not: the first comparison gives 0FFFFFFFFh, which differs from 1.
const uint32_t kTrue = 0xFFFFFFFFu;

class Expression : public KorvanTest {
 protected:
  void SetUp() override {
    KorvanTest::SetUp();
    run.LabelTable.insert("xfive", 5, false);
    run.LabelTable.insert("low", 7, false);  // a label named like the operator
    run.LabelTable.insert("x_y.z", 0x1234, false);
    // Gives $ a known value: "$+2" must come to 8002h, and "$ + $" to 10000h, which shows that
    // addresses are not cut to 16 bits in an expression.
    run.CurAddress = 0x8000;
  }

  // Evaluates text; returns the result, the value and the rest.
  int Eval(const char *text, uint32_t &value, std::string &rest) {
    char *p = Text(text);
    // A start value that none of the cases expects, so a 0 found after a failed parse was written
    // by ParseExpression and is not left over.
    value = 777;
    const int ok = ParseExpression(p, value);
    // ParseExpression moves p forward, so what p points at now is the text that was not consumed.
    rest = p;
    return ok;
  }
};

struct ValueCase {
  const char *text;
  uint32_t value;
  const char *rest;
};

// Many rows are chosen so that another grouping would give another value. "1|2^3&6" is 1|(2^(3&6))
// = 1|(2^2) = 1, and "5 >? 3 < 4" takes the maximum first, so 5 < 4 gives 0. Shift counts work
// modulo 32, hence "1<<33" is 2. Word operators need a blank after them and a spelling all in
// lower or all in upper case: "low(1234h)" therefore reads the label low, 7, and stops at the
// bracket. Blanks after the expression are consumed, so "1 2" leaves "2".
const ValueCase kValues[] = {
    // precedence and associativity
    {"1+2*3", 7, ""},
    {"(1+2)*3", 9, ""},
    {"  ( 1 + 2 ) * 3", 9, ""},
    {"10-3-2", 5, ""},
    {"2*3+4*5", 26, ""},
    {"2*3 mod 4", 2, ""},
    {"1+2<<1", 6, ""},
    {"1<<2+1", 8, ""},
    {"4 < 1 << 3", kTrue, ""},
    {"5 >? 3 < 4", 0, ""},
    {"1+1 <? 5", 2, ""},
    {"1<2 = -1", kTrue, ""},
    {"1=1=1", 0, ""},
    {"1|2^3&6", 1, ""},
    {"1 || 0 && 0", kTrue, ""},
    {"-2*3", 0xFFFFFFFAu, ""},
    {"high 1234h+1", 0x13, ""},
    {"not 0 = 0", 0, ""},
    // comparisons, unsigned
    {"1<2", kTrue, ""},
    {"2<1", 0, ""},
    {"-1<0", 0, ""},
    {"1<=1", kTrue, ""},
    {"2>=3", 0, ""},
    {"3>2", kTrue, ""},
    {"5=5", kTrue, ""},
    {"5==5", kTrue, ""},
    {"5!=5", 0, ""},
    {"5!=4", kTrue, ""},
    {"7<?3", 3, ""},
    {"7>?3", 7, ""},
    {"-1>?1", kTrue, ""},
    {"2<?-1", 2, ""},
    // bitwise and logical
    {"3 and 5", 1, ""},
    {"3 AND 5", 1, ""},
    {"3&5", 1, ""},
    {"3 or 4", 7, ""},
    {"3|4", 7, ""},
    {"6 xor 3", 5, ""},
    {"6 XOR 3", 5, ""},
    {"6^3", 5, ""},
    {"1&&0", 0, ""},
    {"2&&3", kTrue, ""},
    {"2||0", kTrue, ""},
    {"0||0", 0, ""},
    // prefixes
    {"not 0", kTrue, ""},
    {"NOT 5", 0, ""},
    {"!0", kTrue, ""},
    {"~0", 0xFFFFFFFFu, ""},
    {"-1", 0xFFFFFFFFu, ""},
    {"+5", 5, ""},
    {"+ 5", 5, ""},
    {"++5", 5, ""},
    {"+2*3", 6, ""},
    {"+low 1234h", 0x34, ""},
    {"+-5|1", 0xFFFFFFFBu, ""},
    {"+(2)+1", 3, ""},
    {"- -5", 5, ""},
    {"not not 7", kTrue, ""},
    {"high 1234h", 0x12, ""},
    {"HIGH 1234h", 0x12, ""},
    {"low 1234h", 0x34, ""},
    {"low (1234h)", 0x34, ""},
    {"high low 1234h", 0, ""},
    // arithmetic modulo 2^32
    {"7/2", 3, ""},
    {"7%2", 1, ""},
    {"7 mod 2", 1, ""},
    {"7 MOD 2", 1, ""},
    {"-1/2", 2147483647u, ""},
    {"0FFFFFFFFh+2", 1, ""},
    {"10000h*10000h", 0, ""},
    {"1<<32", 1, ""},
    {"1<<33", 2, ""},
    {"2>>33", 1, ""},
    {"80000000h>>31", 1, ""},
    {"80000000h>>>31", 1, ""},
    {"1 shl 4", 16, ""},
    {"256 SHR 4", 16, ""},
    // primaries
    {"$", 0x8000, ""},
    {"$+2", 0x8002, ""},
    {"$ + $", 0x10000, ""},
    {"$1F", 31, ""},
    {"'A'+1", 66, ""},
    {"\"AB\"", 16706, ""},
    {"xfive*2", 10, ""},
    {"x_y.z", 0x1234, ""},
    {"1B", 1, ""},  // no temporary label here: the binary number 1
    // where the expression stops
    {"xfive,y", 5, ",y"},
    {"1 2", 1, "2"},
    {"3 and(5)", 3, "and(5)"},
    {"3 AnD 5", 3, "AnD 5"},
    {"low(1234h)", 7, "(1234h)"},
    {"(1),2", 1, ",2"},
    {"2)", 2, ")"},
    {"1  ", 1, ""},
};

TEST_F(Expression, Values) {
  for (const ValueCase &c : kValues) {
    uint32_t v;
    std::string rest;
    StartCapture();
    EXPECT_EQ(Eval(c.text, v, rest), 1) << c.text;
    // A valid expression must also be silent, including those that stop early and leave text for
    // the caller.
    EXPECT_EQ(EndCapture(), "") << c.text;
    EXPECT_EQ(v, c.value) << c.text;
    EXPECT_EQ(rest, c.rest) << c.text;
  }
}

TEST_F(Expression, DivisionByZeroYieldsZeroAndGoesOn) {
  // The failed division counts as 0 and the rest is still computed: in "3+8/(2-2)*4" the quotient
  // is 0, times 4 is 0, plus 3 gives 3.
  const ValueCase cases[] = {{"5/0", 0, ""}, {"5/0+1", 1, ""}, {"5%0", 0, ""}, {"5 mod 0", 0, ""}, {"3+8/(2-2)*4", 3, ""}};
  for (int p = 1; p <= 2; ++p) {
    ResetAssembler(p);
    for (const ValueCase &c : cases) {
      uint32_t v;
      std::string rest;
      // The cases all report on the same line number, so an earlier report must not be able to
      // hide the next one.
      ClearSuppression();
      StartCapture();
      EXPECT_EQ(Eval(c.text, v, rest), 1) << c.text;
      // The value is 0 in both passes, but the message belongs to pass 2 alone.
      EXPECT_EQ(EndCapture(), p == 2 ? ErrorLine("Division by zero") : "") << c.text << " in pass " << p;
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

TEST_F(Expression, FailuresWithoutMessage) {
  // In these texts an operand is missing or, as with "1f", names a temporary label that does not
  // exist. The parser returns 0 and leaves it to its caller to report anything.
  for (const char *text : {"", "   ", "1+", "(", "-", "+", "+ ", "not ", "1e", "2+1e", "1f", "(1+"}) {
    uint32_t v;
    std::string rest;
    ClearSuppression();
    StartCapture();
    EXPECT_EQ(Eval(text, v, rest), 0) << text;
    // "(1+": the operand is empty, so the bracket is never looked for
    EXPECT_EQ(EndCapture(), "") << text;
    EXPECT_EQ(v, 0u) << text;
  }
}

TEST_F(Expression, MissingClosingBracket) {
  uint32_t v;
  std::string rest;
  StartCapture();
  EXPECT_EQ(Eval("(1+2", v, rest), 0);
  // Finding the text at position 0 makes this a test of how the message starts; what follows it is
  // left open.
  EXPECT_EQ(EndCapture().rfind("**Error** t.asm (1): ')' expected", 0), 0u);
  EXPECT_EQ(v, 0u);

  ResetAssembler(1);
  StartCapture();
  EXPECT_EQ(Eval("(1+2", v, rest), 0);
  EXPECT_EQ(EndCapture(), "");  // level 2: pass 2 only
}

TEST_F(Expression, UnrecognisedPrimaryIsASyntaxError) {
  struct Case {
    const char *text;
    const char *context;
  };
  // The context is the source text from the point of failure, not the whole expression: "1+,"
  // fails at the comma, and "('')" fails after the opening bracket, at the empty quotes.
  const Case cases[] = {{"1+,", ","}, {"*2", "*2"}, {"('')", "'')"}, {"#", "#"}};
  for (const Case &c : cases) {
    uint32_t v;
    std::string rest;
    ClearSuppression();
    StartCapture();
    EXPECT_EQ(Eval(c.text, v, rest), 0) << c.text;
    EXPECT_EQ(EndCapture(), ErrorLine(std::string("Syntax error: ") + c.context)) << c.text;
    EXPECT_EQ(v, 0u);
    EXPECT_EQ(rest, c.context) << c.text;  // the cursor stays where it failed

    // With synerr at 0 the parse still fails with the same result, but without the message.
    run.synerr = 0;  // an optional expression: no message
    ClearSuppression();
    StartCapture();
    EXPECT_EQ(Eval(c.text, v, rest), 0) << c.text;
    EXPECT_EQ(EndCapture(), "") << c.text;
    // Must be set back, or the next case would expect a message that is no longer given.
    run.synerr = 1;
  }
}

TEST_F(Expression, UndefinedLabelIsZeroInPass1AndReportedInPass2) {
  ResetAssembler(1);
  uint32_t v;
  std::string rest;
  StartCapture();
  // An unknown label does not fail the expression: it counts as 0, so the sum is 1. Only
  // IsLabelNotFound tells the caller that the value is not final, since the label may still be
  // defined further down.
  EXPECT_EQ(Eval("xnowhere+1", v, rest), 1);
  EXPECT_EQ(EndCapture(), "");
  EXPECT_EQ(v, 1u);
  EXPECT_EQ(run.IsLabelNotFound, 1);

  ResetAssembler(2);
  StartCapture();
  EXPECT_EQ(Eval("xnowhere+1", v, rest), 1);
  EXPECT_EQ(EndCapture(), ErrorLine("Label not found: xnowhere"));
  EXPECT_EQ(v, 1u);
  EXPECT_EQ(run.IsLabelNotFound, 1);
}

TEST_F(Expression, BothOperandsOfLogicalOperatorsAreEvaluated) {
  uint32_t v;
  std::string rest;
  StartCapture();
  // The left operand already decides both results, yet the label on the right is looked up and
  // reported. Both messages appear without ClearSuppression between them, so this error does not
  // silence its line.
  EXPECT_EQ(Eval("0 && xmissing1", v, rest), 1);
  EXPECT_EQ(Eval("1 || xmissing2", v, rest), 1);
  EXPECT_EQ(EndCapture(), ErrorLine("Label not found: xmissing1") + ErrorLine("Label not found: xmissing2"));
  // Holds the result of the second expression, 1 || 0; the 0 of the first was overwritten.
  EXPECT_EQ(v, kTrue);
}

TEST_F(Expression, InvalidLabelReferenceFails) {
  uint32_t v;
  std::string rest;
  StartCapture();
  // A malformed name is treated more strictly than an undefined one: the whole expression fails
  // and the value is 0, rather than the 1 that an unknown label would leave.
  EXPECT_EQ(Eval("1+@5", v, rest), 0);
  EXPECT_EQ(EndCapture().rfind("**Error** t.asm (1): Invalid labelname", 0), 0u);
  EXPECT_EQ(v, 0u);
}

}  // namespace

TEST_F(Expression, UnaryPlusesNestNothing) {
  // Far more pluses than the nesting limit: each is skipped, none recurses.
  for (const char *tail : {"1", "-1", "(1)", "xfive"}) {
    // The 600 leading pluses are prefixes, the one after the tail is the addition, and the next
    // 600 are prefixes of the final 1. Both operand positions are thus tried with a long run.
    const std::string text = std::string(600, '+') + tail + "+" + std::string(600, '+') + "1";
    uint32_t value;
    std::string rest;
    StartCapture();
    EXPECT_EQ(Eval(text.c_str(), value, rest), 1) << tail;
    EXPECT_EQ(EndCapture(), "") << tail;
    // The sum wraps for the tail "-1": 0FFFFFFFFh + 1 gives 0.
    const uint32_t left = std::string(tail) == "-1" ? 0xFFFFFFFFu : std::string(tail) == "xfive" ? 5 : 1;
    EXPECT_EQ(value, left + 1) << tail;
    EXPECT_EQ(rest, "") << tail;
  }
}
