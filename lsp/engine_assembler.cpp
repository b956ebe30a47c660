// The one unit that calls the engine.
#include <exception>

#include "assembler.h"

namespace lsp {

namespace {

// Keeps one overlay of buffers from run to run, so a Run reads whatever SetBuffer and RemoveBuffer
// have left there. The sink is owned here and lent to the engine for the call.
class EngineAssembler : public Assembler {
 public:
  EngineAssembler() : buffers_(korvan::MakeDiskProvider()), sink_(korvan::MakeNullSink()) {}

  void SetBuffer(const std::string &path, std::string text) override { buffers_.Set(path, std::move(text)); }
  void RemoveBuffer(const std::string &path) override { buffers_.Remove(path); }

  korvan::Result Run(const std::string &main, const ProgramOptions &options) override {
    // A caught exception becomes an ordinary result, so it reaches the editor by the same path as
    // the engine's own diagnostics.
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

  korvan::OverlayProvider buffers_;  // the editor's buffers, the disk for the rest
  std::unique_ptr<korvan::OutputSink> sink_;
};

}  // namespace

std::unique_ptr<Assembler> MakeEngineAssembler() { return std::make_unique<EngineAssembler>(); }

// The include directories, defines and CPU come from the project; the switches are fixed here. The
// features look up names, places and line records in the symbol index.
korvan::Options EngineOptions(const std::string &main, const ProgramOptions &options) {
  korvan::Options o;
  o.source = main;
  o.includeDirs = options.includeDirs;
  o.defines = options.defines;
  o.cpu = options.cpu;
  // The index keeps each line's bytes and T-states without a listing.
  o.writeListing = false;
  o.symbolIndex = true;
  o.echo = false;
  return o;
}

}  // namespace lsp
