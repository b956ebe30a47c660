/*
 * Splits one source line at a time into tokens and reads statement fields, block structure and
 * names from them. Lex runs first; Fields takes its tokens and finds the label, the statement word
 * and where the operands start, and most other readers build on that pair. Columns are byte
 * offsets into the string the tokens came from. The count of open block comments passes from line
 * to line, so Blocks feeds lines to Lex in order; ReadMacroHeader and OperandText start from zero
 * and read their line alone.
 */
#include "source.h"

#include <cctype>
#include <unordered_map>

namespace lsp {

namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool IsAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// End of the block comments starting at `at` while `depth` are open.
size_t SkipBlock(const std::string &line, size_t at, int &depth) {
  while (at < line.size() && depth > 0) {
    if (line.compare(at, 2, "*/") == 0) {
      --depth;
      at += 2;
    } else if (line.compare(at, 2, "/*") == 0) {
      ++depth;
      at += 2;
    } else {
      ++at;
    }
  }
  return at;
}

// The prime of AF' is no string quote.
bool IsPrime(const std::string &line, size_t at) {
  return at >= 2 && (line.compare(at - 2, 2, "af") == 0 || line.compare(at - 2, 2, "AF") == 0);
}

size_t NumberEnd(const std::string &line, size_t at) {
  while (at < line.size() && (IsAlnum(line[at]) || line[at] == '_')) ++at;
  return at;
}

// Whether a number starts at `at`: a digit, $ or # before a hex digit, %
// before a binary one.
bool NumberStart(const std::string &line, size_t at) {
  const char c = line[at];
  if (IsDigit(c)) return true;
  const char next = at + 1 < line.size() ? line[at + 1] : 0;
  // Without such a digit the sign is no number: a lone $ or the % of "a % b" becomes a kOther
  // token.
  if (c == '$' || c == '#') return IsHex(next);
  return c == '%' && (next == '0' || next == '1');
}

}  // namespace

std::vector<Token> Lex(const std::string &line, int &blockDepth) {
  std::vector<Token> tokens;
  size_t at = 0;
  auto add = [&](TokenKind kind, size_t begin, size_t end) {
    tokens.push_back({kind, static_cast<uint32_t>(begin), static_cast<uint32_t>(end)});
  };
  if (blockDepth > 0) {
    at = SkipBlock(line, 0, blockDepth);
    add(TokenKind::kComment, 0, at);
  }
  while (at < line.size()) {
    const char c = line[at];
    const size_t begin = at;
    if (c == ' ' || c == '\t' || c == '\r') {
      ++at;
    } else if (c == ';' || line.compare(at, 2, "//") == 0) {
      add(TokenKind::kComment, at, line.size());
      at = line.size();
    } else if (line.compare(at, 2, "/*") == 0) {
      blockDepth = 1;
      at = SkipBlock(line, at + 2, blockDepth);
      add(TokenKind::kComment, begin, at);
    } else if ((c == '"' || c == '\'') && !(c == '\'' && IsPrime(line, at))) {
      // The string is taken whole, so a ; or // inside it starts no comment. Without a closing
      // quote it runs to the end of the line.
      const size_t close = line.find(c, at + 1);
      at = close == std::string::npos ? line.size() : close + 1;
      add(TokenKind::kString, begin, at);
    } else if (NumberStart(line, at)) {
      at = NumberEnd(line, at + 1);
      add(TokenKind::kNumber, begin, at);
    } else if (IsNameStart(c) || ((c == '.' || c == '@') && at + 1 < line.size() && IsNameChar(line[at + 1]))) {
      ++at;
      while (at < line.size() && IsNameChar(line[at])) ++at;
      add(TokenKind::kName, begin, at);
    } else {
      ++at;
      add(TokenKind::kOther, begin, at);
    }
  }
  return tokens;
}

Statement Fields(const std::string &line, const std::vector<Token> &tokens) {
  Statement s;
  size_t i = 0;
  // Only a token in column 0 is a label, so an indented name is the statement word. In "loop: ld
  // a,b" the label is [0, 4), the colon is stepped over, the word is [6, 8) and operands is 8.
  if (!tokens.empty() && tokens[0].begin == 0 &&
      (tokens[0].kind == TokenKind::kName || tokens[0].kind == TokenKind::kNumber)) {
    s.hasLabel = true;
    s.label = tokens[0];
    i = 1;
    if (i < tokens.size() && tokens[i].kind == TokenKind::kOther && line[tokens[i].begin] == ':') ++i;
  }
  if (i < tokens.size() && tokens[i].kind == TokenKind::kName) {
    s.hasWord = true;
    s.word = tokens[i];
    s.operands = tokens[i].end;
  } else {
    s.operands = i < tokens.size() ? tokens[i].begin : static_cast<uint32_t>(line.size());
  }
  return s;
}

std::string WordOf(const std::string &line, const std::vector<Token> &tokens) {
  const Statement s = Fields(line, tokens);
  if (!s.hasWord) return {};
  std::string w = Lower(line.substr(s.word.begin, s.word.end - s.word.begin));
  if (!w.empty() && w[0] == '.') w.erase(0, 1);
  return w;
}

namespace {

// The block a word opens, and the words that close it.
struct BlockRule {
  const char *opener;
  std::vector<std::string> closers;
};

// The keys are the words as written and the opener is their group: ifdef and ifndef open an "if",
// textarea and disp a "phase". The map is static, so the rule pointers held in Blocks stay valid.
const std::unordered_map<std::string, BlockRule> &Openers() {
  static const std::unordered_map<std::string, BlockRule> rules = {
      {"macro", {"macro", {"endm"}}},
      {"rept", {"rept", {"endr", "edup"}}},
      {"dup", {"dup", {"edup", "endr"}}},
      {"if", {"if", {"endif"}}},
      {"ifdef", {"if", {"endif"}}},
      {"ifndef", {"if", {"endif"}}},
      {"struct", {"struct", {"ends"}}},
      {"module", {"module", {"endmodule", "endmod"}}},
      {"textarea", {"phase", {"endt", "dephase", "ent"}}},
      {"phase", {"phase", {"endt", "dephase", "ent"}}},
      {"disp", {"phase", {"endt", "dephase", "ent"}}},
  };
  return rules;
}

// The first name after the statement word.
std::string FirstOperandName(const std::string &line, const std::vector<Token> &tokens, uint32_t after) {
  for (const Token &t : tokens)
    if (t.begin >= after && t.kind == TokenKind::kName) return line.substr(t.begin, t.end - t.begin);
  return {};
}

}  // namespace

std::vector<Block> Blocks(const Text &text) {
  struct Open {
    size_t index;
    const BlockRule *rule;
  };
  std::vector<Block> blocks;
  std::vector<Open> stack;
  int depth = 0;
  for (size_t n = 0; n < text.lineCount(); ++n) {
    const std::string line = text.Line(n);
    // Lexed before any line is skipped, since depth must follow every line.
    const std::vector<Token> tokens = Lex(line, depth);
    const Statement s = Fields(line, tokens);
    if (!s.hasWord) continue;
    std::string word = Lower(line.substr(s.word.begin, s.word.end - s.word.begin));
    if (word[0] == '.') word.erase(0, 1);
    const auto opener = Openers().find(word);
    if (opener != Openers().end()) {
      Block b;
      b.opener = opener->second.opener;
      // A last equal to first marks the block as still open; the final filter relies on it.
      b.first = b.last = static_cast<uint32_t>(n);
      b.name = FirstOperandName(line, tokens, s.operands);
      // An index, not a pointer: the push_back that follows may move the blocks.
      stack.push_back({blocks.size(), &opener->second});
      blocks.push_back(b);
      continue;
    }
    // A closer ends the innermost block it closes; blocks above it that
    // were left open end unclosed.
    for (size_t k = stack.size(); k-- > 0;) {
      const auto &closers = stack[k].rule->closers;
      bool closes = false;
      for (const auto &c : closers) closes |= c == word;
      if (!closes) continue;
      blocks[stack[k].index].last = static_cast<uint32_t>(n);
      stack.resize(k);
      break;
    }
  }
  std::vector<Block> closed;
  for (auto &b : blocks)
    if (b.last > b.first) closed.push_back(std::move(b));
  return closed;
}

std::string ModuleAt(const std::vector<Block> &blocks, uint32_t line) {
  std::string name;
  for (const Block &b : blocks) {
    if (b.opener != "module" || line <= b.first || line >= b.last) continue;
    name = name.empty() ? b.name : name + "." + b.name;
  }
  return name;
}

MacroHeader ReadMacroHeader(const std::string &line) {
  MacroHeader h;
  int depth = 0;
  const std::vector<Token> tokens = Lex(line, depth);
  const Statement s = Fields(line, tokens);
  if (!s.hasWord) return h;
  bool named = false;
  for (const Token &t : tokens) {
    // Commas and other signs are skipped by kind: " macro add a, b" gives the name add and the
    // parameters a and b.
    if (t.begin < s.operands || t.kind != TokenKind::kName) continue;
    const std::string word = line.substr(t.begin, t.end - t.begin);
    if (!named) {
      h.name = word;
      named = true;
    } else {
      h.params.push_back(word);
    }
  }
  return h;
}

void WordAround(const std::string &line, uint32_t at, uint32_t &begin, uint32_t &end) {
  // Looking both ways also finds a word that ends at the column: in "ld a,foo", 8 gives [5, 8).
  // Without a name character on either side the range is empty.
  begin = end = std::min<uint32_t>(at, static_cast<uint32_t>(line.size()));
  while (begin > 0 && IsNameChar(line[begin - 1])) --begin;
  while (end < line.size() && IsNameChar(line[end])) ++end;
}

std::string OperandText(const std::string &line) {
  int depth = 0;
  const std::vector<Token> tokens = Lex(line, depth);
  const Statement s = Fields(line, tokens);
  uint32_t stop = static_cast<uint32_t>(line.size());
  for (const Token &t : tokens)
    if (t.kind == TokenKind::kComment) {
      // Taken from the token, not searched for, so the quoted ; of " ld a,';' ; x" stays and the
      // result is a,';'.
      stop = t.begin;
      break;
    }
  if (s.operands >= stop) return {};
  std::string text = line.substr(s.operands, stop - s.operands);
  const size_t first = text.find_first_not_of(" \t");
  const size_t last = text.find_last_not_of(" \t\r");
  return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

}  // namespace lsp
