// Label table and label names: insertion, redefinable entries, lookups,
// the full names of definitions and references, the 64-character cut and
// the capacity of the table.
#include <memory>

#include "unit_helpers.h"
#include "diagnostics.h"

namespace {

// Drives the label table and the naming rules through the shared run state and compares values,
// full names and console text. Tests set run.ModuleName, run.vorlabp and run.macrolabp, then call
// AddNewLabel for a definition or, through Ref, getLabelValue for a reference. A valid definition
// can move run.vorlabp, so the order of definitions decides the names of later local labels. Table
// tests call insert, update, zoek and hash directly. The References fixture adds labels with
// distinct values, so the value alone shows which entry a lookup hit.
class Labels : public KorvanTest {
 protected:
  // Looks a reference up; returns the result, value, rest and console.
  int Ref(const char *text, uint32_t &value, std::string &rest, std::string &out) {
    char *p = Text(text);
    // A value that no label here has: a miss must overwrite it with 0, so a result left unset
    // cannot pass for a miss.
    value = 777;
    ClearSuppression();
    StartCapture();
    const int r = getLabelValue(p, value);
    out = EndCapture();
    // getLabelValue moves p past the name, so what remains is the text the expression parser would
    // go on with.
    rest = p;
    return r;
  }
};

TEST_F(Labels, InsertRefusesAnExistingOrdinaryLabel) {
  EXPECT_EQ(run.LabelTable.insert("lt_a", 5, false), 1);
  EXPECT_EQ(run.LabelTable.insert("lt_a", 6, false), 0);
  EXPECT_EQ(run.LabelTable.insert("lt_a", 7, true), 0);
  EXPECT_EQ(Value("lt_a"), 5);
}

// The flag of the stored entry decides, not that of the new call: a redefinable entry accepts
// either kind, and after the insertion with false it refuses even a redefinable one.
TEST_F(Labels, RedefinableEntryTakesNewValueAndFlag) {
  EXPECT_EQ(run.LabelTable.insert("lt_r", 1, true), 1);
  EXPECT_EQ(run.LabelTable.insert("lt_r", 2, true), 1);
  EXPECT_EQ(Value("lt_r"), 2);
  EXPECT_EQ(run.LabelTable.insert("lt_r", 3, false), 1);  // taken over as an ordinary label
  EXPECT_EQ(Value("lt_r"), 3);
  EXPECT_EQ(run.LabelTable.insert("lt_r", 4, true), 0);
  EXPECT_EQ(Value("lt_r"), 3);
}

TEST_F(Labels, UpdateChangesAnyEntryAndIgnoresAbsentNames) {
  run.LabelTable.insert("lt_u", 1, false);
  EXPECT_EQ(run.LabelTable.update("lt_u", 9), 1);
  EXPECT_EQ(Value("lt_u"), 9);
  // The result is 1 for an absent name too, so it does not tell whether anything changed. Only the
  // lookup below shows that no entry was made.
  EXPECT_EQ(run.LabelTable.update("lt_u_absent", 9), 1);
  EXPECT_EQ(Value("lt_u_absent"), -1);
}

TEST_F(Labels, LookupIsExactAndCaseSensitive) {
  run.LabelTable.insert("LtLoop", 1, false);
  run.LabelTable.insert("ltloop", 2, false);
  uint32_t v = 5;
  run.IsLabelNotFound = 0;
  EXPECT_EQ(run.LabelTable.zoek("LtLoop", v), 1);
  EXPECT_EQ(v, 1u);
  EXPECT_EQ(run.LabelTable.zoek("ltloop", v), 1);
  EXPECT_EQ(v, 2u);
  // Hits leave the flag alone; the miss that follows sets it and also overwrites v with 0.
  EXPECT_EQ(run.IsLabelNotFound, 0);
  EXPECT_EQ(run.LabelTable.zoek("LTLOOP", v), 0);
  EXPECT_EQ(v, 0u);
  EXPECT_EQ(run.IsLabelNotFound, 1);
}

// The expected values fit a shift of four bits per character: "ab" gives 97 * 16 + 98 = 1650. From
// seven characters on, the top four bits are folded back into the low byte, and the result is cut
// to 15 bits.
TEST_F(Labels, Hash) {
  const std::pair<const char *, int> cases[] = {
      {"", 0}, {"a", 97}, {"ab", 1650}, {"abcdefgh", 15016}, {"io.init", 1396}, {"averylonglabelname_x", 18440},
  };
  for (const auto &c : cases) EXPECT_EQ(run.LabelTable.hash(c.first), c.second) << c.first;
}

TEST_F(Labels, FullNamesOfDefinitions) {
  // The worked examples, in order: each row sets the module and the macro
  // expansion, then defines a label.
  struct Row {
    const char *text;
    const char *module;
    const char *macro;
    const char *full;
    const char *vorlab;
  };
  // The rows depend on each other through run.vorlabp, so moving one changes the names after it.
  // "@vec" outside a macro drops the module and gives "vec", yet ".y" after it becomes "io.vec.y":
  // the module part comes from the current module, not from the way the global label was defined.
  // Macro-local names such as "3>again" leave run.vorlabp alone.
  const Row rows[] = {
      {".early", nullptr, nullptr, "_.early", "_"},
      {"start", nullptr, nullptr, "start", "start"},
      {".loop", nullptr, nullptr, "start.loop", "start"},
      {"init", "io", nullptr, "io.init", "init"},
      {".wait", "io", nullptr, "io.init.wait", "init"},
      {"@vec", "io", nullptr, "vec", "vec"},
      {".y", "io", nullptr, "io.vec.y", "vec"},
      {".again", "io", "3", "3>again", "vec"},
      {"init", "io", "3", "io.init", "init"},
      {"@.again", "io", "3", "io.init.again", "init"},
      {"done", "io", "3", "io.done", "done"},
      {"@@top", "io", "3", "top", "top"},
      {"@vec", "io", "3", "io.vec", "vec"},  // "@" only escapes the macro rule
      {".x", "io", "5.3", "5.3>x", "vec"},
      {"a.b", nullptr, nullptr, "a.b", "a.b"},
      {".c", nullptr, nullptr, "a.b.c", "a.b"},
  };
  ResetAssembler(1);
  for (const Row &r : rows) {
    run.ModuleName = const_cast<char *>(r.module);
    run.macrolabp = const_cast<char *>(r.macro);
    StartCapture();
    char *full = AddNewLabel(r.text);
    // "io.init" comes up in two rows without a message, so building a name does not report a
    // duplicate.
    EXPECT_EQ(EndCapture(), "") << r.text;
    ASSERT_NE(full, nullptr) << r.text;
    EXPECT_STREQ(full, r.full) << r.text;
    EXPECT_STREQ(run.vorlabp, r.vorlab) << r.text;
    // The caller owns the returned name and must release it with delete[].
    delete[] full;
  }
}

TEST_F(Labels, LocalLabelBeforeAnyGlobalLabelInAModule) {
  run.ModuleName = const_cast<char *>("io");
  char *full = AddNewLabel(".early");
  ASSERT_NE(full, nullptr);
  EXPECT_STREQ(full, "io._.early");
  delete[] full;
}

TEST_F(Labels, InvalidDefinitionsDefineNothing) {
  struct Case {
    const char *text;
    const char *macro;
  };
  // "@.x" and "@@x" fail here because no macro is being expanded; within one, the same forms are
  // valid. "@@@x" gets a macro to show that a third "@" is refused even there.
  const Case cases[] = {
      {"@.x", nullptr}, {"@@x", nullptr}, {"1x", nullptr}, {"a-b", nullptr}, {"", nullptr},
      {".", nullptr},   {".9", nullptr},  {"@", nullptr},  {"@@@x", "3"},    {"a$", nullptr},
  };
  ResetAssembler(2);
  for (const Case &c : cases) {
    run.macrolabp = const_cast<char *>(c.macro);
    run.vorlabp = const_cast<char *>("before");
    ClearSuppression();
    StartCapture();
    EXPECT_EQ(AddNewLabel(c.text), nullptr) << c.text;
    // Only the start of the message is compared, since rfind with position 0 matches nowhere else.
    EXPECT_EQ(EndCapture().rfind("**Error** t.asm (1): Invalid labelname", 0), 0u) << c.text;
    EXPECT_STREQ(run.vorlabp, "before") << c.text;
  }
}

TEST_F(Labels, NamesAreCutAt64Characters) {
  const std::string n64(64, 'q');
  const std::string n65 = n64 + "r";
  ResetAssembler(1);
  StartCapture();
  char *full = AddNewLabel(n64.c_str());
  EXPECT_EQ(EndCapture(), "");
  EXPECT_EQ(std::string(full), n64);
  delete[] full;

  StartCapture();
  full = AddNewLabel(n65.c_str());
  // The message shows the name uncut, while the result and run.vorlabp hold 64 characters. The
  // digit in front tells the place: 1 for definitions, 2 for macro-local references and 3 for
  // plain ones.
  EXPECT_EQ(EndCapture(), ErrorLine("1Label too long: " + n65));
  EXPECT_EQ(std::string(full), n64);
  EXPECT_EQ(std::string(run.vorlabp), n64);
  delete[] full;

  ResetAssembler(2);  // level 1: pass 1 only
  StartCapture();
  full = AddNewLabel(n65.c_str());
  EXPECT_EQ(EndCapture(), "");
  EXPECT_EQ(std::string(full), n64);
  delete[] full;
}

class References : public Labels {
 protected:
  void SetUp() override {
    Labels::SetUp();
    run.LabelTable.insert("rio.init", 1, false);
    run.LabelTable.insert("rstart", 2, false);
    run.LabelTable.insert("rio.init.wait", 3, false);
    run.LabelTable.insert("rio.rdup", 4, false);
    run.LabelTable.insert("rdup", 5, false);
    run.LabelTable.insert("init.rlx", 6, false);
    run.LabelTable.insert("5.3>rmx", 10, false);
    run.LabelTable.insert("3>rmx", 11, false);
    run.LabelTable.insert("3>rmy", 12, false);
    run.LabelTable.insert("rvl.rmz", 13, false);
    run.LabelTable.insert("rvl.rmx", 14, false);
    run.LabelTable.insert("rmx", 15, false);
    run.LabelTable.insert("rio.rmy", 16, false);
    // Exactly 64 characters, the form that a longer reference is cut to.
    run.LabelTable.insert(std::string(64, 'r').c_str(), 17, false);
  }
};

struct RefCase {
  const char *text;
  const char *module;
  const char *vorlab;
  // Expansion numbers, innermost first, joined by dots. With "5.3", ".rmx" is found as "5.3>rmx";
  // ".rmy" is found one level out as "3>rmy"; ".rmz" has no macro entry and falls back to the
  // global label, "rvl.rmz".
  const char *macro;
  uint32_t value;     // 0 when not found
  const char *missed;  // full name reported in pass 2, or null when found
};

// A plain name is tried with the module first, then as written: "rdup" in rio gives 4, "rstart"
// gives 2. When both fail, the module form is the one reported, as "rio.nothere" shows. A leading
// "@" outside a macro goes straight to the bare name, so "@rdup" gives 5.
const RefCase kRefs[] = {
    // from inside module rio
    {"init", "rio", "init", nullptr, 1, nullptr},
    {"rstart", "rio", "init", nullptr, 2, nullptr},
    {"@rstart", "rio", "init", nullptr, 2, nullptr},
    {"rdup", "rio", "init", nullptr, 4, nullptr},
    {"@rdup", "rio", "init", nullptr, 5, nullptr},
    {"rio.init.wait", "rio", "init", nullptr, 3, nullptr},
    {".wait", "rio", "init", nullptr, 3, nullptr},
    {".rlx", "rio", "init", nullptr, 0, "rio.init.rlx"},  // never without the module part
    {"nothere", "rio", "init", nullptr, 0, "rio.nothere"},
    {"@nothere", "rio", "init", nullptr, 0, "nothere"},
    {".nothere", "rio", "init", nullptr, 0, "rio.init.nothere"},
    // outside any module
    {"rio.init", nullptr, "x", nullptr, 1, nullptr},
    {".rlx", nullptr, "init", nullptr, 6, nullptr},
    {"init", nullptr, "x", nullptr, 0, "init"},
    // macro expansion 5 inside expansion 3
    {".rmx", nullptr, "rvl", "5.3", 10, nullptr},
    {".rmy", nullptr, "rvl", "5.3", 12, nullptr},
    {".rmz", nullptr, "rvl", "5.3", 13, nullptr},
    {".rmy", nullptr, "rvl", "5", 0, "rvl.rmy"},
    {"@.rmx", nullptr, "rvl", "5.3", 14, nullptr},
    {"@rmx", nullptr, "rvl", "5.3", 15, nullptr},
    {"@@rmx", nullptr, "rvl", "5.3", 15, nullptr},
    {"@rmy", "rio", "rvl", "3", 16, nullptr},  // "@" in a macro: the plain form
    {"@@rmy", "rio", "rvl", "3", 0, "rmy"},
    {".none", "rio", "rvl", "5.3", 0, "rio.rvl.none"},
};

TEST_F(References, FullNamesOfReferencesInPass2) {
  for (const RefCase &c : kRefs) {
    run.ModuleName = const_cast<char *>(c.module);
    run.vorlabp = const_cast<char *>(c.vorlab);
    run.macrolabp = const_cast<char *>(c.macro);
    run.IsLabelNotFound = 0;
    uint32_t v;
    std::string rest, out;
    // The result is 1 for misses too; 0 is kept for invalid names. The added "+1" shows that
    // reading stops at the end of the name and that the operator is left in place.
    EXPECT_EQ(Ref((std::string(c.text) + "+1").c_str(), v, rest, out), 1) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
    EXPECT_EQ(rest, "+1") << c.text;
    EXPECT_EQ(run.IsLabelNotFound, c.missed ? 1 : 0) << c.text;
    EXPECT_EQ(out, c.missed ? ErrorLine(std::string("Label not found: ") + c.missed) : "") << c.text;
    if (c.missed) {
      EXPECT_STREQ(run.temp, c.missed) << c.text;
    }
  }
}

TEST_F(References, MissesInPass1AreSilentZeros) {
  // The entries made in SetUp must survive this reset, or the rows that expect a hit would give 0.
  ResetAssembler(1);
  for (const RefCase &c : kRefs) {
    run.ModuleName = const_cast<char *>(c.module);
    run.vorlabp = const_cast<char *>(c.vorlab);
    run.macrolabp = const_cast<char *>(c.macro);
    run.IsLabelNotFound = 0;
    uint32_t v;
    std::string rest, out;
    EXPECT_EQ(Ref(c.text, v, rest, out), 1) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
    EXPECT_EQ(out, "") << c.text;
    EXPECT_EQ(run.IsLabelNotFound, c.missed ? 1 : 0) << c.text;
  }
}

// A miss in the table sets the flag, so a reference found on its second attempt has to put the old
// state back. A leftover 1 would make the label field report a forward reference for a label that
// is defined.
TEST_F(References, AHitLeavesTheNotFoundFlagAsItWas) {
  run.ModuleName = const_cast<char *>("rio");
  uint32_t v;
  std::string rest, out;
  run.IsLabelNotFound = 1;
  EXPECT_EQ(Ref("rstart", v, rest, out), 1);
  EXPECT_EQ(run.IsLabelNotFound, 1);
  run.IsLabelNotFound = 0;
  EXPECT_EQ(Ref("rstart", v, rest, out), 1);  // first attempt rio.rstart misses
  EXPECT_EQ(run.IsLabelNotFound, 0);
}

TEST_F(References, InvalidReferences) {
  for (const char *text : {"@5", ".9", "@@x", "@.x", "..x"}) {
    uint32_t v;
    std::string rest, out;
    EXPECT_EQ(Ref(text, v, rest, out), 0) << text;
    EXPECT_EQ(out.rfind("**Error** t.asm (1): Invalid labelname", 0), 0u) << text;
  }
}

TEST_F(References, LongReferencesAreCutAt64Characters) {
  const std::string n65 = std::string(64, 'r') + "s";
  uint32_t v;
  std::string rest, out;
  EXPECT_EQ(Ref((n65 + ",1").c_str(), v, rest, out), 1);
  EXPECT_EQ(v, 17u);
  // All 65 characters are consumed although only 64 are looked up; otherwise the "s" would be left
  // over as text after the name.
  EXPECT_EQ(rest, ",1");
  EXPECT_EQ(out, ErrorLine("3Label too long: " + n65));

  // The limit covers the name without its expansion number: this entry is 66 characters long and
  // is still found.
  run.LabelTable.insert(("7>" + std::string(64, 'r')).c_str(), 18, false);
  run.macrolabp = const_cast<char *>("7");
  EXPECT_EQ(Ref(("." + n65).c_str(), v, rest, out), 1);
  EXPECT_EQ(v, 18u);
  EXPECT_EQ(out, ErrorLine("2Label too long: " + n65));
}

TEST_F(Labels, TableHolds21844Labels) {
  // A table of its own, so that filling it leaves run.LabelTable alone.
  auto table = std::make_unique<CLabelTable>();
  char name[16];
  for (int i = 0; i < 21844; ++i) {
    snprintf(name, sizeof name, "f%d", i);
    // Only "f0" is redefinable. Its second insertion below would need no new slot, which shows
    // that the capacity is tested before the name is looked up.
    ASSERT_EQ(table->insert(name, (uint32_t)i, i == 0), 1) << name;
  }
  uint32_t v;
  EXPECT_EQ(table->zoek("f21843", v), 1);
  EXPECT_EQ(v, 21843u);
  EXPECT_FATAL(table->insert("another", 1, false), "^\\*\\*Error\\*\\* t\\.asm \\(1\\): Label Table full\n$");
  EXPECT_FATAL(table->insert("f0", 1, true), "Label Table full");  // even a redefinable one
}

}  // namespace

// Names that share a prefix, of every length around the word and head
// sizes of the compare: each finds itself, none its neighbours, and the
// lookup reads no byte past the name's NUL (each probe is a heap copy of
// exactly its size, which the sanitizer build watches).
TEST_F(Labels, NamesSharingAPrefixAtWordBoundaries) {
  const std::string prefix = "wordBoundaryLabel_0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLM";
  ASSERT_GE(prefix.size(), 65u);
  const size_t lengths[] = {1, 6, 7, 8, 9, 15, 16, 17, 23, 24, 25, 63, 64};
  // The value carries the length, for example 1008 for 8 characters, so a hit on a neighbour shows
  // up as a wrong number.
  for (size_t n : lengths) run.LabelTable.insert(prefix.substr(0, n).c_str(), (uint32_t)(1000 + n), false);
  for (size_t n : lengths) {
    std::unique_ptr<char[]> probe(new char[n + 1]);
    memcpy(probe.get(), prefix.data(), n);
    probe[n] = 0;
    uint32_t v = 0;
    EXPECT_EQ(run.LabelTable.zoek(probe.get(), v), 1) << n;
    EXPECT_EQ(v, 1000 + n) << n;
    probe[n - 1] = '!';  // same length, last character differs
    EXPECT_EQ(run.LabelTable.zoek(probe.get(), v), 0) << n;
  }
  // Length 65 shares all 64 characters of the longest entry and must still miss, so the table
  // itself does not cut names; that happens before the lookup.
  for (size_t n : {2, 5, 10, 14, 18, 62, 65}) {  // lengths between those defined
    const std::string name = prefix.substr(0, n);
    uint32_t v = 0;
    EXPECT_EQ(run.LabelTable.zoek(name.c_str(), v), 0) << n;
  }
}
