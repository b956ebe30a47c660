#include "index.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <unordered_map>

#include "text.h"

namespace lsp {

// NormalPath for many places of a few files: each path is made normal once.
class Normalizer {
 public:
  void operator()(std::string &path) {
    if (path.empty()) return;
    if (path == lastIn_) {
      path = lastOut_;
      return;
    }
    auto it = done_.find(path);
    if (it == done_.end()) it = done_.emplace(path, NormalPath(path)).first;
    lastIn_ = path;
    lastOut_ = it->second;
    if (path != lastOut_) path = lastOut_;  // most are normal already: no copy
  }
  void operator()(korvan::Place &p) { (*this)(p.path); }

 private:
  std::unordered_map<std::string, std::string> done_;
  std::string lastIn_, lastOut_;
};

namespace {

bool Before(const Occurrence &a, const Occurrence &b) {
  return a.line != b.line ? a.line < b.line : a.begin < b.begin;
}

// Uses of a label may come as a symbol of their own, without a definition
// (a local referred to as ".loop" is recorded as the label of its full
// name): they join the symbol of that name that has one. Temporary labels
// of one number are many labels and stay apart.
bool Mergeable(const korvan::Symbol &s) { return IsLabelKind(s.kind) && s.kind != korvan::SymbolKind::kTemporary; }

// A file's records by line, those of one line in record order. They come
// in source order but for the lines of a macro or repeat body (at the
// body's lines) and of a file included twice: a counting sort by line puts
// them in place in linear time, where lines are not far sparser than
// records.
void SortByLine(std::vector<std::pair<uint32_t, size_t>> &records) {
  if (std::is_sorted(records.begin(), records.end())) return;
  uint32_t last = 0;
  for (const auto &r : records) last = std::max(last, r.first);
  if (last / 4 > records.size()) {
    std::sort(records.begin(), records.end());
    return;
  }
  std::vector<size_t> start((size_t)last + 2, 0);
  for (const auto &r : records) ++start[(size_t)r.first + 1];
  for (size_t n = 1; n < start.size(); ++n) start[n] += start[n - 1];
  std::vector<std::pair<uint32_t, size_t>> sorted(records.size());
  for (const auto &r : records) sorted[start[r.first]++] = r;
  records.swap(sorted);
}

void MergeUses(std::vector<korvan::Symbol> &symbols) {
  std::map<std::string, size_t> defined;
  for (size_t i = 0; i < symbols.size(); ++i)
    if (!symbols[i].definition.path.empty() && Mergeable(symbols[i])) defined.emplace(symbols[i].name, i);
  for (auto &s : symbols) {
    const auto owner = defined.find(s.name);
    if (!s.definition.path.empty() || !Mergeable(s) || owner == defined.end()) continue;
    auto &to = symbols[owner->second].references;
    to.insert(to.end(), s.references.begin(), s.references.end());
    s.references.clear();
    s.name.clear();  // merged: dropped below
  }
  symbols.erase(std::remove_if(symbols.begin(), symbols.end(), [](const korvan::Symbol &s) { return s.name.empty(); }),
                symbols.end());
}

}  // namespace

ProgramIndex::ProgramIndex(std::string main, korvan::Result result)
    : main_(NormalPath(main)), result_(std::move(result)) {
  Normalizer normalize;
  for (auto &f : result_.filesRead) {
    normalize(f.path);
    if (!f.binary) files_.insert(f.path);
  }
  files_.insert(main_);
  for (auto &d : result_.diagnostics) {
    normalize(d.at);
    for (auto &n : d.notes) {
      normalize(n.at);
      normalize(n.from);
    }
  }
  MergeUses(result_.symbols.symbols);
  IndexSymbols(normalize);
  IndexLines(normalize);
}

void ProgramIndex::IndexSymbols(Normalizer &normalize) {
  auto &symbols = result_.symbols.symbols;
  const std::string *lastPath = nullptr;
  std::vector<Occurrence> *into = nullptr;
  // Places come file by file mostly: the list of the last file is reused.
  auto add = [&](korvan::Place &p, size_t symbol, bool definition) {
    normalize(p);
    if (!lastPath || p.path != *lastPath) into = &occurrences_[p.path];
    lastPath = &p.path;
    into->push_back({p.line, p.begin, p.end, symbol, definition});
  };
  for (size_t i = 0; i < symbols.size(); ++i) {
    auto &s = symbols[i];
    if (s.kind == korvan::SymbolKind::kInclude || s.kind == korvan::SymbolKind::kBinary) normalize(s.name);
    byName_.emplace(s.name, i);
    if (!s.definition.path.empty()) add(s.definition, i, true);
    for (auto &r : s.references) add(r, i, false);
  }
  for (auto &entry : occurrences_)
    if (!std::is_sorted(entry.second.begin(), entry.second.end(), Before))
      std::stable_sort(entry.second.begin(), entry.second.end(), Before);
}

void ProgramIndex::IndexLines(Normalizer &normalize) {
  auto &files = result_.symbols.files;
  for (auto &path : files) normalize(path);
  // Each path's list, found once: two entries may name one file now.
  std::vector<std::vector<std::pair<uint32_t, size_t>> *> into(files.size());
  for (size_t f = 0; f < files.size(); ++f) into[f] = &lines_[files[f]];
  const auto &lines = result_.symbols.lines;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].file < into.size()) into[lines[i].file]->push_back({lines[i].line, i});
  for (auto &entry : lines_) SortByLine(entry.second);
}

std::vector<size_t> ProgramIndex::SymbolsAt(const std::string &path, uint32_t line, uint32_t column) const {
  // The narrowest occurrences around the column: a name wins over a
  // record of the whole line.
  std::vector<size_t> found;
  uint32_t narrowest = UINT32_MAX;
  const auto &all = OccurrencesIn(path);
  const Occurrence key{line, 0, 0, 0, false};
  for (auto it = std::lower_bound(all.begin(), all.end(), key, Before); it != all.end() && it->line == line; ++it) {
    if (column < it->begin || column > it->end) continue;
    const uint32_t width = it->end - it->begin;
    if (width < narrowest) {
      narrowest = width;
      found.clear();
    }
    if (width == narrowest && std::find(found.begin(), found.end(), it->symbol) == found.end())
      found.push_back(it->symbol);
  }
  return found;
}

const std::vector<Occurrence> &ProgramIndex::OccurrencesIn(const std::string &path) const {
  static const std::vector<Occurrence> none;
  const auto it = occurrences_.find(path);
  return it == occurrences_.end() ? none : it->second;
}

std::vector<korvan::Place> ProgramIndex::PlacesOf(size_t s) const {
  std::vector<korvan::Place> places;
  const auto &symbol = symbols()[s];
  if (!symbol.definition.path.empty()) places.push_back(symbol.definition);
  places.insert(places.end(), symbol.references.begin(), symbol.references.end());
  return places;
}

std::vector<const korvan::LineRecord *> ProgramIndex::LinesAt(const std::string &path, uint32_t line) const {
  std::vector<const korvan::LineRecord *> records;
  const auto it = lines_.find(path);
  if (it == lines_.end()) return records;
  const auto &all = it->second;
  for (auto at = std::lower_bound(all.begin(), all.end(), std::make_pair(line, size_t{0}));
       at != all.end() && at->first == line; ++at)
    records.push_back(&result_.symbols.lines[at->second]);
  return records;
}

std::vector<size_t> ProgramIndex::Named(const std::string &name) const {
  std::vector<size_t> found;
  const auto range = byName_.equal_range(name);
  for (auto it = range.first; it != range.second; ++it) found.push_back(it->second);
  return found;
}

bool IsLabelKind(korvan::SymbolKind kind) {
  using K = korvan::SymbolKind;
  return kind == K::kLabel || kind == K::kLocal || kind == K::kMacroLocal || kind == K::kTemporary ||
         kind == K::kMember;
}

std::string ShortName(const korvan::Symbol &s) {
  using K = korvan::SymbolKind;
  const std::string &n = s.name;
  if (s.kind == K::kMacroLocal) {
    const size_t gt = n.rfind('>');
    return gt == std::string::npos ? n : n.substr(gt + 1);
  }
  if (s.kind == K::kTemporary) return n.substr(0, n.find(':'));  // "1:12": label 1 of line 12
  if (s.kind == K::kInclude || s.kind == K::kBinary || s.kind == K::kDefine) return n;
  const size_t dot = n.rfind('.');
  return dot == std::string::npos ? n : n.substr(dot + 1);
}

}  // namespace lsp
