// Keyword tables: stored spellings, duplicates, hashing and probing, the
// capacity of 2729 stored forms, and the keyword tests of the warnings.
#include <memory>

#include "unit_helpers.h"
#include "z80.h"

namespace {

int callsA = 0, callsB = 0;
void HandlerA() { ++callsA; }
void HandlerB() { ++callsB; }

class Keywords : public KorvanTest {
 protected:
  void SetUp() override {
    KorvanTest::SetUp();
    table = std::make_unique<CFunctionTable>();
    callsA = callsB = 0;
  }
  // Looks word up; returns which handler ran (0 none, 1 A, 2 B).
  int Find(const char *word) {
    const int a = callsA, b = callsB;
    const int found = table->zoek(word);
    const int which = callsA != a ? 1 : callsB != b ? 2 : 0;
    EXPECT_EQ(found != 0, which != 0) << word;
    return which;
  }
  // Fills the table with n distinct names holding letters (2n forms).
  void FillNames(int n) {
    char name[16];
    for (int i = 0; i < n; ++i) {
      snprintf(name, sizeof name, "k%d", i);
      ASSERT_EQ(table->insert(name, HandlerA), 1) << name;
    }
  }
  std::unique_ptr<CFunctionTable> table;
};

TEST_F(Keywords, DirectiveNamesInFourSpellings) {
  EXPECT_EQ(table->insertd("org", HandlerA), 1);
  for (const char *w : {"org", "ORG", ".org", ".ORG"}) EXPECT_EQ(Find(w), 1) << w;
  for (const char *w : {"Org", ".Org", "oRG", "or", "orgx", ".", ""}) EXPECT_EQ(Find(w), 0) << w;
  EXPECT_EQ(callsA, 4);
}

TEST_F(Keywords, MnemonicsHaveNoDottedForm) {
  EXPECT_EQ(table->insert("ld", HandlerA), 1);
  EXPECT_EQ(Find("ld"), 1);
  EXPECT_EQ(Find("LD"), 1);
  EXPECT_EQ(Find(".ld"), 0);
  EXPECT_EQ(Find("Ld"), 0);
}

TEST_F(Keywords, SecondInsertionOfANameStoresNothing) {
  EXPECT_EQ(table->insert("nop", HandlerA), 1);
  EXPECT_EQ(table->insert("nop", HandlerB), 0);
  EXPECT_EQ(Find("nop"), 1);
  EXPECT_EQ(Find("NOP"), 1);
  EXPECT_EQ(table->insertd("nop", HandlerB), 0);  // no dotted forms either
  EXPECT_EQ(Find(".nop"), 0);
}

TEST_F(Keywords, NameWithoutLowerCaseLettersIsStoredOnce) {
  EXPECT_EQ(table->insert("1+2", HandlerA), 0);
  EXPECT_EQ(Find("1+2"), 1);
  EXPECT_EQ(table->insert("ABC", HandlerB), 0);
  EXPECT_EQ(Find("ABC"), 2);
  EXPECT_EQ(Find("abc"), 0);
  EXPECT_EQ(table->insert("a_1", HandlerA), 1);
  EXPECT_EQ(Find("A_1"), 1);
}

TEST_F(Keywords, Hash) {
  const std::pair<const char *, int> cases[] = {
      {"", 0}, {"a", 97}, {"ab", 874}, {"org", 4023}, {"\x80", 3968}, {"abcdefghijklmnop", 2408},
  };
  for (const auto &c : cases) EXPECT_EQ(table->hash(c.first), c.second) << c.first;
}

TEST_F(Keywords, CollidingNamesProbeOnAndWrapAround) {
  // "a" and "\x0c\x01" share slot 97; "?\x07\x07" and "?\x06\x0f" share
  // slot 4095, so the second goes on at slot 0.
  ASSERT_EQ(table->hash("\x0c\x01"), 97);
  ASSERT_EQ(table->hash("?\x07\x07"), 4095);
  ASSERT_EQ(table->hash("?\x06\x0f"), 4095);
  table->insert("a", HandlerA);
  table->insert("\x0c\x01", HandlerB);
  table->insert("?\x07\x07", HandlerA);
  table->insert("?\x06\x0f", HandlerB);
  EXPECT_EQ(Find("a"), 1);
  EXPECT_EQ(Find("\x0c\x01"), 2);
  EXPECT_EQ(Find("?\x07\x07"), 1);
  EXPECT_EQ(Find("?\x06\x0f"), 2);
  EXPECT_EQ(Find("?\x05\x17"), 0);  // slot 4095 too, absent
}

TEST_F(Keywords, HoldsExactly2729Forms) {
  FillNames(1363);                           // 2726 forms
  EXPECT_EQ(table->insert("1", HandlerB), 0);  // one form: 2727
  EXPECT_EQ(table->insert("zz", HandlerB), 1);  // 2729
  EXPECT_EQ(Find("k0"), 1);
  EXPECT_EQ(Find("K1362"), 1);
  EXPECT_EQ(Find("1"), 2);
  EXPECT_EQ(Find("ZZ"), 2);
}

TEST_F(Keywords, The2730thFormEndsTheRun) {
  FillNames(1363);
  table->insert("1", HandlerB);
  table->insert("zz", HandlerB);
  EXPECT_FATAL(table->insert("q", HandlerB), "^funtab full\n$");
  EXPECT_FATAL(table->insert("zz", HandlerB), "^funtab full\n$");  // also a duplicate
}

TEST_F(Keywords, FullBeforeTheUpperCaseFormIsStored) {
  FillNames(1364);  // 2728 forms: the lower-case form of the next name is the last
  EXPECT_FATAL(table->insert("1", HandlerB), "^funtab full\n$");
  EXPECT_FATAL(table->insert("yy", HandlerB), "^funtab full\n$");
}

TEST_F(Keywords, BestaatRunsNoHandler) {
  EXPECT_EQ(table->insertd("org", HandlerA), 1);
  for (const char *w : {"org", "ORG", ".org", ".ORG"}) EXPECT_EQ(table->bestaat(w, strlen(w)), 1) << w;
  for (const char *w : {"Org", "oRG", "or", ".", ""}) EXPECT_EQ(table->bestaat(w, strlen(w)), 0) << w;
  EXPECT_EQ(table->bestaat("orgx", 3), 1);  // only the length given counts
  EXPECT_EQ(callsA, 0);
}

// The real tables, filled once as at program start.
class KeywordWarnings : public KorvanTest {
 protected:
  static void SetUpTestSuite() { Initpi(); }
  // The kind MixedCaseKeyword gives, "" for none; lower gets the folded word.
  std::string Mixed(const char *word) {
    const char *kind = MixedCaseKeyword(word, strlen(word), lower);
    return kind ? kind : "";
  }
  char lower[16];
};

TEST_F(KeywordWarnings, KeywordKindAsWritten) {
  EXPECT_STREQ(KeywordKind("ld", 2), "Mnemonic");
  EXPECT_STREQ(KeywordKind("RET", 3), "Mnemonic");
  EXPECT_STREQ(KeywordKind(".org", 4), "Directive");
  EXPECT_STREQ(KeywordKind("ENDM", 4), "Directive");
  for (const char *w : {"Ld", ".ld", "start", "equ", "a", "hl"}) EXPECT_EQ(KeywordKind(w, strlen(w)), nullptr) << w;
}

TEST_F(KeywordWarnings, MixedCaseKeywords) {
  EXPECT_EQ(Mixed("Ld"), "Mnemonic");
  EXPECT_STREQ(lower, "ld");
  EXPECT_EQ(Mixed("eNDIF"), "Directive");
  EXPECT_STREQ(lower, "endif");
  EXPECT_EQ(Mixed(".Org"), "Directive");
  EXPECT_EQ(Mixed("Equ"), "Directive");  // read by the label field, no table entry
  EXPECT_EQ(Mixed(".Field"), "Directive");
  // all one case, no keyword, longer than any keyword
  for (const char *w : {"ld", "LD", "Start", "Loop1", "Ixh", "Abcdefghijklmnop"}) EXPECT_EQ(Mixed(w), "") << w;
}

TEST_F(KeywordWarnings, OperandKeywordsAsWritten) {
  EXPECT_STREQ(OperandKeywordKind("ixh"), "Register");
  EXPECT_STREQ(OperandKeywordKind("AF"), "Register");
  EXPECT_STREQ(OperandKeywordKind("nz"), "Condition");
  EXPECT_STREQ(OperandKeywordKind("c"), "Register");  // a register before a condition
  EXPECT_EQ(OperandKeywordKind("Nz"), nullptr);
  EXPECT_EQ(OperandKeywordKind("ixhl"), nullptr);
  EXPECT_TRUE(IsPrefixOperatorWord("not"));
  EXPECT_TRUE(IsPrefixOperatorWord("HIGH"));
  EXPECT_FALSE(IsPrefixOperatorWord("Low"));
  EXPECT_FALSE(IsPrefixOperatorWord("and"));
  EXPECT_FALSE(IsPrefixOperatorWord("notx"));
}

}  // namespace
