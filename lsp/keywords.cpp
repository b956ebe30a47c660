#include "keywords.h"

#include <unordered_map>

#include "engine.h"
#include "text.h"

namespace lsp {

// The statement words come from the assembler's own tables, so that every
// word it takes (those of the CPU variants and CPU itself too) is offered.
const std::vector<std::string> &Mnemonics() {
  static const std::vector<std::string> words = korvan::MnemonicNames();
  return words;
}

const std::vector<std::string> &Directives() {
  static const std::vector<std::string> words = korvan::DirectiveNames();
  return words;
}

const std::vector<std::string> &Registers() {
  static const std::vector<std::string> words = {"a",   "b",   "c",   "d",   "e",  "h",  "l",  "i",
                                                 "r",   "af",  "bc",  "de",  "hl", "sp", "ix", "iy",
                                                 "ixh", "ixl", "iyh", "iyl", "nz", "z",  "nc", "po",
                                                 "pe",  "p",   "m",   "xh",  "xl", "yh", "yl"};
  return words;
}

namespace {

// Lower-case keyword to its kind. Condition codes sit with the registers;
// "c" is both and reads as a register.
const std::unordered_map<std::string, Keyword> &Table() {
  static const std::unordered_map<std::string, Keyword> table = [] {
    std::unordered_map<std::string, Keyword> t;
    for (const auto &w : Registers()) t[w] = Keyword::kRegister;
    for (const auto &w : Mnemonics()) t[w] = Keyword::kMnemonic;
    for (const auto &w : Directives()) t[w] = Keyword::kDirective;
    return t;
  }();
  return table;
}

bool MixedCase(const std::string &w) {
  bool lower = false, upper = false;
  for (const char c : w) {
    lower |= c >= 'a' && c <= 'z';
    upper |= c >= 'A' && c <= 'Z';
  }
  return lower && upper;
}

}  // namespace

Keyword Classify(const std::string &word) {
  if (word.empty()) return Keyword::kNone;
  const bool dotted = word[0] == '.';
  const std::string bare = dotted ? word.substr(1) : word;
  const auto found = Table().find(Lower(bare));
  if (found == Table().end()) return Keyword::kNone;
  if (found->second == Keyword::kDirective) return MixedCase(bare) ? Keyword::kNone : Keyword::kDirective;
  return dotted ? Keyword::kNone : found->second;
}

}  // namespace lsp
