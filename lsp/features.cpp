/*
 * Turns the result of an assembly into the JSON answers of the language server protocol:
 * diagnostics, navigation, rename, outline, hover, completion, hints, colours and folding.
 * Requests about a name go from the cursor through SymbolsUnder to symbol numbers, then to the
 * places the index holds for them, and RangeOf turns those places into client ranges. The engine
 * counts lines from 1 and columns in bytes, while the client counts lines from 0 and columns in
 * its own encoding, so positions are converted on the way in and out. Text comes from the
 * documents as they stand now, which may have moved on since the assembly; places are therefore
 * clamped to the line they name.
 */
#include "features.h"

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <functional>
#include <set>
#include <tuple>

#include "keywords.h"
#include "source.h"

namespace lsp {

using nlohmann::json;
using korvan::Place;
using korvan::Symbol;
using K = korvan::SymbolKind;

namespace {

// ------------------------------------------------------------ places

std::string LineOf(const Context &ctx, const std::string &path, uint32_t line0) {
  // A file that cannot be read gives an empty line, so columns computed from it fall back to 0 and
  // callers need no test of their own.
  const Text *t = ctx.docs.Get(path);
  return t ? t->Line(line0) : std::string();
}

json MakePosition(uint32_t line, uint32_t character) { return {{"line", line}, {"character", character}}; }

// A place of the engine (line from 1, byte columns) as a client range.
json RangeOf(const Context &ctx, const Place &p) {
  // A place without a line has 0 here; it maps to the first line, where a plain subtraction would
  // wrap around to a huge number.
  const uint32_t line0 = p.line > 0 ? p.line - 1 : 0;
  const std::string text = LineOf(ctx, p.path, line0);
  // The whole line when the engine does not know the offending text.
  const uint32_t length = static_cast<uint32_t>(text.size());
  // Both ends are clamped to the line. On a line of 10 bytes, a place from 4 to 20 becomes 4 to
  // 10, and a place whose end lies before its begin becomes an empty range at begin.
  uint32_t begin = std::min(p.begin, length), end = std::min(std::max(p.end, p.begin), length);
  // The two cases differ in where they start: 0 to 0 covers the line from its first column, while
  // the line-end marker keeps begin and runs from there to the end.
  if ((p.begin == 0 && p.end == 0) || p.end == korvan::kLineEnd) end = length;
  return {{"start", MakePosition(line0, ClientColumn(text, begin, ctx.enc))},
          {"end", MakePosition(line0, ClientColumn(text, end, ctx.enc))}};
}

json LocationOf(const Context &ctx, const Place &p) { return {{"uri", PathToUri(p.path)}, {"range", RangeOf(ctx, p)}}; }

json FileStart(const std::string &path) {
  return {{"uri", PathToUri(path)}, {"range", {{"start", MakePosition(0, 0)}, {"end", MakePosition(0, 0)}}}};
}

uint32_t ByteAt(const Context &ctx, const std::string &path, Position at) {
  return ByteColumn(LineOf(ctx, path, at.line), at.character, ctx.enc);
}

std::string Hex(uint32_t v) {
  // Addresses up to FFFFh get four digits and larger values eight, so 10000h is written 00010000h.
  // The longest form takes nine characters and the terminator, which fits the buffer.
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, v > 0xFFFF ? "%08Xh" : "%04Xh", v);
  return buffer;
}

std::string Where(const Place &p) {
  const size_t slash = p.path.rfind('/');
  return (slash == std::string::npos ? p.path : p.path.substr(slash + 1)) + ":" + std::to_string(p.line);
}

// The text written at a place.
std::string TextAt(const Context &ctx, const Place &p) {
  const std::string line = LineOf(ctx, p.path, p.line > 0 ? p.line - 1 : 0);
  // The result is empty when the place starts beyond the line as it is now, or when it has no
  // width. NamePlaces and FindTarget both count on getting an empty string here, not an exception
  // from substr.
  if (p.begin >= line.size() || p.end <= p.begin) return {};
  return line.substr(p.begin, std::min<size_t>(p.end, line.size()) - p.begin);
}

// ------------------------------------------------------------ lookup

// The symbols under the cursor: from the index, else by the name written
// there (a name the engine did not record as a reference, such as one on
// a line that was not assembled).
std::vector<size_t> SymbolsUnder(const Context &ctx, const std::string &path, Position at) {
  const uint32_t column = ByteAt(ctx, path, at);
  // The index counts lines from 1, hence the added 1. An answer from the index is preferred
  // because it rests on how the engine resolved the name; spelling is used only when the index has
  // nothing at this position.
  std::vector<size_t> found = ctx.index.SymbolsAt(path, at.line + 1, column);
  if (!found.empty()) return found;
  const std::string line = LineOf(ctx, path, at.line);
  uint32_t begin, end;
  WordAround(line, column, begin, end);
  std::string word = line.substr(begin, end - begin);
  while (!word.empty() && (word[0] == '@' || word[0] == '.')) word.erase(0, 1);
  if (word.empty()) return found;
  // The enclosing module is tried first, as a name written inside it means the module's own symbol
  // before a global one. With the cursor in module gfx, draw is looked up as gfx.draw, and as
  // plain draw only when that finds nothing.
  const std::string module = ModuleAt(ctx.docs.BlocksOf(path), at.line);
  if (!module.empty()) found = ctx.index.Named(module + "." + word);
  if (found.empty()) found = ctx.index.Named(word);
  return found;
}

// Whether `path` ends with the file name `name` as a whole ("a/b.asm" ends
// with "b.asm", "ab.asm" does not).
bool EndsWithPath(const std::string &path, const std::string &name) {
  // The path must be strictly longer than the name, so that there is a character in front of the
  // tail to compare with the slash. A path equal to the name does not match.
  return path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
         path[path.size() - name.size() - 1] == '/';
}

std::vector<Place> UniquePlaces(const Context &ctx, const std::vector<size_t> &symbols) {
  std::vector<Place> places;
  // Several symbols can share a place, and an editor should not be told of it twice. The key
  // leaves out the end column, so of two places with the same start the first one met is kept.
  // Places without a path have no source to show and are dropped.
  std::set<std::tuple<std::string, uint32_t, uint32_t>> seen;
  for (const size_t s : symbols)
    for (const Place &p : ctx.index.PlacesOf(s))
      if (!p.path.empty() && seen.insert({p.path, p.line, p.begin}).second) places.push_back(p);
  return places;
}

}  // namespace

// ------------------------------------------------------------ diagnostics

namespace {

// The protocol numbers an error 1, a warning 2 and an information 3, which is what a note becomes.
// A value outside the enumeration is reported as an error, so that it is not overlooked.
int SeverityOf(korvan::Severity s) {
  switch (s) {
    case korvan::Severity::kError: return 1;
    case korvan::Severity::kWarning: return 2;
    case korvan::Severity::kNote: return 3;
  }
  return 1;
}

// The console's text; where the GNU format says more (which file could
// not be opened, and why), that text.
// A context that quotes the source line brings its line end along: the
// editor shows the message without it.
std::string MessageText(const korvan::Diagnostic &d) {
  // The GNU text wins when there is one, then the message with its context, then the message
  // alone. The loop below strips both characters of a CR LF pair.
  std::string text = !d.gnuMessage.empty() ? d.gnuMessage : d.hasContext ? d.message + ": " + d.context : d.message;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

}  // namespace

std::map<std::string, json> DiagnosticsByFile(const Context &ctx) {
  std::map<std::string, json> byFile;
  // Each file of the index gets a list even when it has no diagnostics. Publishing an empty list
  // is how a server clears the messages an editor still shows from an earlier run.
  for (const auto &f : ctx.index.files()) byFile[f] = json::array();
  for (const auto &d : ctx.index.result().diagnostics) {
    Place at = d.at;
    if (at.path.empty()) {  // the command line, or after the passes
      // A begin and end of 0 make RangeOf cover the whole first line of the main program, which
      // gives a message without a place somewhere visible to stand.
      at.path = ctx.index.main();
      at.line = 1;
      at.begin = at.end = 0;
    }
    json out = {{"range", RangeOf(ctx, at)},
                {"severity", SeverityOf(d.severity)},
                {"source", "korvan"},
                {"message", MessageText(d)}};
    json related = json::array();
    for (const auto &n : d.notes)  // at the place each note names (the INCLUDE line, the call, the IF)
      if (!n.from.path.empty()) related.push_back({{"location", LocationOf(ctx, n.from)}, {"message", n.text}});
    if (!related.empty()) out["relatedInformation"] = related;
    // A diagnostic can name a path that the index does not list among its files. The lookup then
    // creates a null value, which is turned into a list of its own.
    auto &list = byFile[at.path];
    if (list.is_null()) list = json::array();
    list.push_back(out);
  }
  return byFile;
}

// ------------------------------------------------------------ navigation

namespace {

// The file an INCLUDE or INCBIN names under the cursor, among the files
// the assembly read: the one read under that name from this file's
// directory, else the one whose name ends as written (an include directory).
std::string FileNamedAt(const Context &ctx, const std::string &path, Position at) {
  const std::string line = LineOf(ctx, path, at.line);
  const uint32_t column = ByteColumn(line, at.character, ctx.enc);
  int depth = 0;
  // The line is lexed on its own with a depth of 0, as if no block comment were open above it.
  const std::vector<Token> tokens = Lex(line, depth);
  const std::string word = WordOf(line, tokens);
  if (word != "include" && word != "incbin") return {};
  for (const Token &t : tokens) {
    // The cursor counts as on the string anywhere from its opening quote to just behind its last
    // character. A token shorter than two bytes cannot hold a pair of quotes, and the subtraction
    // in the next step would wrap.
    if (t.kind != TokenKind::kString || column < t.begin || column > t.end || t.end - t.begin < 2) continue;
    // Drops the quotes: a token from 8 to 15 holds five bytes of name, starting at 9.
    const std::string name = line.substr(t.begin + 1, t.end - t.begin - 2);
    // For a path without a slash, rfind gives npos, and adding 1 wraps it to 0, so the directory
    // is empty and the name stands alone.
    const std::string here = NormalPath(path.substr(0, path.rfind('/') + 1) + name);
    std::string found;
    // An exact match returns at once, while a match by ending is only remembered. The loop has to
    // go on after one, since the exact file may come later in the list. Among several matches by
    // ending the last one is used.
    for (const auto &f : ctx.index.result().filesRead) {
      if (f.path == here) return here;
      if (f.path.size() > name.size() && EndsWithPath(f.path, name)) found = f.path;
    }
    return found;
  }
  return {};
}

}  // namespace

json Definition(const Context &ctx, const std::string &path, Position at) {
  json out = json::array();
  // The file name is tried before the symbols, so that a jump from the string of an INCLUDE opens
  // the file at its top even where the index has no reference for it.
  const std::string file = FileNamedAt(ctx, path, at);
  if (!file.empty()) return json::array({FileStart(file)});
  for (const size_t s : SymbolsUnder(ctx, path, at)) {
    const Symbol &symbol = ctx.index.symbols()[s];
    // For included and binary files the symbol's name is itself the path, and the target is the
    // start of that file.
    if (symbol.kind == K::kInclude || symbol.kind == K::kBinary) {
      out.push_back(FileStart(symbol.name));
      continue;
    }
    // A symbol from the command line has no source to jump to. Further down, a location already in
    // the list is skipped, because two symbols may be defined at the same place.
    if (symbol.definition.path.empty()) continue;
    const json loc = LocationOf(ctx, symbol.definition);
    if (std::find(out.begin(), out.end(), loc) == out.end()) out.push_back(loc);
  }
  return out;
}

json References(const Context &ctx, const std::string &path, Position at, bool withDefinition) {
  json out = json::array();
  const std::vector<size_t> symbols = SymbolsUnder(ctx, path, at);
  // The key is the same path, line and begin that UniquePlaces uses, so a place that is a
  // definition can be recognised without knowing which of the symbols it belongs to.
  std::set<std::tuple<std::string, uint32_t, uint32_t>> definitions;
  for (const size_t s : symbols) {
    const Place &d = ctx.index.symbols()[s].definition;
    definitions.insert({d.path, d.line, d.begin});
  }
  for (const Place &p : UniquePlaces(ctx, symbols)) {
    if (!withDefinition && definitions.count({p.path, p.line, p.begin})) continue;
    out.push_back(LocationOf(ctx, p));
  }
  return out;
}

json Highlights(const Context &ctx, const std::string &path, Position at) {
  json out = json::array();
  const std::vector<size_t> symbols = SymbolsUnder(ctx, path, at);
  for (const Place &p : UniquePlaces(ctx, symbols)) {
    if (p.path != path) continue;
    bool isDefinition = false;
    for (const size_t s : symbols) {
      const Place &d = ctx.index.symbols()[s].definition;
      isDefinition |= d.path == p.path && d.line == p.line && d.begin == p.begin;
    }
    // In the protocol 3 marks a write and 2 a read; the definition is shown as the write and its
    // uses as reads.
    out.push_back({{"range", RangeOf(ctx, p)}, {"kind", isDefinition ? 3 : 2}});
  }
  return out;
}

// ------------------------------------------------------------ rename

namespace {

// Modules, temporary labels and files are not in the list, so FindTarget passes them over and
// answers with its message when nothing else is under the cursor.
bool Renamable(K kind) {
  return kind == K::kLabel || kind == K::kLocal || kind == K::kMacroLocal || kind == K::kMember ||
         kind == K::kMacro || kind == K::kDefine || kind == K::kStructure;
}

// Which names a new name may not take: labels, structures and members
// share the label table; macros and defines have tables of their own.
int Family(K kind) {
  if (kind == K::kMacro) return 1;
  if (kind == K::kDefine) return 2;
  return 0;
}

// What FindTarget fills in for both rename requests. After it succeeds, symbols holds at least one
// entry, all of them of one kind, so the code that follows may take symbols[0] to speak for the
// group.
struct RenameTarget {
  std::vector<size_t> symbols;
  std::string oldShort;  // as written at the definition, without . and @
  Place at;              // the name under the cursor
};

bool FindTarget(const Context &ctx, const std::string &path, Position at, RenameTarget &target,
                std::string &error) {
  const std::vector<size_t> under = SymbolsUnder(ctx, path, at);
  for (const size_t s : under) {
    const Symbol &symbol = ctx.index.symbols()[s];
    if (!Renamable(symbol.kind) || symbol.definition.path.empty()) continue;
    // The first renamable symbol sets the kind, and those of another kind are left out. A macro
    // and a label that share a spelling are thus not renamed together, and Clash can read the
    // family from the first symbol alone.
    if (!target.symbols.empty() && ctx.index.symbols()[target.symbols[0]].kind != symbol.kind) continue;
    target.symbols.push_back(s);
  }
  if (target.symbols.empty()) {
    error = under.empty() ? "There is no symbol here to rename."
                          : "Only labels, macros, DEFINE names and structures defined in a source can be renamed.";
    return false;
  }
  const Symbol &first = ctx.index.symbols()[target.symbols[0]];
  // The name is taken from the source so that it matches what the edits will replace; .loop
  // becomes loop. When the place yields no text, the short name from the index stands in.
  std::string written = TextAt(ctx, first.definition);
  while (!written.empty() && (written[0] == '.' || written[0] == '@')) written.erase(0, 1);
  target.oldShort = written.empty() ? ShortName(first) : written;
  const uint32_t column = ByteAt(ctx, path, at);
  // Looks for the recorded place that holds the cursor, with the position just behind the name
  // still counting. Places count lines from 1, hence at.line + 1.
  for (const Place &p : UniquePlaces(ctx, target.symbols))
    if (p.path == path && p.line == at.line + 1 && column >= p.begin && column <= p.end) target.at = p;
  // SymbolsUnder may have found the symbol by spelling alone, as on a line that was not assembled.
  // No recorded place covers the cursor then, and NamePlaces would not edit the very name the user
  // pointed at, so the rename is refused.
  if (target.at.path.empty()) {
    error = "The name under the cursor is not one the assembler recorded.";
    return false;
  }
  return true;
}

bool EndsWith(const std::string &s, const std::string &tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool ValidName(const std::string &name) {
  // Accepts 1 to 64 characters. The empty test comes first because name[0] is read in the same
  // condition.
  if (name.empty() || name.size() > 64 || !IsNameStart(name[0])) return false;
  return std::all_of(name.begin(), name.end(), IsNameChar);
}

// Why `newFull` may not be taken, or empty.
std::string Clash(const Context &ctx, const RenameTarget &target, const std::string &newShort,
                  const std::string &newFull) {
  const Symbol &first = ctx.index.symbols()[target.symbols[0]];
  const int family = Family(first.kind);
  for (const Symbol &s : ctx.index.symbols()) {
    // Symbols with the target's own full name do not count as a clash, so typing the old name
    // again is not refused on its own account.
    if (s.name == first.name) continue;
    // Family puts every kind it does not single out into 0, the label table. Files, modules and
    // temporary labels land there too and are excluded by hand; otherwise a module gfx would keep
    // a label from being called gfx.
    const bool sameFamily = Family(s.kind) == family && s.kind != K::kInclude && s.kind != K::kBinary &&
                            s.kind != K::kModule && s.kind != K::kTemporary;
    const bool taken = sameFamily && s.name == newFull;
    // A define replaces every identifier of its name, so it may share it
    // with nothing; a module label hides a global one of its short name.
    const bool defineHit = (first.kind == K::kDefine) != (s.kind == K::kDefine) && ShortName(s) == newShort &&
                           (first.kind == K::kDefine || s.kind == K::kDefine);
    // This concerns a target whose full name carries a qualifier. Renaming gfx.draw to start gives
    // gfx.start; if a global label start exists, uses of start inside gfx would then mean the
    // renamed label, so the name is refused.
    const bool hides = first.kind == K::kLabel && s.kind == K::kLabel && newFull != newShort && s.name == newShort;
    if (taken || defineHit || hides) {
      const std::string where = s.definition.path.empty() ? "on the command line" : "at " + Where(s.definition);
      return "Cannot rename to " + newShort + ": " + s.name + " is already defined " + where + ".";
    }
  }
  return {};
}

// The macro whose body holds `line` of `path`, if any.
const Symbol *MacroAround(const Context &ctx, const std::string &path, uint32_t line) {
  for (const Symbol &s : ctx.index.symbols()) {
    if (s.kind != K::kMacro || s.definition.path != path) continue;
    for (const Block &b : ctx.docs.BlocksOf(path))
      if (b.opener == "macro" && b.first == s.definition.line - 1 && line - 1 > b.first && line - 1 < b.last)
        return &s;
  }
  return nullptr;
}

// The names `word` written as whole names after the statement word of the
// line of `call`.
void NamesInArguments(const Context &ctx, const Place &call, const std::string &word, std::vector<Place> &out) {
  const std::string line = LineOf(ctx, call.path, call.line - 1);
  int depth = 0;
  for (const Token &t : Lex(line, depth)) {
    // Tokens that begin before the end of the call's recorded place are the label field and the
    // macro's own name, which are not arguments.
    if (t.kind != TokenKind::kName || t.begin < call.end) continue;
    const std::string name = line.substr(t.begin, t.end - t.begin);
    // The word must be the whole name or follow a dot. For the word start, gfx.start at columns 12
    // to 21 yields 16 to 21, so the qualifier is left alone, while restart does not match at all.
    if (EndsWith(name, word) && (name.size() == word.size() || name[name.size() - word.size() - 1] == '.'))
      out.push_back({call.path, call.line, t.end - static_cast<uint32_t>(word.size()), t.end});
  }
}

// Where the name stands at each place of the target. A use the engine
// records as a whole line of a macro body came through an argument: the
// name is then looked for in the arguments of the macro's calls. A use
// found nowhere refuses the rename rather than leave it behind.
bool NamePlaces(const Context &ctx, const RenameTarget &target, std::vector<Place> &out, std::string &error) {
  std::set<std::tuple<std::string, uint32_t, uint32_t>> seen;
  // Two uses inside a macro body can both lead back to the same argument of a call. The set lets
  // one edit through for each place, as the protocol does not allow edits that overlap.
  const auto keep = [&](const Place &p) {
    if (seen.insert({p.path, p.line, p.begin}).second) out.push_back(p);
  };
  for (const Place &p : UniquePlaces(ctx, target.symbols)) {
    if (EndsWith(TextAt(ctx, p), target.oldShort)) {
      // Only the tail that spells the old name is kept, so a qualifier, dot or @ in front survives
      // the edit: sys.wait at columns 4 to 12, with the old name wait, becomes 8 to 12.
      keep({p.path, p.line, p.end - static_cast<uint32_t>(target.oldShort.size()), p.end});
      continue;
    }
    const Symbol *macro = MacroAround(ctx, p.path, p.line);
    std::vector<Place> found;
    if (macro)
      for (const Place &call : macro->references) NamesInArguments(ctx, call, target.oldShort, found);
    // Reached when the recorded place does not end in the old name, and either no macro body
    // surrounds it or no call passes the name. Leaving such a use out would break the program
    // after the rename.
    if (found.empty()) {
      error = "Cannot rename: a use of " + target.oldShort + " at " + Where(p) + " is not where its name is written.";
      return false;
    }
    for (const Place &f : found) keep(f);
  }
  return true;
}

}  // namespace

json PrepareRename(const Context &ctx, const std::string &path, Position at, std::string &error) {
  RenameTarget target;
  // A null answer goes together with a filled error, which carries the reason for the user. Rename
  // follows the same convention.
  if (!FindTarget(ctx, path, at, target, error)) return nullptr;
  return {{"range", RangeOf(ctx, target.at)}, {"placeholder", target.oldShort}};
}

json Rename(const Context &ctx, const std::string &path, Position at, const std::string &newName,
            std::string &error) {
  RenameTarget target;
  if (!FindTarget(ctx, path, at, target, error)) return nullptr;
  // A leading dot or @ may be typed, but the old one stays in the source, so only the bare name is
  // checked and inserted. All the tests below run before the edits are built, which means a
  // refused rename returns no partial change.
  std::string newShort = newName;
  while (!newShort.empty() && (newShort[0] == '.' || newShort[0] == '@')) newShort.erase(0, 1);
  if (!ValidName(newShort)) {
    error = "\"" + newName + "\" is not a valid name: a letter or _, then letters, digits and _.?!#@.";
    return nullptr;
  }
  if (Classify(newShort) == Keyword::kRegister) {
    error = "\"" + newShort + "\" is a register or condition name: an operand could not name the label.";
    return nullptr;
  }
  const Symbol &first = ctx.index.symbols()[target.symbols[0]];
  // The new full name is made by cutting the old short name off the end, so the full name has to
  // end with it. For gfx.draw renamed to paint, cutting 4 of 8 bytes leaves gfx. and gives
  // gfx.paint.
  if (!EndsWith(first.name, target.oldShort)) {
    error = "The name " + first.name + " cannot be renamed here.";
    return nullptr;
  }
  const std::string newFull = first.name.substr(0, first.name.size() - target.oldShort.size()) + newShort;
  error = Clash(ctx, target, newShort, newFull);
  if (!error.empty()) return nullptr;
  std::vector<Place> names;
  if (!NamePlaces(ctx, target, names, error)) return nullptr;
  json changes = json::object();
  // Edits are grouped by file address; the first push for a file turns the null entry into a list.
  // Nothing is changed here, the editor applies the edits.
  for (const Place &p : names)
    changes[PathToUri(p.path)].push_back({{"range", RangeOf(ctx, p)}, {"newText", newShort}});
  return {{"changes", changes}};
}

// ------------------------------------------------------------ symbols

namespace {

// LSP symbol kinds.
enum LspSymbol { kSymModule = 2, kSymFunction = 12, kSymVariable = 13, kSymConstant = 14, kSymString = 15,
                 kSymField = 8, kSymStruct = 23 };

// Tells a constant from an address label by lexing the definition line again. The statement word
// equ or field decides it, as does an = sign that stands as a token; one inside a string or a
// comment does not count.
bool IsEqu(const Context &ctx, const Place &definition) {
  const std::string line = LineOf(ctx, definition.path, definition.line - 1);
  int depth = 0;
  const std::vector<Token> tokens = Lex(line, depth);
  const std::string word = WordOf(line, tokens);
  if (word == "equ" || word == "field") return true;
  for (const Token &t : tokens)
    if (t.kind == TokenKind::kOther && line[t.begin] == '=') return true;
  return false;
}

int LspKind(const Context &ctx, const Symbol &s) {
  switch (s.kind) {
    case K::kModule: return kSymModule;
    case K::kMacro: return kSymFunction;
    case K::kStructure: return kSymStruct;
    case K::kMember: return kSymField;
    case K::kDefine: return kSymString;
    default: return IsEqu(ctx, s.definition) ? kSymConstant : kSymVariable;
  }
}

// Shared by the outline and the search over the workspace, so both leave out the same kinds.
bool InOutline(K kind) {
  return kind != K::kMacroLocal && kind != K::kTemporary && kind != K::kInclude && kind != K::kBinary;
}

std::string Detail(const Symbol &s) {
  if (s.hasValue) return Hex(s.value);
  return {};
}

// The parent of a local or member by its full name ("start.loop" in "start").
std::string ParentName(const Symbol &s) {
  if (s.kind != K::kLocal && s.kind != K::kMember) return {};
  // Only the last dot separates, so gfx.start.loop belongs to gfx.start and not to gfx.
  const size_t dot = s.name.rfind('.');
  return dot == std::string::npos ? std::string() : s.name.substr(0, dot);
}

// One entry of the outline while the tree is put together. Here symbol is a position in the index,
// but children are positions in the list of nodes, so a node can be hung under a parent without
// being moved or copied.
struct OutlineNode {
  size_t symbol;
  uint32_t first, last;  // lines from 0
  std::vector<size_t> children;
};

}  // namespace

json DocumentSymbols(const Context &ctx, const std::string &path, bool hierarchical) {
  const auto &symbols = ctx.index.symbols();
  std::vector<size_t> mine;
  for (size_t i = 0; i < symbols.size(); ++i)
    if (symbols[i].definition.path == path && InOutline(symbols[i].kind)) mine.push_back(i);
  // Source order, by line and then by column. Children are attached while walking this order, so
  // they come out sorted as well.
  std::sort(mine.begin(), mine.end(), [&](size_t a, size_t b) {
    return symbols[a].definition.line != symbols[b].definition.line
               ? symbols[a].definition.line < symbols[b].definition.line
               : symbols[a].definition.begin < symbols[b].definition.begin;
  });
  if (!hierarchical) {
    json flat = json::array();
    for (const size_t i : mine)
      flat.push_back({{"name", symbols[i].name}, {"kind", LspKind(ctx, symbols[i])},
                      {"location", LocationOf(ctx, symbols[i].definition)}});
    return flat;
  }
  const Text *text = ctx.docs.Get(path);
  const std::vector<Block> &blocks = ctx.docs.BlocksOf(path);
  std::vector<OutlineNode> nodes;
  std::map<std::string, size_t> byName;
  for (const size_t i : mine) {
    const uint32_t line0 = symbols[i].definition.line - 1;
    OutlineNode node{i, line0, line0, {}};
    // Only a module, macro or structure stretches over the block that opens on its line. Other
    // symbols begin as a single line.
    for (const Block &b : blocks)
      if (b.first == line0 && (symbols[i].kind == K::kModule || symbols[i].kind == K::kMacro ||
                               symbols[i].kind == K::kStructure))
        node.last = b.last;
    // When a name is defined more than once in the file, emplace keeps the first node, and locals
    // and members are hung under that one.
    byName.emplace(symbols[i].name, nodes.size());
    nodes.push_back(node);
  }
  std::vector<bool> placed(nodes.size(), false);
  for (size_t n = 0; n < nodes.size(); ++n) {
    const auto parent = byName.find(ParentName(symbols[nodes[n].symbol]));
    // A node must not become its own child, since emit would then never return.
    if (parent == byName.end() || parent->second == n) continue;
    nodes[parent->second].children.push_back(n);
    nodes[parent->second].last = std::max(nodes[parent->second].last, nodes[n].last);
    placed[n] = true;
  }
  // What is defined inside a module block belongs to the module.
  for (size_t m = 0; m < nodes.size(); ++m) {
    if (symbols[nodes[m].symbol].kind != K::kModule) continue;
    // Nodes that found a parent by name keep it: .loop stays under start, and start itself goes to
    // the module. The comparisons are strict, so what stands on the opening or closing line of the
    // block is not drawn in.
    for (size_t n = 0; n < nodes.size(); ++n)
      if (!placed[n] && n != m && nodes[n].first > nodes[m].first && nodes[n].first < nodes[m].last) {
        nodes[m].children.push_back(n);
        placed[n] = true;
      }
  }
  // Builds the JSON of a node and, by calling itself, of its children. It is a std::function
  // because a plain lambda cannot refer to itself by name.
  std::function<json(size_t)> emit = [&](size_t n) {
    const Symbol &s = symbols[nodes[n].symbol];
    const std::string lastLine = text ? text->Line(nodes[n].last) : std::string();
    json range = RangeOf(ctx, s.definition);
    // The range runs from column 0 of the definition to the end of the last line, so that it
    // contains the selection range, as the protocol demands.
    range["start"]["character"] = 0;
    range["end"] = MakePosition(nodes[n].last, ClientColumn(lastLine, static_cast<uint32_t>(lastLine.size()), ctx.enc));
    json children = json::array();
    for (const size_t c : nodes[n].children) children.push_back(emit(c));
    // A local or member is shown by its short name, as its parent already gives the rest. A local
    // gets its dot back: start.loop is listed as .loop.
    const std::string name = s.kind == K::kLocal ? "." + ShortName(s) : s.kind == K::kMember ? ShortName(s) : s.name;
    json out = {{"name", name}, {"kind", LspKind(ctx, s)}, {"range", range},
                {"selectionRange", RangeOf(ctx, s.definition)}, {"children", children}};
    const std::string detail = Detail(s);
    if (!detail.empty()) out["detail"] = detail;
    return out;
  };
  json tree = json::array();
  for (size_t n = 0; n < nodes.size(); ++n)
    if (!placed[n]) tree.push_back(emit(n));
  return tree;
}

void WorkspaceSymbols(const Context &ctx, const std::string &query, json &out, size_t limit) {
  const std::string q = Lower(query);
  for (const Symbol &s : ctx.index.symbols()) {
    // The limit counts what is already in the list, so a caller can pass the same list for several
    // programs and still get at most that many entries. An empty query matches every name;
    // otherwise a part of the name is enough, in either case.
    if (out.size() >= limit) return;
    if (!InOutline(s.kind) || s.definition.path.empty()) continue;
    if (!q.empty() && Lower(s.name).find(q) == std::string::npos) continue;
    out.push_back({{"name", s.name}, {"kind", LspKind(ctx, s)}, {"location", LocationOf(ctx, s.definition)}});
  }
}

// ------------------------------------------------------------ hover

namespace {

std::string Code(const std::string &text) { return "```z80\n" + text + "\n```\n"; }

// The lines of the block opened at a definition line, at most `limit`.
std::string BlockText(const Context &ctx, const Place &definition, size_t limit) {
  const Text *text = ctx.docs.Get(definition.path);
  if (!text) return {};
  // A definition line that opens no block is shown by itself, since last stays equal to first.
  const uint32_t first = definition.line - 1;
  uint32_t last = first;
  for (const Block &b : ctx.docs.BlocksOf(definition.path))
    if (b.first == first) last = b.last;
  std::string out;
  for (uint32_t n = first; n <= last && n - first < limit; ++n) out += text->Line(n) + "\n";
  // With a limit of 40, a block of 40 lines has a difference of 39 and is shown whole; one of 41
  // lines is cut after 40 and gets the dots. The final line end is then removed, as Code adds its
  // own.
  if (last - first >= limit) out += "...\n";
  if (!out.empty()) out.pop_back();
  return out;
}

std::string DefineText(const Context &ctx, const Symbol &s) {
  const std::string line = LineOf(ctx, s.definition.path, s.definition.line - 1);
  // The line may have become shorter since the assembly, and substr throws when its start lies
  // beyond the end. For DEFINE SIZE 10 the name ends at 11, and what remains after the blanks is
  // 10.
  if (s.definition.end > line.size()) return {};
  std::string rest = line.substr(s.definition.end);
  const size_t first = rest.find_first_not_of(" \t");
  return first == std::string::npos ? std::string() : rest.substr(first);
}

std::string ValueText(uint32_t v) { return Hex(v) + " (" + std::to_string(v) + ")"; }

std::string MembersText(const Context &ctx, const Symbol &structure) {
  std::string out;
  for (const Symbol &m : ctx.index.symbols()) {
    // The dot is part of the comparison, so the members of Point do not include those of Point2.
    // For a member, the value is printed as its offset.
    if (m.kind != K::kMember || m.name.compare(0, structure.name.size() + 1, structure.name + ".") != 0) continue;
    out += "- `" + m.name.substr(structure.name.size() + 1) + "` at offset " + std::to_string(m.value) + "\n";
  }
  return out;
}

std::string SymbolHover(const Context &ctx, const Symbol &s) {
  std::string out;
  const std::string where = s.definition.path.empty() ? "Defined on the command line."
                                                      : "Defined at " + Where(s.definition) + ".";
  // The cases with a text of their own return from inside the switch. Labels, locals, members,
  // macro locals and temporary labels leave it through the default and get the name, the
  // expression of a constant and the value.
  switch (s.kind) {
    case K::kMacro:
      return Code(BlockText(ctx, s.definition, 40)) + where;
    case K::kDefine:
      return Code("DEFINE " + s.name + " " + DefineText(ctx, s)) + where;
    case K::kStructure: {
      out = Code("STRUCT " + s.name);
      if (s.hasValue) out += "Size: " + std::to_string(s.value) + " bytes\n\n";
      const std::string members = MembersText(ctx, s);
      if (!members.empty()) out += "Members:\n" + members + "\n";
      return out + where;
    }
    case K::kModule:
      return Code("MODULE " + s.name) + where;
    case K::kInclude:
    case K::kBinary:
      return "`" + s.name + "`";
    default:
      break;
  }
  out = Code(s.kind == K::kTemporary ? ShortName(s) : s.name);
  if (IsEqu(ctx, s.definition))
    out += "`" + OperandText(LineOf(ctx, s.definition.path, s.definition.line - 1)) + "`\n\n";
  if (s.hasValue) out += "Value: " + ValueText(s.value) + "\n\n";
  return out + where;
}

std::string CyclesText(const korvan::LineRecord &r) {
  // A negative count means there is no timing to show. An instruction with two timings prints the
  // taken one first, as in 12/7T; when both are equal the number stands once.
  if (r.cyclesTaken < 0) return {};
  if (r.cyclesNotTaken >= 0 && r.cyclesNotTaken != r.cyclesTaken)
    return std::to_string(r.cyclesTaken) + "/" + std::to_string(r.cyclesNotTaken) + "T";
  return std::to_string(r.cyclesTaken) + "T";
}

std::string BytesText(const std::vector<uint8_t> &bytes, size_t limit) {
  std::string out;
  char b[4];
  for (size_t i = 0; i < bytes.size() && i < limit; ++i) {
    std::snprintf(b, sizeof b, "%02X", bytes[i]);
    out += (i ? " " : "") + std::string(b);
  }
  // The total follows only when bytes were left out: 40 bytes with a limit of 16 show the first 16
  // and then the count of 40.
  if (bytes.size() > limit) out += " ... (" + std::to_string(bytes.size()) + " bytes)";
  return out;
}

std::string LineHover(const std::vector<const korvan::LineRecord *> &records) {
  std::string out;
  size_t shown = 0;
  for (const auto *r : records) {
    if (r->bytes.empty() && r->cyclesTaken < 0) continue;
    // A source line can have many records, for example when it is assembled repeatedly. Records
    // with neither bytes nor timing are skipped before counting, so eight useful ones are shown,
    // and the ninth becomes the dots.
    if (++shown > 8) {
      out += "...\n";
      break;
    }
    out += "Address " + Hex(r->address);
    if (!r->bytes.empty()) out += ", bytes `" + BytesText(r->bytes, 16) + "`";
    const std::string cycles = CyclesText(*r);
    if (!cycles.empty()) out += ", T-states " + cycles;
    out += "\n\n";
  }
  return out;
}

}  // namespace

json Hover(const Context &ctx, const std::string &path, Position at) {
  std::string markdown;
  const std::vector<size_t> under = SymbolsUnder(ctx, path, at);
  // Only the first symbol is described, even when several share the name. The divider is added
  // only when a text for the line follows it, and null tells the editor to show nothing.
  if (!under.empty()) markdown = SymbolHover(ctx, ctx.index.symbols()[under[0]]);
  const std::string line = LineHover(ctx.index.LinesAt(path, at.line + 1));
  if (!line.empty()) markdown = markdown.empty() ? line : markdown + "\n\n---\n\n" + line;
  if (markdown.empty()) return nullptr;
  return {{"contents", {{"kind", "markdown"}, {"value", markdown}}}};
}

// ------------------------------------------------------------ completion

namespace {

enum CompletionKind { kCompFunction = 3, kCompField = 5, kCompVariable = 6, kCompModule = 9, kCompValue = 12,
                      kCompKeyword = 14, kCompConstant = 21, kCompStruct = 22 };

// Bounds the size of an answer. When it is reached, the list is marked incomplete, which makes the
// editor ask again as more is typed instead of filtering what it has.
constexpr size_t kMaxItems = 500;

bool StartsWithNoCase(const std::string &s, const std::string &prefix) {
  if (s.size() < prefix.size()) return false;
  return Lower(s.substr(0, prefix.size())) == Lower(prefix);
}

// Collects the proposals of one request. The prefix and the replaced range have to be set before
// the first Add, because each item is tested against the one and carries a copy of the other.
struct Completions {
  json items = json::array();
  std::set<std::string> seen;
  bool incomplete = false;
  std::string prefix;
  json replace;  // the range the typed prefix covers

  void Add(const std::string &text, int kind, const std::string &detail) {
    // A text offered twice keeps the kind and detail of its first Add. Duplicates leave before the
    // size test, so they cannot mark a full list as incomplete. The explicit range makes the
    // editor replace the whole prefix, dots included, whatever it takes for a word itself.
    if (!StartsWithNoCase(text, prefix) || !seen.insert(text).second) return;
    if (items.size() >= kMaxItems) {
      incomplete = true;
      return;
    }
    json item = {{"label", text}, {"kind", kind}, {"textEdit", {{"range", replace}, {"newText", text}}},
                 {"filterText", text}};
    if (!detail.empty()) item["detail"] = detail;
    items.push_back(item);
  }
};

// Keywords in the case of what is typed.
std::string Cased(const std::string &word, const std::string &typed) {
  // Upper case needs at least one capital and no small letter: LD gives capitals, while Ld, an
  // empty prefix or a lone dot leave the word as the table has it.
  const bool upper = !typed.empty() && std::all_of(typed.begin(), typed.end(), [](char c) {
    return !(c >= 'a' && c <= 'z');
  }) && std::any_of(typed.begin(), typed.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  if (!upper) return word;
  std::string out = word;
  for (char &c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The global label in force at `line0` of `path`: the last one defined
// above it in that file.
const Symbol *GlobalAt(const Context &ctx, const std::string &path, uint32_t line0) {
  // A label on the cursor's own line counts too, and of two on the same line the later in the
  // index wins. Constants do not open a scope for locals; that test comes last because it lexes
  // the definition line again.
  const Symbol *best = nullptr;
  for (const Symbol &s : ctx.index.symbols())
    if (s.kind == K::kLabel && s.definition.path == path && s.definition.line <= line0 + 1 &&
        (!best || s.definition.line >= best->definition.line) && !IsEqu(ctx, s.definition))
      best = &s;
  return best;
}

std::string MacroSignature(const Context &ctx, const Symbol &macro) {
  const MacroHeader h = ReadMacroHeader(LineOf(ctx, macro.definition.path, macro.definition.line - 1));
  std::string out = macro.name;
  for (size_t i = 0; i < h.params.size(); ++i) out += (i ? ", " : " ") + h.params[i];
  return out;
}

void StatementWords(const Context &ctx, Completions &c) {
  for (const auto &m : Mnemonics()) c.Add(Cased(m, c.prefix), kCompKeyword, "instruction");
  for (const auto &d : Directives()) c.Add(Cased(d, c.prefix), kCompKeyword, "directive");
  // Macros and structures can stand in the same field as an instruction, so they are offered
  // beside the mnemonics. Names of the program keep their own spelling; only keywords follow the
  // case being typed.
  for (const Symbol &s : ctx.index.symbols()) {
    if (s.kind == K::kMacro) c.Add(s.name, kCompFunction, MacroSignature(ctx, s));
    if (s.kind == K::kStructure) c.Add(s.name, kCompStruct, s.hasValue ? std::to_string(s.value) + " bytes" : "");
  }
}

void OperandWords(const Context &ctx, const std::string &path, uint32_t line0, Completions &c) {
  const std::string module = ModuleAt(ctx.docs.BlocksOf(path), line0);
  const auto &symbols = ctx.index.symbols();
  // A leading dot asks for the locals of the global label above the cursor. With start in force,
  // start.loop is offered as .loop; without a global label there is nothing to offer.
  if (!c.prefix.empty() && c.prefix[0] == '.') {
    const Symbol *global = GlobalAt(ctx, path, line0);
    if (!global) return;
    for (const Symbol &s : symbols)
      if (s.kind == K::kLocal && s.name.compare(0, global->name.size() + 1, global->name + ".") == 0)
        c.Add("." + s.name.substr(global->name.size() + 1), kCompVariable, Detail(s));
    return;
  }
  const size_t dot = c.prefix.rfind('.');
  if (dot != std::string::npos) {
    // A qualified name: what stands under the written qualifier, from the
    // module at the cursor or from the top.
    const std::string qualifier = c.prefix.substr(0, dot + 1);
    // For the prefix gfx.dr the qualifier is gfx. with its dot. A symbol gfx.draw is offered as it
    // is; with the cursor in module engine, engine.gfx.draw is offered as gfx.draw too, since that
    // is how it can be written there.
    for (const Symbol &s : symbols) {
      if (!IsLabelKind(s.kind) && s.kind != K::kStructure) continue;
      if (!module.empty() && s.name.compare(0, module.size() + 1 + qualifier.size(), module + "." + qualifier) == 0)
        c.Add(s.name.substr(module.size() + 1), s.kind == K::kMember ? kCompField : kCompVariable, Detail(s));
      if (s.name.compare(0, qualifier.size(), qualifier) == 0)
        c.Add(s.name, s.kind == K::kMember ? kCompField : kCompVariable, Detail(s));
    }
    return;
  }
  for (const Symbol &s : symbols) {
    switch (s.kind) {
      case K::kLabel:
        // A label of the module at the cursor is offered both by its short name and by its full
        // one. Locals and members are not offered here, as writing them takes a dot, which the two
        // cases above handle.
        if (!module.empty() && s.name.compare(0, module.size() + 1, module + ".") == 0)
          c.Add(s.name.substr(module.size() + 1), kCompVariable, Detail(s));
        c.Add(s.name, IsEqu(ctx, s.definition) ? kCompConstant : kCompVariable, Detail(s));
        break;
      case K::kModule: c.Add(s.name, kCompModule, "module"); break;
      case K::kDefine: c.Add(s.name, kCompConstant, "define"); break;
      case K::kStructure: c.Add(s.name, kCompStruct, Detail(s)); break;
      default: break;
    }
  }
  for (const auto &r : Registers()) c.Add(Cased(r, c.prefix), kCompValue, "register");
}

}  // namespace

// Works out the name being typed, rejects places where no name belongs, and then chooses between
// statement and operand proposals. The prefix runs back from the cursor over name characters, so
// text behind the cursor has no influence on it.
json Completion(const Context &ctx, const std::string &path, Position at) {
  const std::string line = LineOf(ctx, path, at.line);
  const uint32_t column = ByteColumn(line, at.character, ctx.enc);
  uint32_t begin = column;
  while (begin > 0 && IsNameChar(line[begin - 1])) --begin;
  Completions c;
  c.prefix = line.substr(begin, column - begin);
  c.replace = {{"start", MakePosition(at.line, ClientColumn(line, begin, ctx.enc))},
               {"end", MakePosition(at.line, at.character)}};
  int depth = 0;
  // Only the text up to the cursor is lexed. A comment or string token that reaches the end of it
  // therefore means that the cursor is inside it or directly behind it, and nothing is proposed.
  const std::vector<Token> tokens = Lex(line.substr(0, column), depth);
  for (const Token &t : tokens)
    if ((t.kind == TokenKind::kComment || t.kind == TokenKind::kString) && t.end >= column && t.begin < column)
      return {{"isIncomplete", false}, {"items", json::array()}};
  if (begin == 0) return {{"isIncomplete", false}, {"items", json::array()}};  // the label field
  // Lex changes the depth it is given, so it is set back to 0 before the whole line is lexed.
  const Statement s = Fields(line, Lex(line, depth = 0));
  // In a line with two blanks and then ld a,st the word begins at 2 and the prefix st at 7, which
  // makes it an operand. While ld itself is being typed, both begin at 2 and statement words are
  // offered.
  const bool statementWord = !s.hasWord || (begin <= s.word.begin);
  if (statementWord)
    StatementWords(ctx, c);
  else
    OperandWords(ctx, path, at.line, c);
  return {{"isIncomplete", c.incomplete}, {"items", c.items}};
}

json SignatureHelp(const Context &ctx, const std::string &path, Position at) {
  const std::string line = LineOf(ctx, path, at.line);
  const uint32_t column = ByteColumn(line, at.character, ctx.enc);
  int depth = 0;
  const std::vector<Token> tokens = Lex(line, depth);
  const Statement s = Fields(line, tokens);
  // There is no help while the cursor is on the macro's name or directly behind it; it starts one
  // column further on.
  if (!s.hasWord || column <= s.word.end) return nullptr;
  const std::string word = line.substr(s.word.begin, s.word.end - s.word.begin);
  const Symbol *macro = nullptr;
  for (const size_t i : ctx.index.Named(word))
    if (ctx.index.symbols()[i].kind == K::kMacro) macro = &ctx.index.symbols()[i];
  if (!macro) return nullptr;
  const MacroHeader h = ReadMacroHeader(LineOf(ctx, macro->definition.path, macro->definition.line - 1));
  int active = 0;
  // The active parameter is the number of commas between the name and the cursor, so after one
  // comma it is 1, the second parameter. A comma inside a string belongs to the string token and
  // is not counted.
  for (const Token &t : tokens)
    if (t.begin >= s.word.end && t.end <= column && t.kind == TokenKind::kOther && line[t.begin] == ',') ++active;
  json params = json::array();
  for (const auto &p : h.params) params.push_back({{"label", p}});
  return {{"signatures", {{{"label", MacroSignature(ctx, *macro)}, {"parameters", params}}}},
          {"activeSignature", 0}, {"activeParameter", active}};
}

// ------------------------------------------------------------ hints

json InlayHints(const Context &ctx, const std::string &path, uint32_t firstLine, uint32_t lastLine) {
  json out = json::array();
  const Text *text = ctx.docs.Get(path);
  if (!text) return out;
  // The client may ask for lines beyond the end of the text, so the last one is brought back to
  // the last line there is.
  lastLine = std::min<uint32_t>(lastLine, static_cast<uint32_t>(text->lineCount()) - 1);
  for (uint32_t n = firstLine; n <= lastLine; ++n) {
    const auto records = ctx.index.LinesAt(path, n + 1);
    const korvan::LineRecord *shown = nullptr;
    // The first record that has bytes or timing supplies the address and the T-states, and lines
    // without such a record get no hint.
    for (const auto *r : records)
      if (!r->bytes.empty() || r->cyclesTaken >= 0) {
        shown = r;
        break;
      }
    if (!shown) continue;
    std::string label = Hex(shown->address);
    const std::string cycles = CyclesText(*shown);
    if (!cycles.empty()) label += " " + cycles;
    // The count takes in all records of the line, so a line assembled three times reads like 8000h
    // 7T x3, with the address of the first useful one.
    if (records.size() > 1) label += " x" + std::to_string(records.size());
    const std::string line = text->Line(n);
    out.push_back({{"position", MakePosition(n, ClientColumn(line, static_cast<uint32_t>(line.size()), ctx.enc))},
                   {"label", label},
                   {"paddingLeft", true}});
  }
  return out;
}

// ------------------------------------------------------------ tokens

namespace {

// The values are sent to the client as positions in the tokenTypes list of SemanticLegend, so the
// two must keep the same order: kTypeRegister is 4 and stands for enumMember. A new type goes
// before kTypeNone, which has no entry in the list and is not sent.
enum TokenType { kTypeLabel, kTypeMacro, kTypeDefine, kTypeKeyword, kTypeRegister, kTypeNumber, kTypeString,
                 kTypeComment, kTypeModule, kTypeStruct, kTypeMember, kTypeNone };

int TypeOf(K kind) {
  switch (kind) {
    case K::kMacro: return kTypeMacro;
    case K::kDefine: return kTypeDefine;
    case K::kModule: return kTypeModule;
    case K::kStructure: return kTypeStruct;
    case K::kMember: return kTypeMember;
    // What the index records for these is the quoted file name, so it is coloured as the string it
    // is.
    case K::kInclude:
    case K::kBinary: return kTypeString;
    default: return kTypeLabel;
  }
}

// The type of a name the index did not place: a keyword, or a name of the
// program by its spelling.
int TypeByName(const Context &ctx, const std::string &word, bool labelField) {
  switch (Classify(word)) {
    case Keyword::kMnemonic:
    case Keyword::kDirective: return kTypeKeyword;
    // A register's name in column 0 is being defined as a label there, whereas mnemonics and
    // directives are keywords in either position.
    case Keyword::kRegister: return labelField ? kTypeLabel : kTypeRegister;
    case Keyword::kNone: break;
  }
  std::string bare = word;
  while (!bare.empty() && (bare[0] == '.' || bare[0] == '@')) bare.erase(0, 1);
  // The first symbol of that name decides, so the loop body runs at most once. An unknown name is
  // coloured only in the label field and is otherwise left plain.
  for (const size_t i : ctx.index.Named(bare)) return TypeOf(ctx.index.symbols()[i].kind);
  return labelField ? kTypeLabel : kTypeNone;
}

}  // namespace

const json &SemanticLegend() {
  // Modifiers are sent as bits, with bit 0 for the first entry; the value 1 that SemanticTokens
  // gives a definition thus means declaration.
  static const json legend = {
      {"tokenTypes", {"variable", "function", "macro", "keyword", "enumMember", "number", "string", "comment",
                      "namespace", "struct", "property"}},
      {"tokenModifiers", {"declaration"}}};
  return legend;
}

json SemanticTokens(const Context &ctx, const std::string &path) {
  json data = json::array();
  const Text *text = ctx.docs.Get(path);
  if (!text) return {{"data", data}};
  const auto &occurrences = ctx.index.OccurrencesIn(path);
  // Moves forward only, which relies on the occurrences being sorted by line and saves searching
  // the whole list for each line.
  size_t next = 0;  // the first occurrence not before the current line
  uint32_t lastLine = 0, lastStart = 0;
  // Carried from line to line, so that a block comment opened on one line colours the next ones.
  // This is why the lines are lexed from the top without skipping any.
  int depth = 0;
  for (uint32_t n = 0; n < text->lineCount(); ++n) {
    const std::string line = text->Line(n);
    const std::vector<Token> tokens = Lex(line, depth);
    while (next < occurrences.size() && occurrences[next].line < n + 1) ++next;
    for (const Token &t : tokens) {
      int type = kTypeNone, modifiers = 0;
      // The first occurrence that covers the whole token gives its type. Comments are not
      // recoloured, and a string only by a file name; without that rule, an occurrence that spans
      // a wider part of the line would colour its strings as well.
      for (size_t o = next; o < occurrences.size() && occurrences[o].line == n + 1; ++o)
        if (occurrences[o].begin <= t.begin && occurrences[o].end >= t.end && t.kind != TokenKind::kComment &&
            (t.kind != TokenKind::kString || TypeOf(ctx.index.symbols()[occurrences[o].symbol].kind) == kTypeString)) {
          type = TypeOf(ctx.index.symbols()[occurrences[o].symbol].kind);
          modifiers = occurrences[o].definition ? 1 : 0;
          break;
        }
      if (type == kTypeNone) {
        switch (t.kind) {
          case TokenKind::kComment: type = kTypeComment; break;
          case TokenKind::kString: type = kTypeString; break;
          // A number in column 0 stands in the label field and is coloured as a label.
          case TokenKind::kNumber: type = t.begin == 0 ? kTypeLabel : kTypeNumber; break;
          case TokenKind::kName: type = TypeByName(ctx, line.substr(t.begin, t.end - t.begin), t.begin == 0); break;
          case TokenKind::kOther: break;
        }
      }
      if (type == kTypeNone) continue;
      const uint32_t start = ClientColumn(line, t.begin, ctx.enc);
      const uint32_t length = ClientColumn(line, t.end, ctx.enc) - start;
      if (length == 0) continue;
      data.push_back(n - lastLine);
      data.push_back(n == lastLine ? start - lastStart : start);
      data.push_back(length);
      data.push_back(type);
      data.push_back(modifiers);
      lastLine = n;
      lastStart = start;
    }
  }
  return {{"data", data}};
}

// ------------------------------------------------------------ folding

json FoldingRanges(const Text &text) {
  json out = json::array();
  for (const Block &b : Blocks(text)) out.push_back({{"startLine", b.first}, {"endLine", b.last}, {"kind", "region"}});
  // Block comments over several lines.
  int depth = 0;
  uint32_t opened = 0;
  for (uint32_t n = 0; n < text.lineCount(); ++n) {
    // A comment fold runs from the line where the depth leaves 0 to the line where it returns to
    // 0. A comment closed on its own line does not raise the depth across lines and gives no fold,
    // and neither does one that is still open at the end of the text.
    const int before = depth;
    Lex(text.Line(n), depth);
    if (before == 0 && depth > 0) opened = n;
    if (before > 0 && depth == 0 && n > opened)
      out.push_back({{"startLine", opened}, {"endLine", n}, {"kind", "comment"}});
  }
  return out;
}

}  // namespace lsp
