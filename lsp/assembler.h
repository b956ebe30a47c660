// How the server has its programs assembled. The engine's adapter is the
// one implementation that ships; tests give records of their own.
#ifndef KORVAN_LSP_ASSEMBLER_H
#define KORVAN_LSP_ASSEMBLER_H

#include <memory>
#include <string>

#include "engine.h"
#include "project.h"

namespace lsp {

class Assembler {
 public:
  virtual ~Assembler() = default;
  // The editor's text of `path`, read in place of the file.
  virtual void SetBuffer(const std::string &path, std::string text) = 0;
  virtual void RemoveBuffer(const std::string &path) = 0;
  // Assembles `main`; whatever goes wrong comes back as a fatal diagnostic.
  virtual korvan::Result Run(const std::string &main, const ProgramOptions &options) = 0;
};

// The engine, with the buffers as an overlay and nothing written.
std::unique_ptr<Assembler> MakeEngineAssembler();

// The engine's options for assembling `main` for the editor.
korvan::Options EngineOptions(const std::string &main, const ProgramOptions &options);

}  // namespace lsp

#endif
