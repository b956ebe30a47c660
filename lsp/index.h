// One assembly's records, arranged for questions by file and position.
#ifndef KORVAN_LSP_INDEX_H
#define KORVAN_LSP_INDEX_H

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine.h"

namespace lsp {

// A symbol's name at a place in the text.
struct Occurrence {
  uint32_t line = 0;  // from 1, as the engine counts
  uint32_t begin = 0, end = 0;
  size_t symbol = 0;  // into Result::symbols.symbols
  bool definition = false;
};

class Normalizer;

class ProgramIndex {
 public:
  ProgramIndex() = default;
  // Takes the result; every path in it is made absolute and normal.
  ProgramIndex(std::string main, korvan::Result result);

  const std::string &main() const { return main_; }
  const korvan::Result &result() const { return result_; }
  const std::vector<korvan::Symbol> &symbols() const { return result_.symbols.symbols; }
  // Whether the assembly read `path` as a source (not by INCBIN).
  bool Reads(const std::string &path) const { return files_.count(path) > 0; }
  const std::set<std::string> &files() const { return files_; }

  // The symbols named at (line from 1, byte column) of `path`; a column
  // at the end of a name counts, so that a cursor just after it finds it.
  std::vector<size_t> SymbolsAt(const std::string &path, uint32_t line, uint32_t column) const;
  // Every occurrence in `path`, by line and column.
  const std::vector<Occurrence> &OccurrencesIn(const std::string &path) const;
  // Every occurrence of symbol `s`.
  std::vector<korvan::Place> PlacesOf(size_t s) const;
  // What the line produced (several records for a macro body line).
  std::vector<const korvan::LineRecord *> LinesAt(const std::string &path, uint32_t line) const;
  // Symbols of `kind` with exactly the full name `name`.
  std::vector<size_t> Named(const std::string &name) const;

 private:
  void IndexSymbols(Normalizer &normalize);
  void IndexLines(Normalizer &normalize);

  std::string main_;
  korvan::Result result_;
  std::set<std::string> files_;
  std::map<std::string, std::vector<Occurrence>> occurrences_;
  std::map<std::string, std::vector<std::pair<uint32_t, size_t>>> lines_;  // by path: (line, record), by line
  std::multimap<std::string, size_t> byName_;
};

// The name of a symbol as written at its definition: the last part of its
// full name ("loop" of "start.loop"; the whole of a name defined with dots).
std::string ShortName(const korvan::Symbol &s);
bool IsLabelKind(korvan::SymbolKind kind);

}  // namespace lsp

#endif
