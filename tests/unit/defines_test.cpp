// Define substitution and comment stripping: line and block comments
// across lines, strings and the AF' prime, rescans and their limits, and
// the define and macro-argument tables.
#include "unit_helpers.h"
#include "diagnostics.h"

namespace {

// One line through the scan as the line parser hands it over: the scan
// counter and the count of comments opened on the line start at 0.
std::string Scan(const char *text) {
  snprintf(run.line, sizeof run.line, "%s", text);
  // run.comlin is left as it is: it counts comments still open from earlier lines, and the tests
  // across lines rely on it surviving from one call to the next.
  run.comnxtlin = 0;
  run.replacedefineteller = 0;
  return ReplaceDefine(run.line);
}

// Sets up a table whose entries each serve some case below: a chain (FOO to BAR to 7), names that
// can follow a digit, a $ or a dot, an empty text, and texts that bring in comment marks
// themselves.
class Defines : public KorvanTest {
 protected:
  void SetUp() override {
    KorvanTest::SetUp();
    run.comlin = 0;
    Define("N", "10");
    Define("FOO", "BAR");
    Define("BAR", "7");
    Define("FFh", "1");
    Define("C000", "2");
    Define("count", "3");
    Define("io", "4");
    Define("EMPTY", "");
    Define("MSG", "\"hi\" ; greeting");
    Define("OPEN", "/*");
    Define("CLOSE", "*/");
  }
  static void Define(const char *name, const char *text) {
    // Output of add() is captured and thrown away, so a test that expects a message from it must
    // call add() itself.
    StartCapture();
    run.DefineTable.add(name, text);
    EndCapture();
  }
};

TEST_F(Defines, SubstitutionAndLineComments) {
  struct Case {
    const char *text;
    const char *result;
  };
  // A line comment takes the line end with it, so such results have no newline. In 0FFh the 0 is
  // copied and FFh replaced, giving 01, and .count becomes .3, yet io.count is left whole. MSG
  // shows that a comment brought in by a define is cut as well, while its quoted part stays.
  const Case cases[] = {
      {" ld a,N ; load\n", " ld a,10 "},
      {" ld a,N // load\n", " ld a,10 "},
      {" ld a,N\n", " ld a,10\n"},
      {" ld a,\"N\"\n", " ld a,\"N\"\n"},
      {" ld a,'N'\n", " ld a,'N'\n"},
      {" ld a,FOO ; c\n", " ld a,7 "},
      {" db 0FFh,$C000,.count\n", " db 01,$2,.3\n"},
      {" db io.count,N1,n\n", " db io.count,N1,n\n"},
      {" db 1EMPTY,2\n", " db 1,2\n"},
      {" db MSG\n", " db \"hi\" "},
      {" db \"a;b//c/*\"\n", " db \"a;b//c/*\"\n"},
      {" db 'N;\n", " db 'N;\n"},  // the string runs to the end of the line
      {"; all comment\n", ""},
      {"N\n", "10\n"},
      {" a/2\n", " a/2\n"},
      {" a */ b\n", " a */ b\n"},  // no comment is open
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Scan(c.text), c.result) << c.text;
    EXPECT_EQ(run.comnxtlin, 0) << c.text;
    EXPECT_EQ(run.comlin, 0) << c.text;
  }
}

TEST_F(Defines, ThePrimeOfAF) {
  struct Case {
    const char *text;
    const char *result;
  };
  // After af or AF the quote is a prime and opens no string, so the comment behind it is cut and N
  // behind it replaced. After x it opens a string as usual.
  const Case cases[] = {
      {" ex af,af' ; swap\n", " ex af,af' "},
      {" EX AF,AF' ; swap\n", " EX AF,AF' "},
      {" ex af,af',N\n", " ex af,af',10\n"},
      {" LD A,'x' ; char\n", " LD A,'x' "},
      {" ex Af,Af' ;N\n", " ex Af,Af' ;N\n"},  // mixed case: a string to the end
      {" ex aF,aF' ;N\n", " ex aF,aF' ;N\n"},
  };
  for (const Case &c : cases) EXPECT_EQ(Scan(c.text), c.result) << c.text;
}

TEST_F(Defines, BlockCommentsWithinALine) {
  struct Case {
    const char *text;
    const char *result;
    int open;  // comnxtlin afterwards
  };
  const Case cases[] = {
      {"a/* c */b\n", "a b\n", 0},
      {"a/**/N\n", "a 10\n", 0},
      {" nop /* N\n", " nop ", 1},
      {" ld a,N /* x\n", " ld a,10 ", 1},
      {"/* /* */ x\n", " ", 1},
      {"/* /* */ */ N\n", "   10\n", 0},
      {"/* ; */ nop\n", "  nop\n", 0},
      {"/* don't */ db 17\n", "  db 17\n", 0},
      {"/* \"*/ db 1\n", "  db 1\n", 0},
      {" nop OPEN x\n", " nop ", 1},  // brought in by a define
      {" db \"/*\" /* N */ N\n", " db \"/*\"   10\n", 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Scan(c.text), c.result) << c.text;
    EXPECT_EQ(run.comnxtlin, c.open) << c.text;
    // Comments opened on the line itself count in comnxtlin alone; comlin stays at 0 until a
    // caller carries the count over.
    EXPECT_EQ(run.comlin, 0) << c.text;
  }
}

TEST_F(Defines, BlockCommentsAcrossLines) {
  // each row: the line, what the scan lets through, and the counts after
  // it; between lines the count of open comments carries as the line
  // parser carries it
  struct Row {
    const char *text;
    const char *result;
    // The expected run.comlin and run.comnxtlin after the scan: comments still open from earlier
    // lines, and those opened on this line outside them or nested in them.
    int earlier, here;
  };
  const Row rows[] = {
      {" nop /* one\n", " nop ", 0, 1},
      {" N ; 'x \" middle\n", "", 1, 0},
      {" /* two\n", "", 1, 1},
      {" */ N\n", " ", 1, 0},
      {" end */ ld a,N /* three\n", "  ld a,10 ", 0, 1},
      {"*/N\n", " 10\n", 0, 0},
  };
  run.comlin = 0;
  for (const Row &r : rows) {
    EXPECT_EQ(Scan(r.text), r.result) << r.text;
    EXPECT_EQ(run.comlin, r.earlier) << r.text;
    EXPECT_EQ(run.comnxtlin, r.here) << r.text;
    // The third row leaves 1 and 1, so 2 comments are open before the fourth. That row closes one,
    // and its N is still hidden. The fifth closes the other, lets its text through and opens a new
    // one, which replaces the count.
    if (run.comlin)
      run.comlin += run.comnxtlin;  // the line lies inside the comment
    else
      run.comlin = run.comnxtlin;
  }
  EXPECT_EQ(run.comlin, 0);
}

TEST_F(Defines, RescansSubstituteToTheTwentiethScan) {
  char name[8], text[8];
  for (int i = 1; i <= 20; ++i) {
    snprintf(name, sizeof name, "R%d", i);
    snprintf(text, sizeof text, "R%d", i + 1);
    // R19 ends the chain; R20 is defined too but is not reached.
    Define(name, i == 19 ? "done" : text);
  }
  // R1 ... R19: the 19th scan replaces R19, the 20th replaces nothing
  EXPECT_EQ(Scan(" db R1\n"), " db done\n");
  // The count includes the last scan, which finds nothing to replace.
  EXPECT_EQ(run.replacedefineteller, 20);
}

TEST_F(Defines, TwentyFirstScanEndsTheRun) {
  char name[8], text[8];
  for (int i = 1; i <= 20; ++i) {
    snprintf(name, sizeof name, "S%d", i);
    snprintf(text, sizeof text, "S%d", i + 1);
    // One link more than in the test before: the 20th scan replaces S20, so a 21st would be needed
    // to see that nothing is left.
    Define(name, i == 20 ? "done" : text);
  }
  EXPECT_FATAL(Scan(" db S1\n"), "^\\*\\*Error\\*\\* t\\.asm \\(1\\): Over 20 defines nested\n$");
}

TEST_F(Defines, SelfReferenceEndsTheRun) {
  Define("X", "X");
  // The replacement gives the same name again, so the line does not settle and the limit on scans
  // is what ends it.
  EXPECT_FATAL(Scan(" ld a,X\n"), "Over 20 defines nested");
  EXPECT_EQ(Scan(" ld a,x\n"), " ld a,x\n");  // names are case-sensitive
}

TEST_F(Defines, SubstitutedLineHoldsAtMost1023Characters) {
  Define("L1022", std::string(1022, 'x').c_str());
  Define("L1023", std::string(1023, 'x').c_str());
  // With the newline, 1022 characters make 1023 and fit; one more is too many. The three L500
  // below fit singly but not together, so the limit holds for the whole line and not for one text.
  EXPECT_EQ(Scan("L1022\n"), std::string(1022, 'x') + "\n");
  EXPECT_FATAL(Scan("L1023\n"), "^\\*\\*Error\\*\\* t\\.asm \\(1\\): line too long after macro expansion\n$");
  Define("L500", std::string(500, 'y').c_str());
  EXPECT_FATAL(Scan("L500 L500 L500\n"), "line too long after macro expansion");
}

TEST_F(Defines, TableKeepsTheNewestBinding) {
  EXPECT_STREQ(run.DefineTable.getverv("N"), "10");
  EXPECT_EQ(run.DefineTable.bestaat("N"), 1);
  EXPECT_EQ(run.DefineTable.bestaat("n"), 0);
  EXPECT_EQ(run.DefineTable.getverv("NN"), nullptr);
  StartCapture();
  run.DefineTable.add("N", "11");
  // The duplicate is reported and still takes effect: the new text replaces the old one.
  EXPECT_EQ(EndCapture(), ErrorLine("Duplicate define: N"));
  EXPECT_STREQ(run.DefineTable.getverv("N"), "11");
  EXPECT_EQ(Scan(" db N\n"), " db 11\n");

  ResetAssembler(1);  // level 2: pass 2 only; the table is emptied per pass
  EXPECT_EQ(run.DefineTable.bestaat("N"), 0);
  run.DefineTable.add("N", "1");
  StartCapture();
  run.DefineTable.add("N", "2");
  // In this state the same duplicate is stored without a message, unlike above.
  EXPECT_EQ(EndCapture(), "");
  EXPECT_STREQ(run.DefineTable.getverv("N"), "2");
}

TEST_F(Defines, StoredTextLosesLeadingBlanksAndTheLineEnd) {
  // Blanks go at the front but stay at the end, and the text stops at the first carriage return or
  // newline, so "a\rb" keeps just the a. Quotes and comment marks are stored untouched.
  const std::pair<const char *, const char *> cases[] = {
      {"  \t40\n", "40"},
      {" \"hi\" ; greeting \n", "\"hi\" ; greeting "},
      {" 5\r\n", "5"},
      {"\n", ""},
      {"", ""},
      {"a\rb", "a"},
  };
  for (const auto &c : cases) {
    // Emptied for every case, so that adding T again is not a duplicate.
    run.DefineTable.init();
    run.DefineTable.add("T", c.first);
    EXPECT_STREQ(run.DefineTable.getverv("T"), c.second) << c.first;
  }
}

TEST_F(Defines, MacroArgumentsOnlyDuringAnExpansion) {
  run.MacroDefineTable.AddMacro("P", "arg");
  run.MacroDefineTable.AddMacro("N", "argN");
  EXPECT_EQ(Scan(" ld a,P\n"), " ld a,P\n");  // no expansion running
  // A non-null macrolabp marks an expansion as running, and arguments are looked up from then on.
  // It is set back to null below so that the state does not outlast the test.
  run.macrolabp = const_cast<char *>("0");
  EXPECT_EQ(Scan(" ld a,P,N\n"), " ld a,arg,10\n");  // a define hides the parameter
  run.macrolabp = nullptr;
}

TEST_F(Defines, InnermostArgumentsFirst) {
  run.MacroDefineTable.AddMacro("A", "outerA");
  run.MacroDefineTable.AddMacro("B", "outerB");
  // Remembers the table as it is before the inner arguments are added; restore() with this pointer
  // drops those and brings the outer A back.
  CDefineTableEntry *outer = run.MacroDefineTable.getdefs();
  run.MacroDefineTable.AddMacro("A", "innerA");
  EXPECT_STREQ(run.MacroDefineTable.getverv("A"), "innerA");
  // The inner level has no B, so the search goes on to the outer arguments.
  EXPECT_STREQ(run.MacroDefineTable.getverv("B"), "outerB");
  EXPECT_EQ(run.MacroDefineTable.getverv("C"), nullptr);
  EXPECT_EQ(run.MacroDefineTable.getverv("Ax"), nullptr);
  run.MacroDefineTable.restore(outer);
  EXPECT_STREQ(run.MacroDefineTable.getverv("A"), "outerA");
  run.MacroDefineTable.init();
  EXPECT_EQ(run.MacroDefineTable.getverv("A"), nullptr);
}

// Without defines a line takes the quick copy; with an unrelated define it
// takes the full scan. Both must let the same text through.
class PlainLines : public KorvanTest {
 protected:
  void SetUp() override {
    KorvanTest::SetUp();
    run.comlin = 0;
  }
};

TEST_F(PlainLines, QuickCopyAgreesWithTheFullScan) {
  struct Case {
    const char *text;
    const char *result;
    int open;  // comnxtlin afterwards
  };
  const std::string longer(40, 'x');
  // Fifteen blanks put the slash at index 15, the last of a 16-byte block, and the 2 in the next
  // one. Telling a lone slash from a comment mark takes a look across that border.
  const std::string edge = std::string(15, ' ') + "/2 ; at the end of a block\n";
  const Case cases[] = {
      {"\tnop\n", "\tnop\n", 0},
      {"\tld a,(ix+5) ; load\n", "\tld a,(ix+5) ", 0},
      {"\tdb \"a;b//c/*\",';' ; text\n", "\tdb \"a;b//c/*\",';' ", 0},
      {"\tdb \"open;\n", "\tdb \"open;\n", 0},
      {"\tld a,x/2 // half\n", "\tld a,x/2 ", 0},
      {"\tld a,x/2/y\n", "\tld a,x/2/y\n", 0},
      {"\tex af,af' ; swap\n", "\tex af,af' ", 0},
      {"\tEX AF,AF';x\n", "\tEX AF,AF'", 0},
      {"\tex Af,Af' ;x\n", "\tex Af,Af' ;x\n", 0},
      {"'\n", "'\n", 0},
      {"\tnop /* c */ nop\n", "\tnop   nop\n", 0},
      {"\tnop /* open\n", "\tnop ", 1},
      {edge.c_str(), "               /2 ", 0},
      {"", "", 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Scan(c.text), c.result) << c.text;
    EXPECT_EQ(run.comnxtlin, c.open) << c.text;
  }
  const std::string text = "\tdb \"" + longer + "\",\"" + longer + ";\" ; two strings\n";
  // Taken while the table is still empty, to be compared with the full scan of the same text. The
  // strings of 40 characters make the line long, and the semicolon in the second must not count as
  // a comment.
  const std::string quick = Scan(text.c_str());
  // The name occurs in none of the lines; it is there to make the table non-empty and so switch
  // the path, which leaves the expected results as they were.
  run.DefineTable.add("UNUSED", "1");
  for (const Case &c : cases) {
    EXPECT_EQ(Scan(c.text), c.result) << "full scan: " << c.text;
    EXPECT_EQ(run.comnxtlin, c.open) << "full scan: " << c.text;
  }
  EXPECT_EQ(Scan(text.c_str()), quick);
  EXPECT_EQ(quick, "\tdb \"" + longer + "\",\"" + longer + ";\" ");
}

}  // namespace
