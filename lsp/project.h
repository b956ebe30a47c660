// Which main program a file belongs to, and with which options: the
// project file at the workspace root, the client's initializationOptions,
// and for everything else the files each assembly read.
#ifndef KORVAN_LSP_PROJECT_H
#define KORVAN_LSP_PROJECT_H

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lsp {

// How one main program is assembled.
struct ProgramOptions {
  std::vector<std::string> includeDirs;  // absolute, in the order given
  std::vector<std::string> defines;      // "NAME" or "NAME=TEXT"
  std::string cpu;  // z80, z80n, z180 or r800; empty: the source's CPU directive or plain Z80
};

struct ProjectConfig {
  ProgramOptions defaults;                       // for every program
  std::map<std::string, ProgramOptions> mains;   // absolute main path -> its options
};

// The project file's name at the workspace root.
extern const char *const kProjectFile;

// Reads one layer of configuration (the project file's JSON, or
// initializationOptions) over `config`: defaults add to the defaults, a
// main named again takes the new options. Relative paths are taken from
// `root`. Problems go to `warnings` (an unknown key, a CPU the assembler
// does not know); what can be read is still read.
void ReadConfig(const nlohmann::json &json, const std::string &root, ProjectConfig &config,
                std::vector<std::string> &warnings);

// The options of main `path`: its own entry after the defaults.
ProgramOptions OptionsFor(const ProjectConfig &config, const std::string &path);

// Source files under `root` (by extension), for finding the main program
// of an included file; at most `limit` files, hidden and build
// directories left out.
std::vector<std::string> SourceFiles(const std::string &root, size_t limit = 5000);

// The files among `candidates` whose text has an INCLUDE line naming the
// file name of `path`. `text` gives a file's text (null: unreadable).
std::vector<std::string> Includers(const std::string &path, const std::vector<std::string> &candidates,
                                   const std::function<const std::string *(const std::string &)> &text);

}  // namespace lsp

#endif
