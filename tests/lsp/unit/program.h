// A small program of two files and the records an assembly of it gives,
// built by hand: the columns are found in the text, so that the records
// say what the engine says of this text.
#ifndef KORVAN_LSP_TEST_PROGRAM_H
#define KORVAN_LSP_TEST_PROGRAM_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine.h"
#include "lsp/documents.h"
#include "lsp/index.h"

namespace lsp_test {

// Two listings, held as vectors of lines, supply both the text that OpenProgram() opens and the
// places inside the scripted korvan::Result. At() searches a listing for a word to get its
// columns, Sym() wraps such places into a symbol, and ProgramResult() gathers symbols, line
// records and one diagnostic. Line numbers are written by hand while columns are searched for, so
// a line inserted into a listing shifts the numbers that the calls of At() must pass.
inline const char *kMain = "/w/main.asm";
inline const char *kGfx = "/w/gfx.asm";

inline const std::vector<std::string> &MainLines() {
  static const std::vector<std::string> lines = {
      "        INCLUDE \"gfx.asm\"",  // 1
      "SIZE    EQU 40",              // 2
      "        DEFINE COLOR 7",      // 3
      "        STRUCT point",        // 4
      "x       byte",                // 5
      "y       byte",                // 6
      "        ENDS",                // 7
      "        MACRO fill dst, n",   // 8
      "        ld hl,dst",           // 9
      "        ENDM",                // 10
      "start   ld a,COLOR",          // 11
      ".loop   call gfx.clear",      // 12
      "        djnz .loop",          // 13
      "        fill start, 3",       // 14
      "        ld a,(ix+point.y)",   // 15
      "        ld b,SIZE ; count",   // 16
  };
  return lines;
}

inline const std::vector<std::string> &GfxLines() {
  static const std::vector<std::string> lines = {
      "        MODULE gfx",  // 1
      "clear   xor a",       // 2
      "        jp nothere",  // 3
      "        ENDMODULE",   // 4
  };
  return lines;
}

inline std::string Join(const std::vector<std::string> &lines) {
  // The last line gets its newline too, so the text has as many newlines as the vector has lines.
  std::string s;
  for (const auto &l : lines) s += l + "\n";
  return s;
}

// The place of the `nth` occurrence of `word` on a line (from 1) of a file.
inline korvan::Place At(const std::string &path, uint32_t line, const std::string &word, int nth = 0) {
  // The comparison is by content, and a path other than kMain falls through to the listing of
  // gfx.asm.
  const auto &lines = path == kMain ? MainLines() : GfxLines();
  const std::string &text = lines.at(line - 1);
  size_t at = text.find(word);
  for (int i = 0; i < nth; ++i) at = text.find(word, at + 1);
  EXPECT_NE(at, std::string::npos) << word << " on line " << line;
  return {path, line, static_cast<uint32_t>(at), static_cast<uint32_t>(at + word.size())};
}

inline korvan::Symbol Sym(korvan::SymbolKind kind, const std::string &name, korvan::Place def,
                          std::vector<korvan::Place> refs = {}, int value = -1) {
  korvan::Symbol s;
  s.kind = kind;
  s.name = name;
  s.definition = def;
  s.references = refs;
  // A negative value means the symbol has none; 0 is a real value, as the offset of point.x shows.
  s.hasValue = value >= 0;
  s.value = value >= 0 ? static_cast<uint32_t>(value) : 0;
  return s;
}

inline korvan::Result ProgramResult() {
  using K = korvan::SymbolKind;
  korvan::Result r;
  r.filesRead = {{kMain, {}, false}, {kGfx, {}, false}, {"/w/font.bin", {}, true}};
  auto &s = r.symbols.symbols;
  // An include has no definition: its name is the full path, and its reference covers the file
  // name without the quotes.
  s.push_back(Sym(K::kInclude, kGfx, {}, {At(kMain, 1, "gfx.asm")}));
  s.push_back(Sym(K::kLabel, "SIZE", At(kMain, 2, "SIZE"), {At(kMain, 16, "SIZE")}, 40));
  s.push_back(Sym(K::kDefine, "COLOR", At(kMain, 3, "COLOR"), {At(kMain, 11, "COLOR")}));
  // The value is the size: two byte members at offsets 0 and 1 make 2.
  s.push_back(Sym(K::kStructure, "point", At(kMain, 4, "point"), {}, 2));
  s.push_back(Sym(K::kMember, "point.x", At(kMain, 5, "x"), {}, 0));
  s.push_back(Sym(K::kMember, "point.y", At(kMain, 6, "y"), {At(kMain, 15, "point.y")}, 1));
  s.push_back(Sym(K::kMacro, "fill", At(kMain, 8, "fill"), {At(kMain, 14, "fill")}));
  s.push_back(Sym(K::kLabel, "start", At(kMain, 11, "start"), {At(kMain, 14, "start")}, 0x8000));
  s.push_back(Sym(K::kLocal, "start.loop", At(kMain, 12, ".loop"), {}, 0x8002));
  // The engine records the use of a local as a label of its own, without
  // a definition.
  s.push_back(Sym(K::kLabel, "start.loop", {}, {At(kMain, 13, ".loop")}, 0x8002));
  s.push_back(Sym(K::kModule, "gfx", At(kGfx, 1, "gfx")));
  s.push_back(Sym(K::kLabel, "gfx.clear", At(kGfx, 2, "clear"), {At(kMain, 12, "gfx.clear")}, 0x8010));
  r.symbols.files = {kMain};
  korvan::LineRecord ld{0, 11, 0x8000, {0x3E, 0x07}, 7, -1};
  // The branch byte 0xFB is -5, counted from the end of the instruction at 0x8007, and so leads to
  // 0x8002, the address of start.loop. The times are 13 when it jumps and 8 when it does not.
  korvan::LineRecord djnz{0, 13, 0x8005, {0x10, 0xFB}, 13, 8};
  r.symbols.lines = {ld, djnz};
  korvan::Diagnostic d;
  d.message = "Label not found";
  d.context = "gfx.nothere";
  d.hasContext = true;
  d.file = "gfx.asm";
  // The place carries the full path, unlike d.file, which holds the name as the source wrote it.
  d.at = At(kGfx, 3, "nothere");
  d.notes.push_back({"included from main.asm:1", {kGfx, 3, 0, 0}, {kMain, 1, 0, 0}});
  r.diagnostics.push_back(d);
  r.errors = 1;
  r.status = 1;
  return r;
}

// The documents of the program, open in the editor.
inline void OpenProgram(lsp::Documents &docs) {
  docs.Open(kMain, Join(MainLines()), 1);
  docs.Open(kGfx, Join(GfxLines()), 1);
}

}  // namespace lsp_test

#endif
