// The symbol index of an assembly: where each name is defined and used,
// and what each source line produced. Filled in pass 2, when asked for;
// the hooks in the units cost one test of run.index when it is off.
#ifndef KORVAN_INDEX_H
#define KORVAN_INDEX_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine.h"

class IndexBuilder {
 public:
  void StartPass(int pass) { recording_ = pass == 2; }
  bool Recording() const { return recording_; }
  // A definition or use of `name` at the place of the `length` characters
  // at `text` (0: up to its NUL): a pointer into the statement being
  // parsed, or the text itself, found on the line; null for the whole line.
  void Define(korvan::SymbolKind kind, const char *name, const char *text, size_t length = 0);
  void Refer(korvan::SymbolKind kind, const char *name, const char *text, size_t length = 0);
  // The same at a place given whole (an included file's first line).
  void DefineAt(korvan::SymbolKind kind, const char *name, const korvan::Place &at);
  void ReferAt(korvan::SymbolKind kind, const char *name, const korvan::Place &at);
  // What the statement just listed produced.
  void Line(uint32_t address, const int32_t *bytes, int count, int taken, int nottaken);
  // The index, with the final values of the labels.
  korvan::SymbolIndex Take();

 private:
  korvan::Symbol &Entry(korvan::SymbolKind kind, const char *name);
  uint32_t FileOf(const char *path);
  void JoinUses();
  bool recording_ = false;
  // The line records' paths: each one is stored once; a line read from
  // the same file as the last is told by its path's address.
  std::unordered_map<std::string, uint32_t> fileByPath_;
  const char *lastPath_ = nullptr;
  uint32_t lastFile_ = 0;
  std::unordered_map<std::string, size_t> byKey_;  // kind and name
  std::string key_;
  korvan::SymbolIndex index_;
};

// The index's name of the temporary label `number` defined on global line
// `line` ("1:120"): each definition is a symbol of its own.
std::string TemporaryLabelKey(uint32_t number, uint32_t line);

// The place of `length` characters at `text` in the statement: the line it
// was read from and the columns of that text there (the whole line when
// they cannot be told).
korvan::Place StatementPlace(const char *text, size_t length);

#endif
