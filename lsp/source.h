// What the editor features read from the source text themselves: tokens,
// the fields of a statement, the blocks that fold.
#ifndef KORVAN_LSP_SOURCE_H
#define KORVAN_LSP_SOURCE_H

#include <cstdint>
#include <string>
#include <vector>

#include "text.h"

namespace lsp {

enum class TokenKind { kName, kNumber, kString, kComment, kOther };

struct Token {
  TokenKind kind;
  uint32_t begin, end;  // byte columns on the line
};

// The tokens of one line. `blockDepth` is the number of block comments
// open at its start, and after it at its end.
std::vector<Token> Lex(const std::string &line, int &blockDepth);

// The fields of one statement line.
struct Statement {
  bool hasLabel = false;
  Token label{TokenKind::kOther, 0, 0};
  bool hasWord = false;
  Token word{TokenKind::kOther, 0, 0};  // directive, mnemonic, macro or structure name
  uint32_t operands = 0;                // where the operands start
};
Statement Fields(const std::string &line, const std::vector<Token> &tokens);

// The statement word of a line in lower case, without a leading dot.
std::string WordOf(const std::string &line, const std::vector<Token> &tokens);

struct Block {
  std::string opener;  // "macro", "rept", "dup", "if", "struct", "module", "phase"...
  uint32_t first = 0, last = 0;  // lines, from 0
  std::string name;              // the operand word of MODULE, MACRO, STRUCT
};
// The blocks of a text that are closed in it, in the order they open.
std::vector<Block> Blocks(const Text &text);

// The module open at `line` (nested ones joined by dots), or empty.
std::string ModuleAt(const std::vector<Block> &blocks, uint32_t line);

// A macro header "MACRO name a, b" read from its line: the name and the
// parameter names.
struct MacroHeader {
  std::string name;
  std::vector<std::string> params;
};
MacroHeader ReadMacroHeader(const std::string &line);

// The word of a name character run around byte column `at`, as [begin, end).
void WordAround(const std::string &line, uint32_t at, uint32_t &begin, uint32_t &end);

// Text after the statement word up to the comment, trimmed.
std::string OperandText(const std::string &line);

}  // namespace lsp

#endif
