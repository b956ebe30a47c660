// The symbol index.
#include "index.h"

#include <cstring>

#include "io.h"
#include "reader.h"
#include "run.h"

// Gathers symbols and line records during the recording pass and hands them over as one index at
// the end. Definitions and uses go through Entry, which finds or creates the symbol for a kind and
// name, while Line stores what a statement produced under a number from FileOf. These calls do
// nothing unless recording is on. Take must come last: it merges label uses into their
// definitions, looks up values in the run's label table and moves the result out.
std::string TemporaryLabelKey(uint32_t number, uint32_t line) {
  return std::to_string(number) + ":" + std::to_string(line);
}

korvan::Place StatementPlace(const char *text, size_t length) {
  const SourcePlace from = CurrentPlace();
  korvan::Place p;
  if (from.path) p.path = from.path;
  p.line = from.line;
  // The result can be ignored: on failure the columns are already set to the whole line.
  ColumnsOnLine(text, length, p.begin, p.end);
  return p;
}

// The reference points into a vector that grows, so it holds only until the next new symbol;
// callers use it at once.
korvan::Symbol &IndexBuilder::Entry(korvan::SymbolKind kind, const char *name) {
  // The key is built in a buffer kept from call to call: a use of a name
  // already known allocates nothing.
  key_.assign(1, (char)kind);
  key_ += name;
  const auto found = byKey_.find(key_);
  if (found != byKey_.end()) return index_.symbols[found->second];
  // Stores the position the new symbol is about to take, so this must precede the append.
  byKey_.emplace(key_, index_.symbols.size());
  index_.symbols.emplace_back();
  korvan::Symbol &s = index_.symbols.back();
  s.kind = kind;
  s.name = name;
  return s;
}

void IndexBuilder::Define(korvan::SymbolKind kind, const char *name, const char *text, size_t length) {
  if (!recording_) return;
  DefineAt(kind, name, StatementPlace(text, length ? length : (text ? strlen(text) : 0)));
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
  Entry(kind, name).references.push_back(StatementPlace(text, length ? length : (text ? strlen(text) : 0)));
}

void IndexBuilder::ReferAt(korvan::SymbolKind kind, const char *name, const korvan::Place &at) {
  if (!recording_) return;
  Entry(kind, name).references.push_back(at);
}

uint32_t IndexBuilder::FileOf(const char *path) {
  // Before the first record lastPath_ is null, so a null path would match it; the empty check
  // makes sure file 0 is really added.
  if (path == lastPath_ && !index_.files.empty()) return lastFile_;
  const std::string name = path ? path : "";
  const auto found = fileByPath_.find(name);
  if (found != fileByPath_.end()) {
    lastFile_ = found->second;
  } else {
    lastFile_ = (uint32_t)index_.files.size();
    fileByPath_.emplace(name, lastFile_);
    index_.files.push_back(name);
  }
  lastPath_ = path;
  return lastFile_;
}

void IndexBuilder::Line(uint32_t address, const int32_t *bytes, int count, int taken, int nottaken) {
  if (!recording_) return;
  const SourcePlace from = CurrentPlace();
  korvan::LineRecord r;
  r.file = FileOf(from.path);
  r.line = from.line;
  r.address = address;
  r.bytes.reserve((size_t)count);
  // Keeps the low eight bits of each value: -1 is stored as 255.
  for (int i = 0; i < count; ++i) r.bytes.push_back((uint8_t)bytes[i]);
  r.cyclesTaken = taken;
  r.cyclesNotTaken = nottaken;
  index_.lines.push_back(std::move(r));
}

namespace {

bool IsLabelKind(korvan::SymbolKind k) {
  return k == korvan::SymbolKind::kLabel || k == korvan::SymbolKind::kLocal || k == korvan::SymbolKind::kMacroLocal ||
         k == korvan::SymbolKind::kMember;
}

}  // namespace

// A use is read as a label reference: it joins the local, macro-local or
// member label of that name where one was defined.
void IndexBuilder::JoinUses() {
  std::unordered_map<std::string, size_t> defined;
  for (size_t i = 0; i < index_.symbols.size(); ++i) {
    const korvan::Symbol &s = index_.symbols[i];
    // On a duplicate name emplace keeps the first symbol.
    if (s.kind != korvan::SymbolKind::kLabel && IsLabelKind(s.kind)) defined.emplace(s.name, i);
  }
  if (defined.empty()) return;
  std::vector<bool> joined(index_.symbols.size(), false);
  for (size_t i = 0; i < index_.symbols.size(); ++i) {
    korvan::Symbol &s = index_.symbols[i];
    // Only plain labels without a definition line move. If "m.a.x" was used twice as a label and
    // is also a local with one use, the local ends with three and the label entry goes.
    if (s.kind != korvan::SymbolKind::kLabel || s.definition.line != 0) continue;
    const auto to = defined.find(s.name);
    if (to == defined.end()) continue;
    std::vector<korvan::Place> &uses = index_.symbols[to->second].references;
    uses.insert(uses.end(), s.references.begin(), s.references.end());
    joined[i] = true;
  }
  std::vector<korvan::Symbol> kept;
  kept.reserve(index_.symbols.size());
  // Dropping waits until here because the positions in `defined` refer to the unshortened vector.
  for (size_t i = 0; i < index_.symbols.size(); ++i)
    if (!joined[i]) kept.push_back(std::move(index_.symbols[i]));
  index_.symbols = std::move(kept);
}

korvan::SymbolIndex IndexBuilder::Take() {
  JoinUses();
  for (korvan::Symbol &s : index_.symbols) {
    const bool label = s.kind == korvan::SymbolKind::kLabel || s.kind == korvan::SymbolKind::kLocal ||
                       s.kind == korvan::SymbolKind::kMacroLocal || s.kind == korvan::SymbolKind::kMember ||
                       s.kind == korvan::SymbolKind::kStructure;
    if (!label) continue;
    // The lookup may change this flag of the run, so it is put back afterwards.
    const int saved = run.IsLabelNotFound;
    uint32_t value;
    if (run.LabelTable.zoek(s.name.c_str(), value)) {
      s.hasValue = true;
      s.value = value;
    }
    run.IsLabelNotFound = saved;
  }
  // The join may have shifted symbols, so the positions kept here no longer hold.
  byKey_.clear();
  fileByPath_.clear();
  lastPath_ = nullptr;
  return std::move(index_);
}
