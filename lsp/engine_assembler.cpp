// The one unit that calls the engine.
#include <cstring>
#include <exception>
#include <map>

#include "assembler.h"
#include "text.h"

namespace lsp {

namespace {

// A buffer read front to back.
class BufferStream : public korvan::SourceStream {
 public:
  explicit BufferStream(std::string text) : text_(std::move(text)) {}
  bool Read(char *to, size_t n, size_t &got) override {
    got = std::min(n, text_.size() - at_);
    std::memcpy(to, text_.data() + at_, got);
    at_ += got;
    return true;
  }
  long Remaining() override { return at_ < text_.size() ? static_cast<long>(text_.size() - at_) : -1; }

 private:
  std::string text_;
  size_t at_ = 0;
};

// The editor's buffers in place of their files, the disk for the rest.
// The engine declares an OverlayProvider for this; until its library
// defines one, the server keeps its own here.
class BufferProvider : public korvan::SourceProvider {
 public:
  BufferProvider() : disk_(korvan::MakeDiskProvider()) {}
  void Set(const std::string &path, std::string text) { buffers_[NormalPath(path)] = std::move(text); }
  void Remove(const std::string &path) { buffers_.erase(NormalPath(path)); }

  bool Exists(const char *path) override { return Buffer(path) || disk_->Exists(path); }
  korvan::FileKind Kind(const char *path) override {
    return Buffer(path) ? korvan::FileKind::kRegular : disk_->Kind(path);
  }
  std::unique_ptr<korvan::SourceStream> Open(const char *path) override {
    const std::string *text = Buffer(path);
    if (!text) return disk_->Open(path);
    return std::make_unique<BufferStream>(*text);
  }
  // A buffer is the file it edits: the same identity, so that the engine
  // still knows an include of itself.
  korvan::FileIdentity Identity(const char *path) override { return disk_->Identity(path); }

 private:
  const std::string *Buffer(const char *path) const {
    if (buffers_.empty()) return nullptr;
    const auto it = buffers_.find(NormalPath(path));
    return it == buffers_.end() ? nullptr : &it->second;
  }
  std::map<std::string, std::string> buffers_;
  std::unique_ptr<korvan::SourceProvider> disk_;
};

class EngineAssembler : public Assembler {
 public:
  EngineAssembler() : sink_(korvan::MakeNullSink()) {}

  void SetBuffer(const std::string &path, std::string text) override { buffers_.Set(path, std::move(text)); }
  void RemoveBuffer(const std::string &path) override { buffers_.Remove(path); }

  korvan::Result Run(const std::string &main, const ProgramOptions &options) override {
    try {
      return korvan::Assemble(EngineOptions(main, options), &buffers_, sink_.get());
    } catch (const std::exception &e) {
      return Failed(main, e.what());
    }
  }

 private:
  static korvan::Result Failed(const std::string &main, const std::string &why) {
    korvan::Result r;
    r.status = 1;
    r.fatal = true;
    r.errors = 1;
    korvan::Diagnostic d;
    d.message = "the assembler failed: " + why;
    d.fatal = true;
    d.at.path = main;
    d.at.line = 1;
    r.diagnostics.push_back(d);
    return r;
  }

  BufferProvider buffers_;
  std::unique_ptr<korvan::OutputSink> sink_;
};

}  // namespace

std::unique_ptr<Assembler> MakeEngineAssembler() { return std::make_unique<EngineAssembler>(); }

korvan::Options EngineOptions(const std::string &main, const ProgramOptions &options) {
  korvan::Options o;
  o.source = main;
  o.includeDirs = options.includeDirs;
  o.defines = options.defines;
  o.writeListing = false;
  o.cycles = true;  // the T-states of hover and inlay hints
  o.symbolIndex = true;
  o.echo = false;
  return o;
}

}  // namespace lsp
