// Messages: the records of errors, warnings and notes, printed in the
// chosen console format and kept for the caller.
#include "diagnostics.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "emission.h"
#include "io.h"
#include "listing.h"
#include "loose.h"
#include "reader.h"
#include "run.h"

[[noreturn]] void WriteError(const char *name) {
  Error("Write error (disk full?)", name, kFatal);
  ExitAssembler(1);
}

namespace {

// Builds "<head> FILE (LINE): MESSAGE[: CONTEXT]" with a final line break
// ("<head> MESSAGE[: CONTEXT]" for a write error after the passes).
// Outside every source file (after the passes) a message concerns no line:
// "<head> MESSAGE[: CONTEXT]", without FILE (LINE).
void FormatMessage(const char *head, const korvan::Diagnostic &d) {
  const char *const message = d.message.c_str();
  const char *const context = d.hasContext ? d.context.c_str() : nullptr;
  int n = !d.file.empty() ? snprintf(run.eline, sizeof(run.eline), "%s %s (%lu): %s", head, d.file.c_str(),
                                     (unsigned long)d.fileLine, message)
                          : snprintf(run.eline, sizeof(run.eline), "%s %s", head, message);
  if (n < 0) n = 0;
  if ((size_t)n >= sizeof(run.eline)) n = sizeof(run.eline) - 1;
  if (context) {
    int m = snprintf(run.eline + n, sizeof(run.eline) - n, ": %s", context);
    if (m > 0) n += m;
    if ((size_t)n >= sizeof(run.eline)) n = sizeof(run.eline) - 1;
  }
  if (!strchr(run.eline, '\n')) {
    if ((size_t)n >= sizeof(run.eline) - 1) n = sizeof(run.eline) - 2;
    run.eline[n] = '\n';
    run.eline[n + 1] = 0;
  }
}

// One line of the GNU format on stderr: "PATH:LINE: KIND: TEXT[: CONTEXT]"
// ("korvan: KIND: ..." without a place). A context that is the rest of a
// source line loses its line break, and any other control character (a
// tab) becomes a blank, so that the line is one line for every reader.
void GnuLine(const korvan::Place &at, const char *kind, const char *text, const char *context) {
  char out[4096];
  const size_t room = sizeof(out) - 1;  // for the final line break
  int n = !at.path.empty() ? snprintf(out, room, "%s:%lu: %s: %s", at.path.c_str(), (unsigned long)at.line, kind, text)
                           : snprintf(out, room, "korvan: %s: %s", kind, text);
  size_t len = n < 0 ? 0 : std::min((size_t)n, room - 1);
  if (context) {
    n = snprintf(out + len, room - len, ": %s", context);
    if (n > 0) len = std::min(len + (size_t)n, room - 1);
  }
  while (len && (unsigned char)out[len - 1] <= ' ') --len;
  for (size_t i = 0; i < len; ++i)
    if ((unsigned char)out[i] < ' ') out[i] = ' ';
  out[len++] = '\n';
  fwrite(out, 1, len, stderr);
}

korvan::Place PlaceOf(SourcePlace at) {
  korvan::Place p;
  if (at.path) p.path = at.path;
  p.line = at.line;
  return p;
}

// A note's text: a name, a path and a line number.
const size_t kNoteSize = 1024;

// A note at `at` whose text names `from` (a place in a file).
void AddNote(korvan::Diagnostic &d, SourcePlace at, const char *format, const char *name, SourcePlace from) {
  char text[kNoteSize];
  if (name)
    snprintf(text, sizeof(text), format, name, from.path, (unsigned long)from.line);
  else
    snprintf(text, sizeof(text), format, from.path, (unsigned long)from.line);
  d.notes.push_back({text, PlaceOf(at), PlaceOf(from)});
}

// The notes of a message: the line of each replayed body and of each
// included file that led to it, innermost first, each with the place it
// came from, which is the line of the note that follows. The main file came
// from the command line: its context ends the chain.
void ChainNotes(korvan::Diagnostic &d, SourcePlace at) {
  SourcePlace here = run.innermost && run.innermost->kind == ReadingContext::kFile ? at : CurrentPlace();
  for (const ReadingContext *c = run.innermost; c && c->from.path; c = c->outer) {
    if (c->kind == ReadingContext::kFile)
      AddNote(d, here, "included from %s:%lu", nullptr, c->from);
    else if (c->kind == ReadingContext::kMacro)
      AddNote(d, here, "in expansion of macro %s from %s:%lu", c->name, c->from);
    else
      AddNote(d, here, "in %s body from %s:%lu", c->name, c->from);
    here = c->from;
  }
}

// The columns of the offending text (the context's first line) on the line
// of the file being read, else the whole line; inside a replayed body the
// line's length is not known.
void FindColumns(korvan::Diagnostic &d, const char *context) {
  if (d.at.path.empty()) return;
  if (run.lijst || d.at.line != run.CurrentLocalLine || d.at.path != (run.filepath ? run.filepath : "")) {
    d.at.end = korvan::kLineEnd;
    return;
  }
  ColumnsOnLine(context, context ? strcspn(context, "\r\n") : 0, d.at.begin, d.at.end);
}

// A message as a record, with its place, columns and notes.
korvan::Diagnostic MakeRecord(SourcePlace at, korvan::Severity severity, const char *message, const char *context,
                              const OpenBlock *block, const char *fact = nullptr) {
  korvan::Diagnostic d;
  d.severity = severity;
  d.message = message;
  if (context) d.context = context;
  d.hasContext = context != nullptr;
  // The rest of a source line as context keeps its line break on the
  // console (which prints one there anyway); the record holds the text.
  if (!d.context.empty() && d.context.back() == '\n' && d.context.find('\n') == d.context.size() - 1)
    d.context.pop_back();
  d.file = run.filename;
  d.fileLine = run.CurrentLocalLine;
  d.at = PlaceOf(at);
  FindColumns(d, context);
  if (fact) d.notes.push_back({fact, d.at, d.at});
  if (block) {
    char text[64];
    snprintf(text, sizeof(text), "the %s opened here", block->keyword);
    d.notes.push_back({text, PlaceOf(block->at), PlaceOf(block->at)});
  }
  if (run.gnuformat || run.keepDiagnostics) ChainNotes(d, at);
  return d;
}

const char *KindText(korvan::Severity s) {
  return s == korvan::Severity::kError ? "error" : s == korvan::Severity::kWarning ? "warning" : "note";
}

// Prints a record in the chosen format (the listing keeps its own format in
// both), then keeps it for the caller.
void Show(korvan::Diagnostic &&d) {
  const char *const context = d.hasContext ? d.context.c_str() : nullptr;
  if (d.form == korvan::Form::kPlaced) {
    FormatMessage(d.severity == korvan::Severity::kError ? "**Error**" : "Warning", d);
    if (run.listfile && run.listfp) ListOut(run.eline, strlen(run.eline));
  }
  if (run.echo) {
    if (d.form == korvan::Form::kConsole || (d.form == korvan::Form::kBare && !run.gnuformat)) {
      if (context)
        printf("%s: %s\n", d.message.c_str(), context);
      else
        printf("%s\n", d.message.c_str());
    } else if (!run.gnuformat) {
      fputs(run.eline, stdout);
    } else {
      if (d.gnuMessage.empty())
        GnuLine(d.at, KindText(d.severity), d.message.c_str(), context);
      else
        GnuLine(d.at, KindText(d.severity), d.gnuMessage.c_str(), nullptr);
      for (const korvan::Note &n : d.notes) GnuLine(n.at, "note", n.text.c_str(), nullptr);
    }
  }
  if (run.keepDiagnostics) run.records.push_back(std::move(d));
}

// Counts an error; false when it is past --max-errors and not to be shown
// (a fatal one always is: it says why the run ended).
bool CountError(bool fatal) {
  ++run.ErrorCount;
  if (!run.maxerrors || fatal || run.ErrorCount - run.hiddenErrors <= run.maxerrors) return true;
  ++run.hiddenErrors;
  return false;
}

}  // namespace

void ReportHiddenErrors() {
  if (!run.hiddenErrors) return;
  char text[96];
  snprintf(text, sizeof text, "%d more errors not shown (--max-errors=%d)", run.hiddenErrors, run.maxerrors);
  run.hiddenErrors = 0;
  Message(text, "");
}

void ErrorAt(SourcePlace at, const char *message, const char *context, ErrorLevel level, const OpenBlock *block,
             const char *fact) {
  const int current = (int)run.CurrentLocalLine;
  if (run.skiperrors && current == run.PreviousErrorLine && level != kFatal) return;
  if (level == kErrorOnce && current == run.PreviousErrorLine) return;
  if (level == kErrorPass1 && run.pass != 1) return;
  if ((level == kErrorPass2 || level == kErrorOnce || level == kErrorSkipLine) && run.pass != 2) return;
  run.skiperrors = level == kErrorSkipLine;
  run.PreviousErrorLine = current;
  if (!CountError(level == kFatal)) return;
  korvan::Diagnostic d = MakeRecord(at, korvan::Severity::kError, message, context, block, fact);
  d.fatal = level == kFatal;
  Show(std::move(d));
  if (level == kFatal) ExitAssembler(1);
}

[[noreturn]] void OpeningFailed(SourcePlace at, const char *role, const char *name) {
  const int reason = errno;
  korvan::Diagnostic d = MakeRecord(at, korvan::Severity::kError, "Error opening file", name, nullptr);
  d.form = korvan::Form::kBare;
  d.hasContext = true;
  d.fatal = true;
  char text[1536];
  snprintf(text, sizeof(text), "cannot open %s \"%s\": %s", role, name, strerror(reason));
  d.gnuMessage = text;
  Show(std::move(d));
  ExitAssembler(1);
}

void Message(const char *message, const char *text) {
  korvan::Diagnostic d;
  d.form = korvan::Form::kConsole;
  d.message = std::string(message) + text;
  Show(std::move(d));
}

void Error(const char *message, const char *context, ErrorLevel level) { ErrorAt(FilePlace(), message, context, level); }

void ErrorWithFact(const char *message, const char *context, ErrorLevel level, const char *fact) {
  ErrorAt(FilePlace(), message, context, level, nullptr, fact);
}

namespace {

const char *const kWarningNames[kWarnKinds] = {"label-keyword", "mixed-case", "name-operator", "string-escape",
                                               "macro-header", "address-wrap"};

// Applies one -W argument to these switches; false when it names no warning.
bool ApplyWarningOption(const char *option, bool (&warnings)[kWarnKinds], int &asErrors) {
  const bool on = strncmp(option, "no-", 3) != 0;
  const char *const name = on ? option : option + 3;
  if (!strcmp(name, "error")) {
    asErrors = on;
    return true;
  }
  if (!strcmp(name, "all")) {
    for (bool &w : warnings) w = on;
    return true;
  }
  for (int k = 0; k < kWarnKinds; ++k)
    if (!strcmp(name, kWarningNames[k])) {
      warnings[k] = on;
      return true;
    }
  return false;
}

}  // namespace

bool SetWarningOption(const char *option) { return ApplyWarningOption(option, run.warningOn, run.warningsareerrors); }

bool korvan::IsWarningOption(const char *arg) {
  bool warnings[kWarnKinds] = {};
  int asErrors = 0;
  return ApplyWarningOption(arg, warnings, asErrors);
}

void OptionalWarning(WarningKind kind, const char *message, const char *context) {
  if (run.warningOn[kind]) Warning(message, context);
}

// With -Werror a warning is reported as an error with the same text and
// counted as one (exit status 1, no image); it is not subject to the
// suppression of errors on the same line and leaves that state alone.
void Warning(const char *message, const char *context) {
  if (run.pass == 1) return;
  if (run.warningsareerrors) {
    if (!CountError(false)) return;
    Show(MakeRecord(FilePlace(), korvan::Severity::kError, message, context, nullptr));
    return;
  }
  ++run.WarningCount;
  Show(MakeRecord(FilePlace(), korvan::Severity::kWarning, message, context, nullptr));
}

// A failed run keeps its listing (complete up to the message that ended it)
// and no other half-written output; the image name is left without a file,
// as after errors at the end.
[[noreturn]] void ExitAssembler(int status) {
  ReportHiddenErrors();
  if (status && !run.exiting) {
    run.exiting = true;
    FailOutputs();
  }
  DiscardOutputs();
  if (run.echo) fflush(stdout);
  throw AssemblyEnd{status, false};
}

[[noreturn]] void RefuseOutput(const char *clash) {
  korvan::Diagnostic d;
  d.form = korvan::Form::kBare;
  d.message = clash;
  d.fatal = true;
  Show(std::move(d));
  // Refused after pass 2 (a late output), the run commits its listing, now
  // complete, and no other file; the image name may be the refused one's
  // and is left alone. Refused before, it ends with nothing written.
  if (run.destDone && !run.exiting) {
    run.exiting = true;
    CommitListingAlone();
  }
  DiscardOutputs();
  if (run.echo) fflush(stdout);
  throw AssemblyEnd{1, true};
}
