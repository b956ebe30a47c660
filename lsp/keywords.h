// The words of the language that are not the program's own names.
#ifndef KORVAN_LSP_KEYWORDS_H
#define KORVAN_LSP_KEYWORDS_H

#include <string>
#include <vector>

namespace lsp {

enum class Keyword { kNone, kMnemonic, kDirective, kRegister };

// What `word` is, in the spellings the assembler accepts (directives in
// lower or upper case with or without a dot; mnemonics and registers in
// either case).
Keyword Classify(const std::string &word);
const std::vector<std::string> &Mnemonics();
const std::vector<std::string> &Directives();
const std::vector<std::string> &Registers();

}  // namespace lsp

#endif
