// The engine through its public interface: sources from memory, the
// diagnostic records and the symbol index.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine.h"

namespace {

// Assembles the overlay's main.asm with the index on, writing nothing.
class Library : public ::testing::Test {
 protected:
  korvan::Result Assemble(const std::string &main) {
    // The source exists only in the overlay. A test may call this more than once; the new text
    // then takes the place of the old one, while files given through Add stay.
    files_.Set("idx/main.asm", main);
    korvan::Options o;
    o.source = "idx/main.asm";
    o.echo = false;
    o.symbolIndex = true;
    o.writeListing = false;  // the index holds the bytes of each line all the same
    // The sink is only lent to the engine, so it has to live until Assemble returns.
    const std::unique_ptr<korvan::OutputSink> none = korvan::MakeNullSink();
    return korvan::Assemble(o, &files_, none.get());
  }
  // Has to be called before Assemble, with the path as the engine resolves it: an include of
  // "part.inc" from idx/main.asm is looked up as idx/part.inc.
  void Add(const std::string &path, const std::string &text) { files_.Set(path, text); }

  // Returns the first match or null. The pointer leads into r, so the Result must be kept in a
  // variable for as long as the symbol is used.
  static const korvan::Symbol *Find(const korvan::Result &r, korvan::SymbolKind kind, const std::string &name) {
    for (const korvan::Symbol &s : r.symbols.symbols)
      if (s.kind == kind && s.name == name) return &s;
    return nullptr;
  }

 private:
  korvan::OverlayProvider files_;
};

// "line:begin-end" of a place, for compact expectations.
std::string At(const korvan::Place &p) {
  // The path is put in front. Columns count from 0 and the end is one past the last character, so
  // start at the head of a line is 0-5; 0-0 stands for a line without columns.
  return p.path + ":" + std::to_string(p.line) + ":" + std::to_string(p.begin) + "-" + std::to_string(p.end);
}

// Keeps the order of the index, so the expectations check the order of the uses as well as their
// places.
std::vector<std::string> Uses(const korvan::Symbol &s) {
  std::vector<std::string> all;
  for (const korvan::Place &p : s.references) all.push_back(At(p));
  return all;
}

// The numbers at the right are the source lines that the table of the next test refers to. A line
// put in between shifts the expectations for all that follow, and a changed blank shifts the
// columns.
const char kProgram[] =
    " org 8000h\n"                       // 1
    "COUNT equ 3\n"                      // 2
    " define WIDTH 32\n"                 // 3
    "start ld b,COUNT\n"                 // 4
    ".loop djnz .loop\n"                 // 5
    " ld a,WIDTH\n"                      // 6
    " jp start\n"                        // 7
    " macro m v\n"                       // 8
    ".lab ld a,v\n"                      // 9
    " endm\n"                            // 10
    " m 7\n"                             // 11
    " module gfx\n"                      // 12
    "clear ret\n"                        // 13
    " endmodule\n"                       // 14
    " call gfx.clear\n"                  // 15
    " struct point\n"                    // 16
    "x byte\n"                           // 17
    "y byte\n"                           // 18
    " ends\n"                            // 19
    "p point\n"                          // 20
    " ld a,(ix+point.y)\n"               // 21
    "1 nop\n"                            // 22
    " jr 1b\n"                           // 23
    " include \"part.inc\"\n";           // 24

TEST_F(Library, DefinitionsAndUsesWithTheirColumns) {
  Add("idx/part.inc", "inpart nop\n jp start\n");
  const korvan::Result r = Assemble(kProgram);
  ASSERT_EQ(r.status, 0);
  // The message after << is evaluated only when the check fails, so diagnostics[0] is not touched
  // while the list is empty.
  ASSERT_TRUE(r.diagnostics.empty()) << r.diagnostics[0].message << ": " << r.diagnostics[0].context;
  struct Expected {
    korvan::SymbolKind kind;
    const char *name;
    const char *definition;
    std::vector<std::string> uses;
  };
  const Expected table[] = {
      {korvan::SymbolKind::kLabel, "COUNT", "idx/main.asm:2:0-5", {"idx/main.asm:4:11-16"}},
      {korvan::SymbolKind::kLabel, "start", "idx/main.asm:4:0-5", {"idx/main.asm:7:4-9", "idx/part.inc:2:4-9"}},
      {korvan::SymbolKind::kLocal, "start.loop", "idx/main.asm:5:0-5", {"idx/main.asm:5:11-16"}},
      {korvan::SymbolKind::kDefine, "WIDTH", "idx/main.asm:3:8-13", {"idx/main.asm:6:6-11"}},
      {korvan::SymbolKind::kMacro, "m", "idx/main.asm:8:7-8", {"idx/main.asm:11:1-2"}},
      {korvan::SymbolKind::kModule, "gfx", "idx/main.asm:12:8-11", {}},
      {korvan::SymbolKind::kLabel, "gfx.clear", "idx/main.asm:13:0-5", {"idx/main.asm:15:6-15"}},
      {korvan::SymbolKind::kStructure, "point", "idx/main.asm:16:8-13", {"idx/main.asm:20:2-7"}},
      {korvan::SymbolKind::kMember, "point.y", "idx/main.asm:18:0-1", {"idx/main.asm:21:10-17"}},
      {korvan::SymbolKind::kInclude, "idx/part.inc", "idx/part.inc:1:0-0", {"idx/main.asm:24:10-18"}},
  };
  for (const Expected &e : table) {
    // Checks both directions: a label must be found as one, and a define, macro, member or other
    // kind must not have a second symbol of kind label under the same name.
    EXPECT_EQ(Find(r, korvan::SymbolKind::kLabel, e.name) != nullptr, e.kind == korvan::SymbolKind::kLabel)
        << e.name << ": the uses join the symbol of the definition";
    const korvan::Symbol *s = Find(r, e.kind, e.name);
    ASSERT_NE(s, nullptr) << e.name;
    EXPECT_EQ(At(s->definition), e.definition) << e.name;
    EXPECT_EQ(Uses(*s), e.uses) << e.name;
  }
  const korvan::Symbol *start = Find(r, korvan::SymbolKind::kLabel, "start");
  EXPECT_TRUE(start->hasValue);
  // The ORG sets 8000h, and the EQU and DEFINE lines before start emit nothing.
  EXPECT_EQ(start->value, 0x8000u);
  EXPECT_EQ(Find(r, korvan::SymbolKind::kLabel, "COUNT")->value, 3u);
  // Two members of one byte each.
  EXPECT_EQ(Find(r, korvan::SymbolKind::kStructure, "point")->value, 2u);  // its size
}

// A name that a define's text brings stands where the define was used; the
// names after it keep their own columns.
TEST_F(Library, ColumnsOnLinesChangedByDefines) {
  const korvan::Result r = Assemble(
      " define TARGET start\n"       // 1
      " define LONGERNAME x\n"       // 2
      "start nop\n"                  // 3
      "x nop\n"                      // 4
      " dw TARGET,start\n"           // 5
      " dw LONGERNAME+start,x\n");   // 6
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(Uses(*Find(r, korvan::SymbolKind::kLabel, "start")),
            (std::vector<std::string>{"idx/main.asm:5:4-10", "idx/main.asm:5:11-16", "idx/main.asm:6:15-20"}));
  EXPECT_EQ(Uses(*Find(r, korvan::SymbolKind::kLabel, "x")),
            (std::vector<std::string>{"idx/main.asm:6:4-14", "idx/main.asm:6:21-22"}));
  // The same columns serve two symbols: the define that is written there and the label that its
  // text brings in.
  EXPECT_EQ(Uses(*Find(r, korvan::SymbolKind::kDefine, "TARGET")), (std::vector<std::string>{"idx/main.asm:5:4-10"}));
}

TEST_F(Library, TemporaryLabelsFindTheirOwnDefinition) {
  const korvan::Result r = Assemble("1 nop\n jr 1f\n1 nop\n jr 1b\n");
  ASSERT_EQ(r.status, 0);
  // Both definitions are written as 1, so they are collected by kind and told apart by their order
  // in the index.
  std::vector<const korvan::Symbol *> temps;
  for (const korvan::Symbol &s : r.symbols.symbols)
    if (s.kind == korvan::SymbolKind::kTemporary) temps.push_back(&s);
  // Has to stop the test on a wrong count, as the next lines index the list.
  ASSERT_EQ(temps.size(), 2u);
  EXPECT_EQ(At(temps[0]->definition), "idx/main.asm:1:0-1");
  EXPECT_EQ(At(temps[1]->definition), "idx/main.asm:3:0-1");
  // 1f on line 2 goes forward to line 3, 1b on line 4 back to line 3
  EXPECT_TRUE(temps[0]->references.empty());
  EXPECT_EQ(Uses(*temps[1]), (std::vector<std::string>{"idx/main.asm:2:4-6", "idx/main.asm:4:4-6"}));
}

TEST_F(Library, EachLineItsAddressBytesAndCycles) {
  const korvan::Result r = Assemble(" org 4000h\n ld a,1\n djnz $\n db 1,2,3\n");
  ASSERT_EQ(r.status, 0);
  struct Expected {
    uint32_t line, address;
    std::vector<uint8_t> bytes;
    int taken, nottaken;
  };
  // Addresses follow from the bytes before them: 4000h plus two bytes is 4002h, plus two more
  // 4004h. The offset of DJNZ counts from the next instruction, so a jump to itself is 4002h -
  // 4004h = -2, stored as FE. The two cycle counts differ only where a condition decides, and -1
  // marks a line of data, which has no timing.
  const Expected table[] = {
      {2, 0x4000, {0x3E, 0x01}, 7, 7},
      {3, 0x4002, {0x10, 0xFE}, 13, 8},
      {4, 0x4004, {1, 2, 3}, -1, -1},
  };
  for (const Expected &e : table) {
    const korvan::LineRecord *found = nullptr;
    // Runs through to the end, so if a line had several records the last one would be compared.
    for (const korvan::LineRecord &l : r.symbols.lines)
      if (l.line == e.line) found = &l;
    ASSERT_NE(found, nullptr) << e.line;
    EXPECT_EQ(found->address, e.address) << e.line;
    EXPECT_EQ(found->bytes, e.bytes) << e.line;
    EXPECT_EQ(found->cyclesTaken, e.taken) << e.line;
    EXPECT_EQ(found->cyclesNotTaken, e.nottaken) << e.line;
  }
}

TEST_F(Library, MessagesAreRecordsWithColumnsAndNotes) {
  Add("idx/bad.inc", " jp nowhere\n");
  const korvan::Result r = Assemble(" nop\n include \"bad.inc\"\n ld a,300\n");
  EXPECT_EQ(r.status, 1);
  ASSERT_EQ(r.diagnostics.size(), 2u);
  const korvan::Diagnostic &missing = r.diagnostics[0];
  EXPECT_EQ(missing.message, "Label not found");
  EXPECT_EQ(missing.context, "nowhere");
  EXPECT_EQ(missing.file, "bad.inc");  // as the INCLUDE names it
  EXPECT_EQ(At(missing.at), "idx/bad.inc:1:4-11");
  // One note, for the one level of inclusion; the check must come before notes[0] is read.
  ASSERT_EQ(missing.notes.size(), 1u);
  EXPECT_EQ(missing.notes[0].text, "included from idx/main.asm:2");
  EXPECT_EQ(At(missing.notes[0].at), "idx/bad.inc:1:0-0");     // where the GNU format prints it
  EXPECT_EQ(At(missing.notes[0].from), "idx/main.asm:2:0-0");  // the INCLUDE line it names
  const korvan::Diagnostic &lost = r.diagnostics[1];
  EXPECT_EQ(lost.message, "Bytes lost");
  EXPECT_EQ(At(lost.at), "idx/main.asm:3:0-9");  // no operand text known: the whole line
}

// The index sees the bytes and T-states of each line also without a
// listing, and the names found through a module, a macro or a local label
// are kept whole (they live in buffers of their own).
TEST_F(Library, IndexWithoutListingAndQualifiedNames) {
  const korvan::Result r = Assemble(
      " module m\n"             // 1
      "first nop\n"             // 2
      ".loc jp first\n"         // 3
      " jp .loc\n"              // 4
      " endmodule\n"            // 5
      " macro twice x\n"        // 6
      " jp x\n"                 // 7
      " endm\n"                 // 8
      " twice m.first\n"        // 9
      "global nop\n"            // 10
      " module n\n"             // 11
      " jp global\n"            // 12
      " endmodule\n");          // 13
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(Uses(*Find(r, korvan::SymbolKind::kLabel, "global")), (std::vector<std::string>{"idx/main.asm:12:4-10"}));
  EXPECT_EQ(Uses(*Find(r, korvan::SymbolKind::kLabel, "m.first")),
            (std::vector<std::string>{"idx/main.asm:3:8-13", "idx/main.asm:7:4-5"}));
  // The full name is built from the module, the last main label and the local label.
  EXPECT_EQ(Uses(*Find(r, korvan::SymbolKind::kLocal, "m.first.loc")), (std::vector<std::string>{"idx/main.asm:4:4-8"}));
  bool jp = false;
  // There is no ORG, so first lies at address 0 and the jump is C3 followed by a zero address. An
  // unconditional JP takes 10 T-states.
  for (const korvan::LineRecord &l : r.symbols.lines)
    if (l.line == 3) jp = l.bytes == std::vector<uint8_t>{0xC3, 0x00, 0x00} && l.cyclesTaken == 10;
  EXPECT_TRUE(jp);
}

// Each record names the file its line was read from, each path once: an
// included file's lines, a macro body's lines at the file that defines it
// (expanded in another), and the including file again after the include.
TEST_F(Library, LineRecordsNameTheirFileEachPathOnce) {
  Add("idx/mac.asm",
      " macro two\n"  // 1
      " nop\n"        // 2
      " nop\n"        // 3
      " endm\n");     // 4
  Add("idx/part.asm", " ld a,1\n");
  // The macro is defined in one file and expanded in another, and part.asm is included twice, so
  // its path comes up again after other files have been read.
  const korvan::Result r = Assemble(
      " include \"mac.asm\"\n"   // 1
      " include \"part.asm\"\n"  // 2
      " two\n"                   // 3
      " include \"part.asm\"\n"  // 4
      " ret\n");                 // 5
  ASSERT_EQ(r.status, 0);
  const auto &files = r.symbols.files;
  std::vector<std::string> seen;
  for (const korvan::LineRecord &l : r.symbols.lines) {
    // The record holds an index into files, not a path; the test must stop here if it is out of
    // range, before the index is used.
    ASSERT_LT(l.file, files.size());
    // Lines that emit nothing, such as the includes and the macro definition, are left out, so
    // only the order of the emitted bytes is compared.
    if (!l.bytes.empty()) seen.push_back(files[l.file] + ":" + std::to_string(l.line));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"idx/part.asm:1", "idx/mac.asm:2", "idx/mac.asm:3", "idx/part.asm:1",
                                            "idx/main.asm:5"}));
  std::vector<std::string> sorted = files;
  std::sort(sorted.begin(), sorted.end());
  // std::unique finds only neighbouring duplicates, hence the sort. It returns the end of the
  // range exactly when nothing was removed.
  EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end()) << "a path stored twice";
}

TEST_F(Library, AFatalErrorEndsTheAssemblyNotTheProcess) {
  for (int round = 0; round < 3; ++round) {
    // The IF is never closed, so the end of the source is reached inside it. The call must still
    // return a Result, with the fatal message as the last one. Repeating it shows that an aborted
    // run leaves nothing behind that changes the next.
    const korvan::Result r = Assemble(" if 1\n nop\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.fatal);
    ASSERT_FALSE(r.diagnostics.empty());
    EXPECT_TRUE(r.diagnostics.back().fatal);
    EXPECT_EQ(r.diagnostics.back().message, "Unexpected end of file");
  }
  EXPECT_EQ(Assemble("start nop\n jp start\n").status, 0);  // and the next one starts afresh
}

// Writes nothing and has no scratch file to give, as on a full disk.
class NoScratchSink : public korvan::OutputSink {
 public:
  std::string Clash(const char *r, const char *n, const std::vector<korvan::InputFile> &i) override {
    return none_->Clash(r, n, i);
  }
  std::string OpenOutputAt(const char *p, const std::vector<korvan::InputFile> &i) override {
    return none_->OpenOutputAt(p, i);
  }
  bool SameOutput(const char *a, const char *b) override { return none_->SameOutput(a, b); }
  std::FILE *Open(const char *r, const char *n, bool k) override { return none_->Open(r, n, k); }
  bool Finish(std::FILE *f) override { return none_->Finish(f); }
  std::string CommitFinished(const std::vector<std::string> &r) override { return none_->CommitFinished(r); }
  void Discard(std::FILE *f) override { none_->Discard(f); }
  void DiscardAll() override { none_->DiscardAll(); }
  int DeleteImage(const char *p) override { return none_->DeleteImage(p); }
  bool PathExists(const char *p) override { return none_->PathExists(p); }
  // A null pointer is how this sink tells the engine that it has no scratch file.
  std::FILE *Scratch() override { return nullptr; }

 private:
  std::unique_ptr<korvan::OutputSink> none_ = korvan::MakeNullSink();
};

// A tape longer than the bytes kept in memory needs the scratch file: when
// there is none, the tape is a write error, not a short file.
TEST(MachineFiles, ATapeWithoutItsScratchFileIsAWriteError) {
  korvan::OverlayProvider files;
  // The ORG inside the loop goes back to address 0 each time, so the address stays within 64K
  // while the output grows to 20 * 65000 = 1300000 bytes.
  files.Set("long.asm", " org 0\n rept 20\n org 0\n ds 65000,1\n endr\n");
  files.Set("short.asm", " org 0\n ds 65000,1\n");
  korvan::Options o;
  o.echo = false;
  o.writeListing = false;
  o.tapFile = "long.tap";
  NoScratchSink sink;
  o.source = "short.asm";
  // The control run: same options and sink, but only 65000 bytes. It shows that the sink by itself
  // does not make a tape fail, so the error below comes from the length.
  EXPECT_EQ(korvan::Assemble(o, &files, &sink).status, 0) << "within the memory no scratch file is needed";
  o.source = "long.asm";
  const korvan::Result r = korvan::Assemble(o, &files, &sink);
  EXPECT_EQ(r.status, 1);
  ASSERT_FALSE(r.diagnostics.empty());
  EXPECT_EQ(r.diagnostics.back().message, "Write error (disk full?)");
  // The message names the tape asked for in the options, not the scratch file that could not be
  // had.
  EXPECT_EQ(r.diagnostics.back().context, "long.tap");
}

}  // namespace
