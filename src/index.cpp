// The symbol index.
#include "index.h"

#include <cstring>

#include "io.h"
#include "reader.h"
#include "run.h"

namespace {

// Whether the `n` characters at `at` in `line` stand as a whole word.
bool WholeWordAt(const char *line, size_t at, size_t n) {
  const bool starts = at == 0 || !islabchar(line[at - 1]);
  return starts && !islabchar(line[at + n]);
}

}  // namespace

std::string TemporaryLabelKey(uint32_t number, uint32_t line) {
  return std::to_string(number) + ":" + std::to_string(line);
}

korvan::Place StatementPlace(const char *text, size_t length) {
  const SourcePlace from = CurrentPlace();
  korvan::Place p;
  if (from.path) p.path = from.path;
  p.line = from.line;
  const char *const line = run.line;
  const size_t lineLength = strcspn(line, "\r\n");
  p.begin = 0;
  p.end = (uint32_t)lineLength;
  if (!text || !length) return p;
  // The statement is the line itself where nothing was substituted before
  // the text: the same offset. Otherwise the first whole-word occurrence.
  if (text >= run.sline && text < run.sline + sizeof(run.sline)) {
    const size_t at = (size_t)(text - run.sline);
    if (at + length <= lineLength && !memcmp(line + at, text, length)) {
      p.begin = (uint32_t)at;
      p.end = (uint32_t)(at + length);
      return p;
    }
  }
  const std::string word(text, length);
  for (const char *q = strstr(line, word.c_str()); q && (size_t)(q - line) < lineLength; q = strstr(q + 1, word.c_str())) {
    const size_t at = (size_t)(q - line);
    if (at + length > lineLength || !WholeWordAt(line, at, length)) continue;
    p.begin = (uint32_t)at;
    p.end = (uint32_t)(at + length);
    return p;
  }
  return p;
}

korvan::Symbol &IndexBuilder::Entry(korvan::SymbolKind kind, const char *name) {
  std::string key(1, (char)kind);
  key += name;
  const auto found = byKey_.find(key);
  if (found != byKey_.end()) return index_.symbols[found->second];
  byKey_.emplace(std::move(key), index_.symbols.size());
  index_.symbols.emplace_back();
  korvan::Symbol &s = index_.symbols.back();
  s.kind = kind;
  s.name = name;
  return s;
}

void IndexBuilder::Define(korvan::SymbolKind kind, const char *name, const char *text, size_t length) {
  if (!recording_) return;
  DefineAt(kind, name, StatementPlace(text, length ? length : (text ? strlen(name) : 0)));
}

void IndexBuilder::DefineAt(korvan::SymbolKind kind, const char *name, const korvan::Place &at) {
  if (!recording_) return;
  korvan::Symbol &s = Entry(kind, name);
  // A name defined again (a MODULE reopened, an assignment) is defined
  // where it first was; the others are uses.
  if (s.definition.line == 0 && s.definition.path.empty())
    s.definition = at;
  else
    s.references.push_back(at);
}

void IndexBuilder::Refer(korvan::SymbolKind kind, const char *name, const char *text, size_t length) {
  if (!recording_) return;
  Entry(kind, name).references.push_back(StatementPlace(text, length ? length : (text ? strlen(name) : 0)));
}

void IndexBuilder::ReferAt(korvan::SymbolKind kind, const char *name, const korvan::Place &at) {
  if (!recording_) return;
  Entry(kind, name).references.push_back(at);
}

void IndexBuilder::Line(uint32_t address, const int32_t *bytes, int count, int taken, int nottaken) {
  if (!recording_) return;
  const SourcePlace from = CurrentPlace();
  korvan::LineRecord r;
  if (from.path) r.path = from.path;
  r.line = from.line;
  r.address = address;
  r.bytes.reserve((size_t)count);
  for (int i = 0; i < count; ++i) r.bytes.push_back((uint8_t)bytes[i]);
  r.cyclesTaken = taken;
  r.cyclesNotTaken = nottaken;
  index_.lines.push_back(std::move(r));
}

korvan::SymbolIndex IndexBuilder::Take() {
  for (korvan::Symbol &s : index_.symbols) {
    const bool label = s.kind == korvan::SymbolKind::kLabel || s.kind == korvan::SymbolKind::kLocal ||
                       s.kind == korvan::SymbolKind::kMacroLocal || s.kind == korvan::SymbolKind::kMember ||
                       s.kind == korvan::SymbolKind::kStructure;
    if (!label) continue;
    const int saved = run.IsLabelNotFound;
    uint32_t value;
    if (run.LabelTable.zoek(s.name.c_str(), value)) {
      s.hasValue = true;
      s.value = value;
    }
    run.IsLabelNotFound = saved;
  }
  byKey_.clear();
  return std::move(index_);
}
