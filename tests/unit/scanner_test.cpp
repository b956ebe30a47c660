// Lexical scanner: blanks, words, keywords, punctuation, numbers,
// character constants, file names and range checks.
#include <vector>

#include "unit_helpers.h"
#include "diagnostics.h"

namespace {

class Scanner : public KorvanTest {};

TEST_F(Scanner, BlanksAreControlBytesSpaceAndTheUpperHalf) {
  Statement("\t\r \x80\xFF\nx");
  EXPECT_TRUE(white());
  // SkipBlanks tells whether the text is used up: false here because x is left, true below where
  // only blanks were present.
  EXPECT_FALSE(SkipBlanks());
  EXPECT_STREQ(run.lp, "x");

  Statement("\x7F");  // DEL is no blank
  EXPECT_FALSE(white());

  Statement("  \n");
  EXPECT_TRUE(SkipBlanks());
  EXPECT_STREQ(run.lp, "");
  EXPECT_FALSE(white());  // the end of the text is no blank

  char *p = Text(" \t y");
  SkipBlanks(p);
  EXPECT_STREQ(p, "y");

  // The blank test and the blank class of the character table agree on
  // every byte.
  for (int c = 0; c < 256; ++c)
    EXPECT_EQ(isblankchar((char)c), (kCharClass[c] & kClassBlank) != 0) << c;
}

TEST_F(Scanner, LabelCharacters) {
  for (char c : std::string("azAZ09_.?!#@")) EXPECT_TRUE(islabchar(c)) << c;
  for (char c : std::string("$-+:,;'\"() ")) EXPECT_FALSE(islabchar(c)) << c;
  // 0xC1 is 'A' (0x41) with the top bit set, and a negative value where char is signed. It must
  // neither pass for a letter nor upset the lookup.
  EXPECT_FALSE(islabchar('\xC1'));
}

// A match moves the cursor past the word but leaves the blank behind it: "equ 5" leaves " 5". A
// failure leaves the cursor alone. Leading blanks are not skipped, so " equ" fails, and an opening
// bracket does not end the word, so "equ(5)" fails too.
TEST_F(Scanner, KeywordComparisonIsAllLowerOrAllUpperFollowedByBlankOrEnd) {
  struct Case {
    const char *text;
    int match;
    const char *rest;
  };
  const Case cases[] = {
      {"equ", 1, ""},      {"EQU", 1, ""},      {"equ 5", 1, " 5"},  {"EQU\t", 1, "\t"},
      {"equ\n", 1, "\n"},  {"Equ", 0, "Equ"},   {"eQU", 0, "eQU"},   {"EQu", 0, "EQu"},
      {"equ5", 0, "equ5"}, {"equ(5)", 0, "equ(5)"}, {"eq", 0, "eq"}, {" equ", 0, " equ"},
  };
  for (const Case &c : cases) {
    char *p = Text(c.text);
    EXPECT_EQ(cmphstr(p, "equ"), c.match) << c.text;
    EXPECT_STREQ(p, c.rest) << c.text;
  }
}

// Leading blanks are consumed even when no identifier follows: "  .loop" gives null, yet the
// cursor stands on ".loop". A digit, a dot or '@' cannot start a name, though all three may occur
// inside one.
TEST_F(Scanner, Identifiers) {
  struct Case {
    const char *text;
    const char *id;  // null: none
    const char *rest;
  };
  const Case cases[] = {
      {"  .loop", nullptr, ".loop"},
      {"_x.y?z!#@ next", "_x.y?z!#@", " next"},
      {"\tLoop1:", "Loop1", ":"},
      {"abc,1", "abc", ",1"},
      {"9ab", nullptr, "9ab"},
      {"@x", nullptr, "@x"},
      {"", nullptr, ""},
  };
  for (const Case &c : cases) {
    char *p = Text(c.text);
    const char *id = getid(p);
    if (c.id) {
      ASSERT_NE(id, nullptr) << c.text;
      // The name ends in its own terminator while the cursor still sees the character after it, as
      // with "abc" and ",1". The result is therefore a copy and not a pointer into the text.
      EXPECT_STREQ(id, c.id);
    } else {
      EXPECT_EQ(id, nullptr) << c.text;
    }
    EXPECT_STREQ(p, c.rest) << c.text;
  }
}

// Unlike identifiers, an instruction word accepts a dot only as its first character and no
// underscore at all. So "ld.a" splits into "ld" and ".a", "ex_af" stops before the underscore, and
// "..x" yields a lone dot. Digits are taken after the first letter, as in "djnz2B".
TEST_F(Scanner, InstructionWords) {
  struct Case {
    const char *text;
    const char *word;
    const char *rest;
  };
  const Case cases[] = {
      {"LD a", "LD", " a"},    {" .db 1", ".db", " 1"}, {"1abc", nullptr, "1abc"},
      {"ld.a", "ld", ".a"},    {"ex_af", "ex", "_af"},  {"..x", ".", ".x"},
      {"djnz2B", "djnz2B", ""}, {"_x", nullptr, "_x"},
  };
  for (const Case &c : cases) {
    char *p = Text(c.text);
    const char *w = getinstr(p);
    if (c.word) {
      ASSERT_NE(w, nullptr) << c.text;
      EXPECT_STREQ(w, c.word);
    } else {
      EXPECT_EQ(w, nullptr) << c.text;
    }
    EXPECT_STREQ(p, c.rest) << c.text;
  }
}

TEST_F(Scanner, AssignmentFormsAfterALabel) {
  struct Case {
    // The functions under test take no argument: they read and move run.lp, so each case goes
    // through Statement and not Text.
    int (*test)();
    const char *text;
    int match;
    const char *rest;
  };
  // A refused form puts the cursor back before the leading blank: " Equ 5" is left whole, so
  // another form can be tried on the same text. needequ does not accept '=', and needassign
  // accepts nothing else here. The words may carry a leading dot and must be all lower or all
  // upper case.
  const Case cases[] = {
      {needequ, " equ 5", 1, " 5"},       {needequ, " .equ 5", 1, " 5"},    {needequ, "\tEQU 5", 1, " 5"},
      {needequ, " .EQU 5", 1, " 5"},      {needequ, " Equ 5", 0, " Equ 5"}, {needequ, " equ5", 0, " equ5"},
      {needequ, " = 5", 0, " = 5"},       {needassign, " = 5", 1, " 5"},    {needassign, "=5", 1, "5"},
      {needassign, " equ 5", 0, " equ 5"}, {needfield, " # 2", 1, " 2"},    {needfield, " field 2", 1, " 2"},
      {needfield, " .field 2", 1, " 2"},  {needfield, " FIELD 2", 1, " 2"}, {needfield, " .FIELD", 1, ""},
      {needfield, " Field 2", 0, " Field 2"}, {needfield, " fields", 0, " fields"},
  };
  for (const Case &c : cases) {
    Statement(c.text);
    EXPECT_EQ(c.test(), c.match) << c.text;
    EXPECT_STREQ(run.lp, c.rest) << c.text;
  }
}

TEST_F(Scanner, OptionalCharacters) {
  char *p = Text(" , x");
  EXPECT_TRUE(comma(p));
  EXPECT_STREQ(p, " x");
  EXPECT_FALSE(comma(p));
  EXPECT_STREQ(p, "x");  // the blanks are consumed all the same
  p = Text("\t)");
  EXPECT_TRUE(need(p, ')'));
  EXPECT_STREQ(p, "");
}

TEST_F(Scanner, ObligatoryComma) {
  struct Case {
    const char *text;
    int ok;
    const char *rest;
  };
  // A failure also moves the cursor: in " x,y" both the blank and the x are gone and it stands on
  // the comma. At the end of the text there is nothing to pass, so it stays on the terminator.
  const Case cases[] = {{" ,x", 1, "x"}, {" x,y", 0, ",y"}, {"  ", 0, ""}, {"", 0, ""}};
  for (const Case &c : cases) {
    char *p = Text(c.text);
    ClearSuppression();
    StartCapture();
    EXPECT_EQ(needcomma(p), c.ok) << c.text;
    EXPECT_EQ(EndCapture(), c.ok ? "" : ErrorLine("Comma expected")) << c.text;
    EXPECT_STREQ(p, c.rest) << c.text;
  }
}

// oparen does more than accept the opening character: it stores the matching closing one in
// run.cpc, which the caller later hands to cparen. Nested use therefore has to save cpc, since the
// next successful oparen with a known pair replaces it.
TEST_F(Scanner, BracketPairs) {
  struct Case {
    const char *text;
    char open;
    int opened;
    int closeChar;  // cpc afterwards
  };
  const Case cases[] = {{" [hl]", '[', 1, ']'}, {"(ix)", '(', 1, ')'}, {"{x}", '{', 1, '}'}, {"[x", '(', 0, '*'}};
  for (const Case &c : cases) {
    // '*' closes no bracket, so it shows whether oparen wrote to cpc. In the last row the text has
    // '[' where '(' is asked for, and '*' must survive.
    run.cpc = '*';
    char *p = Text(c.text);
    EXPECT_EQ(oparen(p, c.open), c.opened) << c.text;
    EXPECT_EQ(run.cpc, c.closeChar) << c.text;
  }
  run.cpc = '*';
  char *p = Text("<x>");
  EXPECT_TRUE(oparen(p, '<'));
  EXPECT_EQ(run.cpc, '*');  // no partner: cpc unchanged

  run.cpc = ']';
  // The closing character must be the one stored: with ']' in cpc a ')' is refused, although both
  // close a group.
  p = Text(" )");
  EXPECT_FALSE(cparen(p, run.cpc));
  p = Text(" ]x");
  EXPECT_TRUE(cparen(p, run.cpc));
  EXPECT_STREQ(p, "x");
  // run outlives this test, so cpc is left as the plain parenthesis and not as the square bracket
  // set above.
  run.cpc = ')';
}

// The result points behind the parenthesis that closes the first one opened, with blanks after it
// skipped. In "((1)+2)  ,x" the first ')' closes only the inner pair and the second ends the
// group, giving ",x". Text before the first '(' is passed over, as in "1+(2)". Unbalanced text, or
// text without '(', gives null.
TEST_F(Scanner, EndOfParenthesisedGroup) {
  struct Case {
    const char *text;
    const char *rest;  // null: no result
  };
  const Case cases[] = {
      {"(ix+2),a", ",a"}, {"(1+2)*3", "*3"}, {"((1)+2)  ,x", ",x"}, {"1+(2)", ""},
      {"(1+2", nullptr},  {"", nullptr},     {"   ", nullptr},      {"x)", nullptr},
  };
  for (const Case &c : cases) {
    // The cursor is passed as a temporary, so the returned pointer is the only way to learn where
    // the group ends.
    char *r = getparen(Text(c.text));
    if (c.rest) {
      ASSERT_NE(r, nullptr) << c.text;
      EXPECT_STREQ(r, c.rest) << c.text;
    } else {
      EXPECT_EQ(r, nullptr) << c.text;
    }
  }
}

TEST_F(Scanner, SymbolOperators) {
  struct Case {
    const char *list;
    const char *text;
    int result;
    const char *rest;
  };
  // The list is read in pairs of characters, and the result is the sum of the matched codes: "<="
  // gives 60 + 61 = 121, a single '<' gives 60. A blank as second character marks a one-character
  // operator. An underscore does the same but refuses a doubled character: "&_" takes "&x" and
  // rejects "&&", and "=_" leaves "==" to the later pair. Leading blanks are consumed even on
  // failure, as " =" shows.
  const Case cases[] = {
      {"<=>=< > ", "<=", '<' + '=', ""},  {"<=>=< > ", ">=", '>' + '=', ""}, {"<=>=< > ", "  <x", '<', "x"},
      {"<=>=< > ", ">", '>', ""},          {"<=>=< > ", " =", 0, "="},         {"&_", "&&", 0, "&&"},
      {"&_", "&x", '&', "x"},              {"=_==!=", "==", '=' + '=', ""},   {"=_==!=", "=1", '=', "1"},
      {"=_==!=", "!=", '!' + '=', ""},     {"=_==!=", "!x", 0, "!x"},          {"<<>>", "<?", 0, "<?"},
  };
  for (const Case &c : cases) {
    char *p = Text(c.text);
    EXPECT_EQ(need(p, c.list), c.result) << c.list << " on " << c.text;
    EXPECT_STREQ(p, c.rest) << c.list << " on " << c.text;
  }
}

TEST_F(Scanner, WordOperators) {
  struct Case {
    const char *text;
    int result;
    const char *rest;
  };
  // The result is the number the caller paired with the word. needa follows the case and end rules
  // of cmphstr, and unlike need it skips no leading blanks, so the caller must do that first.
  const Case cases[] = {
      {"and 1", 1, " 1"}, {"AND\t1", 1, "\t1"}, {"And 1", 0, "And 1"}, {"and(1)", 0, "and(1)"},
      {" and 1", 0, " and 1"}, {"xor", 2, ""},  {"OR", 3, ""},         {"orx", 0, "orx"},
  };
  for (const Case &c : cases) {
    char *p = Text(c.text);
    EXPECT_EQ(needa(p, "and", 1, "xor", 2, "or", 3), c.result) << c.text;
    EXPECT_STREQ(p, c.rest) << c.text;
  }
  char *p = Text("or");
  EXPECT_EQ(needa(p, "and", 1), 0);  // absent words are not tried
}

// Letters count on from 10 in either case, up to 35 for Z. Any other character gives 200, more
// than any base, so a single comparison with the base rejects both foreign characters and digits
// that are too large.
TEST_F(Scanner, DigitValues) {
  const std::pair<int, int> cases[] = {{'0', 0}, {'9', 9}, {'A', 10}, {'Z', 35}, {'a', 10},
                                       {'z', 35}, {'_', 200}, {'@', 200}, {' ', 200}};
  for (const auto &c : cases) EXPECT_EQ(getval(c.first), c.second) << (char)c.first;
}

// One row for getConstant, shared by the pass 2 and pass 1 tests. An overflow row has ok set and
// an error too, because the number is still accepted. Where ok is 0, value and rest are not
// compared.
struct NumberCase {
  const char *text;
  int ok;
  uint32_t value;     // when ok
  const char *rest;   // cursor afterwards
  const char *error;  // message in pass 2 (context: the whole text), or null
};

// The last character can decide the base: "1B" is binary 1, but "1Bh" is hexadecimal 27, and "12B"
// fails because 2 is no binary digit. A prefix excludes a suffix: in "$1Fh" the h counts as digit
// 17, outside base 16. Overflow keeps the low 32 bits: 99999999999 less 23 times 4294967296 leaves
// 1215752191. Leading zeros never overflow, however many there are. "1e" and "12abc" fail without
// a message, so a caller may try another reading.
const NumberCase kNumbers[] = {
    {"0FFh", 1, 255, "", nullptr},
    {"0x1F", 1, 31, "", nullptr},
    {"0X1f", 1, 31, "", nullptr},
    {"$1F", 1, 31, "", nullptr},
    {"#1F", 1, 31, "", nullptr},
    {"%101", 1, 5, "", nullptr},
    {"101b", 1, 5, "", nullptr},
    {"101B", 1, 5, "", nullptr},
    {"17o", 1, 15, "", nullptr},
    {"17O", 1, 15, "", nullptr},
    {"17q", 1, 15, "", nullptr},
    {"17Q", 1, 15, "", nullptr},
    {"15", 1, 15, "", nullptr},
    {"12d", 1, 12, "", nullptr},
    {"12D", 1, 12, "", nullptr},
    {"1Bh", 1, 27, "", nullptr},
    {"1B", 1, 1, "", nullptr},
    {"10H", 1, 16, "", nullptr},
    {"0abh", 1, 0xAB, "", nullptr},
    {"0ABCDEFh", 1, 0xABCDEF, "", nullptr},
    {"0", 1, 0, "", nullptr},
    {"0x0", 1, 0, "", nullptr},
    {"  12,3", 1, 12, ",3", nullptr},
    {"0FFh+1", 1, 255, "+1", nullptr},
    {"12.5", 1, 12, ".5", nullptr},
    {"%10a", 1, 2, "a", nullptr},  // binary digits are digits only
    {"%101+1", 1, 5, "+1", nullptr},
    {"101b+1", 1, 5, "+1", nullptr},
    {"0101bh", 1, 0x101B, "", nullptr},
    {"11111111111111111111111111111111b", 1, 0xFFFFFFFFu, "", nullptr},
    {"%11111111111111111111111111111110", 1, 0xFFFFFFFEu, "", nullptr},
    {"111111111111111111111111111111111b", 1, 0xFFFFFFFFu, "", "Overflow"},
    {"1b1", 0, 0, nullptr, "Digit not in base"},
    {"$ffff)", 1, 0xFFFF, ")", nullptr},
    {"4294967295", 1, 4294967295u, "", nullptr},
    {"0FFFFFFFFh", 1, 4294967295u, "", nullptr},
    {"00000000000004294967295", 1, 4294967295u, "", nullptr},
    {"4294967296", 1, 0, "", "Overflow"},
    {"4294967297", 1, 1, "", "Overflow"},
    {"99999999999", 1, 1215752191u, "", "Overflow"},
    {"$100000000", 1, 0, "", "Overflow"},
    {"100000001h", 1, 1, "", "Overflow"},
    {"%111111111111111111111111111111111", 1, 0xFFFFFFFFu, "", "Overflow"},
    {"12B", 0, 0, nullptr, "Digit not in base"},
    {"0b101", 0, 0, nullptr, "Digit not in base"},
    {"2b", 0, 0, nullptr, "Digit not in base"},
    {"08o", 0, 0, nullptr, "Digit not in base"},
    {"%2", 0, 0, nullptr, "Digit not in base"},
    {"%1012", 0, 0, nullptr, "Digit not in base"},
    {"$1G", 0, 0, nullptr, "Digit not in base"},
    {"0x1G", 0, 0, nullptr, "Digit not in base"},
    {"$1Fh", 0, 0, nullptr, "Digit not in base"},
    {"0x", 0, 0, nullptr, "Syntax error"},
    {"0x,1", 0, 0, nullptr, "Syntax error"},
    {"%", 0, 0, nullptr, "Syntax error"},
    {"1e", 0, 0, nullptr, nullptr},
    {"12abc", 0, 0, nullptr, nullptr},
};

TEST_F(Scanner, NumbersInEveryBase) {
  for (const NumberCase &c : kNumbers) {
    char *start = Text(c.text);
    char *p = start;
    // No row has the value 777, so a success that forgets to store its result shows up as a
    // mismatch.
    uint32_t v = 777;
    ClearSuppression();
    StartCapture();
    // The result is kept and checked after the capture ends. GoogleTest prints failures to the
    // console, so a failed check made in between would end up in the captured text.
    const int ok = getConstant(p, v);
    const std::string out = EndCapture();
    EXPECT_EQ(ok, c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
      EXPECT_STREQ(p, c.rest) << c.text;
    } else {
      EXPECT_EQ(p, start) << c.text;  // a failure does not move the cursor
    }
    // The message quotes the text from where the number was to start, including what follows it:
    // "0x,1" reports "Syntax error: 0x,1".
    EXPECT_EQ(out, c.error ? ErrorLine(std::string(c.error) + ": " + c.text) : "") << c.text;
  }
}

// Pass 1 must give the same results and values as pass 2, overflowed ones included, but stay
// silent and leave the error count alone.
TEST_F(Scanner, NumberMessagesAreReportedInPass2Only) {
  ResetAssembler(1);
  // Taken after the reset, so that only the calls in the loop can make a difference.
  const int errorsBefore = run.ErrorCount;
  for (const NumberCase &c : kNumbers) {
    char *p = Text(c.text);
    uint32_t v = 777;
    StartCapture();
    EXPECT_EQ(getConstant(p, v), c.ok) << c.text;
    EXPECT_EQ(EndCapture(), "") << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  EXPECT_EQ(run.ErrorCount, errorsBefore);
}

TEST_F(Scanner, CharacterConstants) {
  struct Case {
    const char *text;
    int ok;
    uint32_t value;
    const char *rest;
  };
  // Characters are packed with the first one highest: 'AB' is 65 * 256 + 66 = 16706. The other
  // kind of quote is ordinary content. An empty constant, a missing or wrong closing quote and a
  // leading blank all fail silently, with the cursor still on the start.
  const Case cases[] = {
      {"'A'", 1, 65, ""},
      {"'AB'", 1, 16706, ""},
      {"\"AB\"", 1, 16706, ""},
      {"'ABCD'", 1, 0x41424344u, ""},
      {"'a\\n'", 1, 97u * 65536 + 92 * 256 + 110, ""},  // no escapes: three characters
      {"\"it's\"", 1, 0x69742773u, ""},
      {"'\"'", 1, 34, ""},
      {"'A'+1", 1, 65, "+1"},
      {"''", 0, 0, "''"},
      {"'A", 0, 0, "'A"},
      {"\"AB'", 0, 0, "\"AB'"},
      {"A", 0, 0, "A"},
      {" 'A'", 0, 0, " 'A'"},
  };
  for (const Case &c : cases) {
    char *p = Text(c.text);
    uint32_t v = 777;
    StartCapture();
    EXPECT_EQ(getCharConst(p, v), c.ok) << c.text;
    EXPECT_EQ(EndCapture(), "") << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
    EXPECT_STREQ(p, c.rest) << c.text;
  }
}

// Overflow is reported but does not make the call fail: all five characters and the closing quote
// are consumed, so scanning goes on at the comma. The value is left unchecked.
TEST_F(Scanner, CharacterConstantOfFiveCharactersOverflows) {
  char *p = Text("'ABCDE',1");
  uint32_t v;
  StartCapture();
  EXPECT_TRUE(getCharConst(p, v));
  // rfind with position 0 tests only how the output begins, so the context after the message may
  // vary.
  EXPECT_EQ(EndCapture().rfind("**Error** t.asm (1): Overflow", 0), 0u);
  EXPECT_STREQ(p, ",1");
}

TEST_F(Scanner, StringCharacterTakenRaw) {
  char *p = Text("\\n");
  uint32_t v;
  EXPECT_TRUE(getCharConstChar(p, v));
  EXPECT_EQ(v, 92u);
  EXPECT_STREQ(p, "n");
  p = Text("\xE9x");
  EXPECT_TRUE(getCharConstChar(p, v));
  // The byte has to be widened as unsigned; with sign extension it would become 0xFFFFFFE9.
  EXPECT_EQ(v, 0xE9u);
}

TEST_F(Scanner, StringCharacterWithEscapes) {
  struct Case {
    const char *text;
    uint32_t value;
  };
  const Case cases[] = {
      {"\\\\", 92}, {"\\\"", 34}, {"\\'", 39}, {"\\?", 63}, {"\\a", 7},  {"\\A", 7},  {"\\b", 8},
      {"\\B", 8},   {"\\d", 127}, {"\\D", 127}, {"\\e", 27}, {"\\E", 27}, {"\\f", 12}, {"\\F", 12},
      {"\\n", 10},  {"\\N", 10},  {"\\r", 13},  {"\\R", 13}, {"\\t", 9},  {"\\T", 9},  {"\\v", 11},
      {"\\V", 11},
  };
  for (const Case &c : cases) {
    // The extra x proves that an escape takes exactly two characters, the backslash and its
    // letter.
    std::string text = std::string(c.text) + "x";
    char *p = Text(text.c_str());
    uint32_t v;
    StartCapture();
    EXPECT_TRUE(getCharConstChar1(p, v));
    EXPECT_EQ(EndCapture(), "") << c.text;
    EXPECT_EQ(v, c.value) << c.text;
    EXPECT_STREQ(p, "x") << c.text;
  }
  char *p = Text("ab");
  uint32_t v;
  EXPECT_TRUE(getCharConstChar1(p, v));
  EXPECT_EQ(v, 97u);
  EXPECT_STREQ(p, "b");
}

// An unknown escape is reported, yet the call succeeds with the backslash itself (92) and passes
// only that one character. "\qrs" thus yields the backslash and then q, r and s. Numeric escapes
// such as \0 and \x41 are unknown too.
TEST_F(Scanner, UnknownEscapeStandsForTheBackslash) {
  for (const char *text : {"\\qrs", "\\0", "\\x41"}) {
    char *p = Text(text);
    uint32_t v;
    ClearSuppression();
    StartCapture();
    EXPECT_TRUE(getCharConstChar1(p, v));
    EXPECT_EQ(EndCapture(), ErrorLine(std::string("Unknown escape: ") + (text + 1))) << text;
    EXPECT_EQ(v, 92u);
    EXPECT_STREQ(p, text + 1);  // the character after it is read again
  }
}

TEST_F(Scanner, StringCharacterWithTheQuoteEscapeOnly) {
  struct Case {
    const char *text;
    uint32_t value;
    const char *rest;
  };
  // Only \' is an escape here. A doubled backslash stays two characters: the first call returns 92
  // and leaves the second backslash for the next one.
  const Case cases[] = {{"\\'x", 39, "x"}, {"\\nx", 92, "nx"}, {"\\\\x", 92, "\\x"}, {"ax", 97, "x"}};
  for (const Case &c : cases) {
    char *p = Text(c.text);
    uint32_t v;
    StartCapture();
    EXPECT_TRUE(getCharConstCharSingle(p, v));
    EXPECT_EQ(EndCapture(), "") << c.text;
    EXPECT_EQ(v, c.value) << c.text;
    EXPECT_STREQ(p, c.rest) << c.text;
  }
}

TEST_F(Scanner, FileNames) {
  struct Case {
    const char *text;
    const char *name;
    const char *rest;
    const char *error;
  };
  // A leading '<' stays in the name, which lets the caller tell that form from a quoted one; the
  // closing character is dropped. Backslashes become slashes. A bare name runs past commas but
  // ends at ':', '>' or '"', which is consumed. Inside quotes or angle brackets ':' is ordinary.
  // The wrong closing character is reported and left under the cursor, while a text that simply
  // ends gives no message.
  const Case cases[] = {
      {" \"dir\\file.asm\",10", "dir/file.asm", ",10", nullptr},
      {"file.asm,10", "file.asm,10", "", nullptr},
      {"<lib.asm>", "<lib.asm", "", nullptr},
      {"<sub\\lib.asm> x", "<sub/lib.asm", " x", nullptr},
      {"", "", "", nullptr},
      {"   ", "", "", nullptr},
      {"\"a.asm", "a.asm", "", nullptr},
      {"<a.asm", "<a.asm", "", nullptr},
      {"name:rest", "name", "rest", nullptr},
      {"\"a:b\"", "a:b", "", nullptr},
      {"<a:b>", "<a:b", "", nullptr},
      {"a>b", "a", "b", nullptr},
      {"a\"b", "a", "b", nullptr},
      {"\"a.asm>x", "a.asm", ">x", "No closing '\"'"},
      {"<a.asm\"x", "<a.asm", "\"x", "No closing '>'"},
  };
  for (const Case &c : cases) {
    char *p = Text(c.text);
    ClearSuppression();
    StartCapture();
    const char *name = getfilename(p);
    const std::string out = EndCapture();
    // Even an empty text must give an empty name and not null.
    ASSERT_NE(name, nullptr) << c.text;
    EXPECT_STREQ(name, c.name) << c.text;
    EXPECT_STREQ(p, c.rest) << c.text;
    if (c.error)
      EXPECT_EQ(out.rfind(std::string("**Error** t.asm (1): ") + c.error, 0), 0u) << c.text;
    else
      EXPECT_EQ(out, "") << c.text;
  }
}

TEST_F(Scanner, BareFileNameDropsTrailingBlanks) {
  char *p = Text("x.asm  \n");
  EXPECT_STREQ(getfilename(p), "x.asm");
}

TEST_F(Scanner, RangeChecks) {
  struct Case {
    int (*check)(uint32_t);
    uint32_t value;
    int fits;
    const char *error;
  };
  // check8, check16 and check24 accept a value that fits either as unsigned or as signed, so
  // check8 takes -128 to 255. check8o is for signed offsets and takes only -128 to 127. Negative
  // values appear as 32-bit two's complement: 0xFFFFFF80 is -128.
  const Case cases[] = {
      {check8, 0, 1, nullptr},
      {check8, 255, 1, nullptr},
      {check8, 0xFFFFFF80u, 1, nullptr},  // -128
      {check8, 0xFFFFFFFFu, 1, nullptr},
      {check8, 256, 0, "Bytes lost"},
      {check8, 0xFFFFFF7Fu, 0, "Bytes lost"},  // -129
      {check16, 65535, 1, nullptr},
      {check16, 0xFFFF8000u, 1, nullptr},
      {check16, 65536, 0, "Bytes lost"},
      {check16, 0xFFFF7FFFu, 0, "Bytes lost"},
      {check24, 16777215, 1, nullptr},
      {check24, 0xFF800000u, 1, nullptr},
      {check24, 16777216, 0, "Bytes lost"},
      {check24, 0xFF7FFFFFu, 0, "Bytes lost"},
      {check8o, 127, 1, nullptr},
      {check8o, 0xFFFFFF80u, 1, nullptr},
      {check8o, 128, 0, "Offset out of range"},
      {check8o, 255, 0, "Offset out of range"},
      {check8o, 0xFFFFFF7Fu, 0, "Offset out of range"},
  };
  // The verdict must be the same in both passes; only the message is limited to pass 2.
  for (int p = 1; p <= 2; ++p) {
    ResetAssembler(p);
    for (const Case &c : cases) {
      ClearSuppression();
      StartCapture();
      EXPECT_EQ(c.check(c.value), c.fits) << c.value << " in pass " << p;
      const std::string out = EndCapture();
      if (c.error && p == 2)
        EXPECT_EQ(out.rfind(std::string("**Error** t.asm (1): ") + c.error, 0), 0u) << c.value;
      else
        EXPECT_EQ(out, "") << c.value << " in pass " << p;
    }
  }
}

}  // namespace
