// Directory and path helpers of the include search; the files a run reads
// and the output files it writes.
#include "loose.h"

#include "platform.h"
#include "run.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Yields an empty directory, for which SearchPath adds no prefix, so a name is then taken from the
// working directory. With a bufferSize of 0 or less the buffer is not touched.
void GetCurrentDirectory(int bufferSize, char *buffer) {
  if (bufferSize > 0) buffer[0] = 0;
}

int FileExists(const char *path) { return run.provider->Exists(path); }

// The extension and bufferSize are ignored: the limit is kPathSize, so buffer must hold that many
// bytes whatever size is passed. An absolute name drops the directory. Both "inc" and "inc/" with
// "a.asm" give "inc/a.asm".
int SearchPath(const char *directory, const char *name, const char * /*extension*/, int /*bufferSize*/, char *buffer,
               char **lastComponent) {
  size_t len = 0;
  buffer[0] = 0;
  if (!platform::IsAbsolute(name) && directory[0]) {
    len = strlen(directory);
    // A directory of 511 characters still passes here; its separator then takes the last byte of
    // the buffer, len becomes 512 and the second length test refuses any name.
    if (len >= (size_t)kPathSize) return 0;
    memcpy(buffer, directory, len);
    if (!platform::IsSeparator(buffer[len - 1])) buffer[len++] = '/';
  }
  size_t nlen = strlen(name);
  // The >= keeps one byte for the terminating null, so the longest path is 511 characters. The
  // buffer is emptied because it may already hold the directory without a terminator.
  if (len + nlen >= (size_t)kPathSize) {
    buffer[0] = 0;
    return 0;
  }
  memcpy(buffer + len, name, nlen + 1);
  // Points into buffer, so it lives only as long as that does. It is set even when no file is
  // found, but not when the path is too long.
  if (lastComponent) {
    *lastComponent = const_cast<char *>(platform::BaseName(buffer));
  }
  return FileExists(buffer);
}

// A missing path is not special, so a new output name passes this test.
bool IsSpecialFile(const char *path) {
  const korvan::FileKind kind = run.provider->Kind(path);
  return kind != korvan::FileKind::kMissing && kind != korvan::FileKind::kRegular;
}

bool IsUnreadableSource(const char *path) { return run.provider->Kind(path) == korvan::FileKind::kOther; }

int DeleteImage(const char *path) { return run.sink->DeleteImage(path); }

bool PathExists(const char *path) { return run.sink->PathExists(path); }

// ============================================================ inputs

const char *NoteInputFile(const char *path, bool binary) {
  // A path noted before keeps its first entry, along with the binary flag given then.
  const auto known = run.inputByPath.find(path);
  if (known != run.inputByPath.end()) return run.inputFiles[known->second].path.c_str();
  korvan::InputFile f;
  f.path = path;
  f.identity = run.provider->Identity(path);
  f.binary = binary;
  // The size before the push is the index the new entry gets. This and the copy into inputList
  // must come before the move below, which empties f.
  run.inputByPath.emplace(f.path, run.inputFiles.size());
  run.inputList.push_back(f);
  run.inputFiles.push_back(std::move(f));
  return run.inputFiles.back().path.c_str();
}

int InputFileCount() { return (int)run.inputFiles.size(); }

// The index is not checked; it must lie in 0..InputFileCount() - 1.
const char *InputFilePath(int index) { return run.inputFiles[(size_t)index].path.c_str(); }

// ============================================================ outputs

namespace {

const std::vector<korvan::InputFile> &Inputs() { return run.inputList; }

const char *Kept(std::string text) {
  if (text.empty()) return nullptr;
  run.clash = std::move(text);
  return run.clash.c_str();
}

}  // namespace

const char *OutputClash(const char *role, const char *name) { return Kept(run.sink->Clash(role, name, Inputs())); }

bool SameOutput(const char *a, const char *b) { return run.sink->SameOutput(a, b); }

const char *OpenOutputAt(const char *path) { return Kept(run.sink->OpenOutputAt(path, Inputs())); }

FILE *OpenOutput(const char *role, const char *name, bool keep) { return run.sink->Open(role, name, keep); }

bool FinishOutput(FILE *f) { return run.sink->Finish(f); }

const char *CommitOutputs(const std::vector<std::string> &roles) { return Kept(run.sink->CommitFinished(roles)); }

// These strings have to equal the role given when the output is opened, as OpenList does with
// "listing"; a role spelled differently would not be committed.
const std::vector<std::string> &FailedRunOutputs() {
  static const std::vector<std::string> kRoles = {"listing", "symbol file"};
  return kRoles;
}

FILE *OpenScratch() { return run.sink->Scratch(); }

void DiscardOutput(FILE *f) { run.sink->Discard(f); }

void DiscardOutputs() { run.sink->DiscardAll(); }

// ============================================================ the disk

namespace {

class DiskProvider : public korvan::SourceProvider {
 public:
  // Existing means being openable for reading, so SearchPath passes over a file that is there but
  // cannot be read.
  bool Exists(const char *path) override { return platform::CanOpenForReading(path); }
  korvan::FileKind Kind(const char *path) override {
    switch (platform::KindOf(path)) {
      case platform::Kind::kMissing: return korvan::FileKind::kMissing;
      case platform::Kind::kRegular: return korvan::FileKind::kRegular;
      case platform::Kind::kCharacterDevice: return korvan::FileKind::kCharacterDevice;
      // Directories, pipes and whatever else has no case above end up as kOther, the one kind
      // IsUnreadableSource refuses.
      default: return korvan::FileKind::kOther;
    }
  }
  std::unique_ptr<korvan::SourceStream> Open(const char *path) override { return platform::OpenForReading(path); }
  korvan::FileIdentity Identity(const char *path) override { return platform::IdentityOf(path); }
};

// Every output on the null device, dropped at the end.
class NullSink : public korvan::OutputSink {
 public:
  ~NullSink() override { DiscardAll(); }
  std::string Clash(const char *, const char *, const std::vector<korvan::InputFile> &) override { return {}; }
  std::string OpenOutputAt(const char *, const std::vector<korvan::InputFile> &) override { return {}; }
  bool SameOutput(const char *, const char *) override { return false; }
  FILE *Open(const char *, const char *, bool) override {
    // A real stream lets callers write and check their writes as usual. A failed open is returned
    // as null and not recorded.
    FILE *f = platform::OpenFile(platform::kNullDevice, "w+b");
    if (f) open_.push_back(f);
    return f;
  }
  bool Finish(FILE *f) override {
    Discard(f);
    return true;
  }
  std::string CommitFinished(const std::vector<std::string> &) override { return {}; }
  // Closes only streams this sink opened and still lists; null or an unknown stream is ignored.
  void Discard(FILE *f) override {
    for (size_t i = 0; i < open_.size(); ++i)
      if (open_[i] == f) {
        fclose(f);
        open_.erase(open_.begin() + (long)i);
        return;
      }
  }
  // The list is cleared so that a second call, such as the destructor's, closes nothing twice.
  void DiscardAll() override {
    for (FILE *f : open_) fclose(f);
    open_.clear();
  }
  int DeleteImage(const char *) override { return 0; }
  bool PathExists(const char *) override { return false; }

 private:
  std::vector<FILE *> open_;
};

}  // namespace

namespace korvan {

std::unique_ptr<SourceProvider> MakeDiskProvider() { return std::unique_ptr<SourceProvider>(new DiskProvider); }

std::unique_ptr<OutputSink> MakeNullSink() { return std::unique_ptr<OutputSink>(new NullSink); }

// NullSink inherits this, so scratch data can be read back even when outputs are dropped. The
// stream is not in its open_ list, so whoever asked for it closes it.
std::FILE *OutputSink::Scratch() { return platform::OpenScratchFile(); }

}  // namespace korvan

// ============================================================ the overlay

namespace {

// An editor's buffer, read from memory.
class MemoryStream : public korvan::SourceStream {
 public:
  explicit MemoryStream(std::shared_ptr<const std::string> text) : text_(std::move(text)) {}
  // The end of the text is no failure: it gives true with got at 0. Reading 10 bytes with n = 8
  // gives 8, then 2, then 0.
  bool Read(char *to, size_t n, size_t &got) override {
    got = std::min(n, text_->size() - pos_);
    memcpy(to, text_->data() + pos_, got);
    pos_ += got;
    return true;
  }
  long Remaining() override { return (long)(text_->size() - pos_); }

 private:
  std::shared_ptr<const std::string> text_;  // a later Set does not change an open stream
  size_t pos_ = 0;
};

// A path as the overlay keys it: absolute and normal.
std::string OverlayKey(const char *path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(std::filesystem::u8path(path), ec);
  if (ec) p = std::filesystem::u8path(path);
  return p.lexically_normal().u8string();
}

}  // namespace

namespace korvan {

struct OverlayProvider::Files {
  std::map<std::string, std::shared_ptr<const std::string>> byPath;
  // Null means no buffer; an empty buffer still counts as found. The pointer leads into the map
  // and dies when Remove erases the entry.
  const std::shared_ptr<const std::string> *Find(const char *path) const {
    const auto it = byPath.find(OverlayKey(path));
    return it == byPath.end() ? nullptr : &it->second;
  }
};

// A null fallback means the disk.
OverlayProvider::OverlayProvider(std::unique_ptr<SourceProvider> fallback)
    : files_(new Files), fallback_(fallback ? std::move(fallback) : MakeDiskProvider()) {}

OverlayProvider::~OverlayProvider() = default;

void OverlayProvider::Set(const std::string &path, std::string text) {
  files_->byPath[OverlayKey(path.c_str())] = std::make_shared<const std::string>(std::move(text));
}

// The fallback's file of that name, if there is one, shows through again.
void OverlayProvider::Remove(const std::string &path) { files_->byPath.erase(OverlayKey(path.c_str())); }

bool OverlayProvider::Exists(const char *path) { return files_->Find(path) || fallback_->Exists(path); }

// A buffer counts as a regular file even when the fallback has nothing, or a directory, at that
// path.
FileKind OverlayProvider::Kind(const char *path) {
  return files_->Find(path) ? FileKind::kRegular : fallback_->Kind(path);
}

std::unique_ptr<SourceStream> OverlayProvider::Open(const char *path) {
  const std::shared_ptr<const std::string> *text = files_->Find(path);
  // The stream takes its own share of the text, so it can be read on after Remove.
  if (text) return std::unique_ptr<SourceStream>(new MemoryStream(*text));
  return fallback_->Open(path);
}

// A buffer stands for the file of its name: it has the file's identity.
FileIdentity OverlayProvider::Identity(const char *path) { return fallback_->Identity(path); }

}  // namespace korvan
