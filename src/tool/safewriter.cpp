// The command line's output sink: each output is written under a hidden
// temporary name beside its final name and renamed over it when complete,
// so that the final name only ever holds a complete file or none; a device
// (/dev/null, /dev/stdout, NUL) is written in place. No output may be an
// input or another output of the run. Every signal (on Windows: console
// event) that ends the run removes the temporary files first; they are
// created with the process guards held until they are recorded, so none
// escapes the cleanup. The system calls are the platform layer's.
#include "safewriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <unordered_map>
#include <string>
#include <vector>

#include "platform.h"

namespace {

using platform::FileKey;
using platform::KeyOf;

// ============================================================ outputs

// An output from its opening to its commit: open (`file` set), then
// finished (complete in its temporary file, which replaces the old file
// at the commit of the run), then free for the next one.
struct OutputSlot {
  platform::Temporary temp;
  FILE *file = nullptr;
  const char *role = nullptr;
  std::string name;    // as given, for messages
  std::string target;  // the name renamed over (a link resolved)
  FileKey key;
  bool keyed = false;
  bool direct = false;  // a device, written in place
  bool finished = false;
  bool Used() const { return file || finished; }
};

// Every output of the run; changed only with the guards held, so that
// the cleanup of a signal sees it whole. A deque: slots do not move. Never
// destroyed: a signal that comes while the process exits, after the static
// objects are gone, must still find it (with no temporary live).
std::deque<OutputSlot> &outputs = *new std::deque<OutputSlot>;

std::string ClashText(const char *kind, const char *role, const char *name, const char *what, const char *other) {
  return std::string(kind) + role + " " + name + " is " + what + other;
}

// The inputs of the run by identity, the first of each, indexed as the
// list grows (a run may read tens of thousands of files).
struct IdentityHash {
  size_t operator()(const korvan::FileIdentity &id) const {
    return std::hash<uint64_t>()(id.inode * 0x9E3779B97F4A7C15ull ^ id.device ^ (uint64_t)id.changed);
  }
};
struct InputIndex {
  const std::vector<korvan::InputFile> *list = nullptr;
  size_t indexed = 0;
  std::unordered_map<korvan::FileIdentity, size_t, IdentityHash> byIdentity;
};
InputIndex inputIndex;

// The index in `inputs` of the file with identity `id`, or -1.
long InputIndexOf(const korvan::FileIdentity &id, const std::vector<korvan::InputFile> &inputs) {
  InputIndex &x = inputIndex;
  if (x.list != &inputs || x.indexed > inputs.size()) x = InputIndex{&inputs, 0, {}};
  for (; x.indexed < inputs.size(); ++x.indexed)
    if (inputs[x.indexed].identity.known) x.byIdentity.emplace(inputs[x.indexed].identity, x.indexed);
  const auto found = x.byIdentity.find(id);
  return found == x.byIdentity.end() ? -1 : (long)found->second;
}

// The role of the input that `path` is ("the source", "an included file",
// "a binary include"), or null when it is none of them.
const char *InputRoleOf(const char *path, const std::vector<korvan::InputFile> &inputs) {
  FileKey key;
  if (!KeyOf(path, key) || !key.base.empty()) return nullptr;
  const long i = InputIndexOf(key.id, inputs);
  if (i < 0) return nullptr;
  if (i == 0) return "the source";
  return inputs[(size_t)i].binary ? "a binary include" : "an included file";
}

bool SameRole(const char *a, const char *b) { return !strcmp(a, b); }

// The one overlap the language has: the symbol file replaces the export file.
bool MayReplace(const char *role, const char *earlier) {
  return SameRole(role, earlier) || (SameRole(role, "symbol file") && SameRole(earlier, "export file"));
}

OutputSlot *SlotOf(FILE *f) {
  for (OutputSlot &s : outputs)
    if (f && s.file == f) return &s;
  return nullptr;
}

// What a pipe or a socket at `name` is called, outside the devices (where
// /dev/stdout may be one, written in place); null for anything else.
// Opening either would block the run or fail.
const char *SpecialFileAt(const char *name) {
  if (platform::IsDeviceName(name)) return nullptr;
  const platform::Kind kind = platform::KindOf(name);
  if (kind == platform::Kind::kPipe) return "a named pipe";
  if (kind == platform::Kind::kSocket) return "a socket";
  return nullptr;
}

// Where the temporary file of `target` goes: ".NAME.korvan-XXXXXX" in its
// directory.
bool TempName(const std::string &target, char *temp) {
  const size_t dirLength = (size_t)(platform::BaseName(target.c_str()) - target.c_str());
  const size_t size = platform::Temporary::kNameSize;
  const int n = snprintf(temp, size, "%.*s.%s.korvan-XXXXXX", (int)dirLength, target.c_str(),
                         target.c_str() + dirLength);
  if (n < 0 || (size_t)n >= size) {
    errno = ENAMETOOLONG;
    return false;
  }
  return true;
}

// Removes the live temporary files, from the process guards.
void RemoveTempFiles() {
  for (OutputSlot &s : outputs)
    if (s.temp.live) platform::RemoveTemporaryNow(s.temp);
}

}  // namespace

namespace {

// A free slot: one that served an output before, or a new one.
OutputSlot &FreeSlot() {
  for (OutputSlot &s : outputs)
    if (!s.Used() && !s.temp.live) return s;
  const platform::GuardsHeld held;
  outputs.emplace_back();
  return outputs.back();
}

// The finished output that an output of `role` at `key` follows (an OUTPUT
// file named again, the symbol file over the export file), or null.
OutputSlot *FinishedAt(const FileKey &key, const char *role) {
  for (OutputSlot &s : outputs)
    if (s.finished && s.keyed && s.key == key && MayReplace(role, s.role)) return &s;
  return nullptr;
}

// Closes the open file of `s` (a device's has no temporary: the call is
// fclose); false when a write failed.
bool CloseFile(OutputSlot &s) {
  const bool ok = platform::CloseTemporary(s.temp, s.file);
  s.file = nullptr;
  return ok;
}

void Drop(OutputSlot &s) {
  if (s.file) CloseFile(s);
  s.finished = false;
  if (!s.direct && s.temp.live) platform::RemoveTemporary(s.temp);
}

// Where the bytes of a kept output come from: the finished output it
// follows, else the file of its name.
const char *KeptFrom(const OutputSlot *earlier, const char *name) { return earlier && !earlier->direct ? earlier->temp.name : name; }

}  // namespace

SafeWriter::SafeWriter() { inputIndex = InputIndex(); }

SafeWriter::~SafeWriter() { DiscardAll(); }

std::string SafeWriter::Clash(const char *role, const char *name, const std::vector<korvan::InputFile> &inputs) {
  const char *special = SpecialFileAt(name);
  if (special) return ClashText("Output file is not a file: ", role, name, special, "");
  FileKey key;
  if (!KeyOf(name, key)) return {};
  if (key.base.empty()) {
    const char *input = InputRoleOf(name, inputs);
    if (input) return ClashText("Output file is an input: ", role, name, input, "");
  }
  for (const OutputSlot &s : outputs) {
    if (!s.Used() || !s.keyed || !(s.key == key)) continue;
    if (s.file ? !SameRole(role, s.role) : !MayReplace(role, s.role))
      return ClashText("Output file is used twice: ", role, name, "also the ", s.role);
  }
  return {};
}

bool SafeWriter::SameOutput(const char *a, const char *b) {
  FileKey ka, kb;
  return KeyOf(a, ka) && KeyOf(b, kb) && ka == kb;
}

std::string SafeWriter::OpenOutputAt(const char *path, const std::vector<korvan::InputFile> &inputs) {
  FileKey key;
  if (!KeyOf(path, key) || !key.base.empty()) return {};
  for (const OutputSlot &s : outputs)
    if (s.Used() && s.keyed && s.key == key) {
      const char *input = InputRoleOf(path, inputs);
      return ClashText("Output file is an input: ", s.role, s.name.c_str(), input ? input : "an input", "");
    }
  return {};
}

FILE *SafeWriter::Open(const char *role, const char *name, bool keep) {
  OutputSlot *slot = &FreeSlot();
  const platform::Kind kind = platform::KindOf(name);
  const bool exists = kind != platform::Kind::kMissing;
  slot->role = role;
  slot->name = name;
  slot->keyed = KeyOf(name, slot->key);
  slot->direct = (exists && kind != platform::Kind::kRegular) || platform::IsDeviceName(name);
  // A file the user may not write stays so: the rename would replace it.
  if (exists && !platform::MayWrite(name)) return nullptr;
  if (slot->direct) {
    slot->file = platform::OpenFile(name, keep && exists ? "r+b" : "wb");
    return slot->file;
  }
  OutputSlot *const earlier = slot->keyed ? FinishedAt(slot->key, role) : nullptr;
  slot->target = earlier ? earlier->target : name;
  if (!earlier) slot->target = platform::Resolved(name);
  if (!TempName(slot->target, slot->temp.name)) return nullptr;
  const bool copy = keep && (exists || earlier);
  FILE *f = platform::CreateTemporary(slot->temp, exists ? name : nullptr, copy ? KeptFrom(earlier, name) : nullptr);
  if (!f) return nullptr;
  if (earlier) Drop(*earlier);  // the new output takes its place
  slot->file = f;
  return f;
}

bool SafeWriter::Finish(FILE *f) {
  OutputSlot *s = SlotOf(f);
  if (!s) return false;
  bool ok = !ferror(f);
  if (!CloseFile(*s)) ok = false;
  s->finished = ok;
  if (!ok && !s->direct) platform::RemoveTemporary(s->temp);
  return ok;
}

std::string SafeWriter::CommitFinished(const std::vector<std::string> &roles) {
  std::string failed;
  for (OutputSlot &s : outputs) {
    if (!s.finished) continue;
    const bool wanted = roles.empty() || std::find(roles.begin(), roles.end(), s.role) != roles.end();
    if (failed.empty() && wanted && !s.direct && !platform::ReplaceWithTemporary(s.temp, s.target.c_str())) failed = s.name;
    Drop(s);
  }
  DiscardAll();
  return failed;
}

void SafeWriter::Discard(FILE *f) {
  OutputSlot *s = SlotOf(f);
  if (s) Drop(*s);
}

void SafeWriter::DiscardAll() {
  for (OutputSlot &s : outputs)
    if (s.Used()) Drop(s);
}

int SafeWriter::DeleteImage(const char *path) {
  const platform::Kind kind = platform::KindOf(path);
  if (kind != platform::Kind::kMissing && kind != platform::Kind::kRegular) return 0;
  return platform::RemoveFile(path);
}

bool SafeWriter::PathExists(const char *path) { return platform::Exists(path); }

void GuardOutputs() { platform::GuardTemporaries(RemoveTempFiles); }

void ReopenStandardFiles() { platform::ReopenStandardFiles(); }
