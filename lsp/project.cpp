/*
 * Turns configuration JSON into assembly options for each program, and searches a workspace for
 * source files. ReadConfig fills a ProjectConfig from one JSON layer and can be called again with
 * a further layer over the same object; OptionsFor then merges the defaults with one main's entry
 * at each lookup. SourceFiles and Includers do not use the configuration: the first lists
 * candidate paths, the second narrows them to those that seem to include a given file. Bad
 * configuration values add warnings.
 */
#include "project.h"

#include <filesystem>

#include "text.h"

namespace lsp {

const char *const kProjectFile = "korvan-lsp.json";

namespace {

// With root "/w", "inc" becomes "/w/inc", while "/opt/inc" ignores the root.
std::string Resolve(const std::string &root, const std::string &path) {
  if (!path.empty() && path[0] == '/') return NormalPath(path);
  return NormalPath(root + "/" + path);
}

// A value that is no list gives one warning and an empty result. A bad entry is dropped alone:
// ["a", 1, "b"] gives "a" and "b" and one warning.
std::vector<std::string> Strings(const nlohmann::json &value, const std::string &what,
                                 std::vector<std::string> &warnings) {
  std::vector<std::string> out;
  if (!value.is_array()) {
    warnings.push_back(what + " must be a list of strings");
    return out;
  }
  for (const auto &v : value) {
    if (v.is_string())
      out.push_back(v.get<std::string>());
    else
      warnings.push_back(what + " holds a value that is not a string");
  }
  return out;
}

// Adds the options written in `json` to `options`.
void ReadOptions(const nlohmann::json &json, const std::string &root, const std::string &where,
                 ProgramOptions &options, std::vector<std::string> &warnings) {
  // "main" is listed only to keep it from being reported as unknown; ReadConfig reads it itself.
  static const char *const keys[] = {"main", "includeDirs", "defines", "cpu"};
  for (const auto &item : json.items()) {
    bool known = false;
    for (const char *k : keys) known |= item.key() == k;
    if (!known) warnings.push_back(where + ": unknown key \"" + item.key() + "\"");
  }
  // The contains() test must come first, since operator[] on a const json object is undefined for
  // a missing key. Entries are appended, so a second layer extends what `options` already holds.
  if (json.contains("includeDirs"))
    for (const auto &d : Strings(json["includeDirs"], where + ".includeDirs", warnings))
      options.includeDirs.push_back(Resolve(root, d));
  if (json.contains("defines"))
    for (const auto &d : Strings(json["defines"], where + ".defines", warnings)) options.defines.push_back(d);
  if (json.contains("cpu")) {
    static const char *const cpus[] = {"z80", "z80n", "z180", "r800"};
    const auto &cpu = json["cpu"];
    // A value that is not a string becomes an empty name, which matches no CPU and ends in the
    // same warning. On a warning the CPU set earlier stays.
    const std::string name = cpu.is_string() ? Lower(cpu.get<std::string>()) : std::string();
    bool known = false;
    for (const char *c : cpus) known |= name == c;
    if (known)
      options.cpu = name;
    else
      warnings.push_back(where + ".cpu: one of \"z80\", \"z80n\", \"z180\" and \"r800\"");
  }
}

}  // namespace

void ReadConfig(const nlohmann::json &json, const std::string &root, ProjectConfig &config,
                std::vector<std::string> &warnings) {
  // Null counts as no configuration and gives no warning.
  if (json.is_null()) return;
  if (!json.is_object()) {
    warnings.push_back("the configuration must be a JSON object");
    return;
  }
  for (const auto &item : json.items())
    if (item.key() != "defaults" && item.key() != "programs")
      warnings.push_back("unknown key \"" + item.key() + "\"");
  if (json.contains("defaults")) {
    if (json["defaults"].is_object())
      ReadOptions(json["defaults"], root, "defaults", config.defaults, warnings);
    else
      warnings.push_back("defaults must be an object");
  }
  if (!json.contains("programs")) return;
  if (!json["programs"].is_array()) {
    warnings.push_back("programs must be a list");
    return;
  }
  size_t n = 0;
  for (const auto &program : json["programs"]) {
    // The counter also moves on for entries that are rejected, so the number in a warning is the
    // entry's place in the list, from 0.
    const std::string where = "programs[" + std::to_string(n++) + "]";
    if (!program.is_object() || !program.contains("main") || !program["main"].is_string()) {
      warnings.push_back(where + " needs \"main\", the path of a main source");
      continue;
    }
    ProgramOptions options;
    ReadOptions(program, root, where, options, warnings);
    // The key is the resolved path, so "src/a.asm" under root "/w" and "/w/src/a.asm" share one
    // entry. Assignment replaces that entry whole; nothing is merged with its earlier options.
    config.mains[Resolve(root, program["main"].get<std::string>())] = options;
  }
}

ProgramOptions OptionsFor(const ProjectConfig &config, const std::string &path) {
  // Works on a copy, so the stored defaults stay as they are. Defaults with "/w/lib" and CPU
  // "z80", plus an entry with "/w/a" and no CPU, give "/w/lib", "/w/a" and "z80".
  ProgramOptions options = config.defaults;
  const auto it = config.mains.find(path);
  if (it == config.mains.end()) return options;
  const ProgramOptions &own = it->second;
  options.includeDirs.insert(options.includeDirs.end(), own.includeDirs.begin(), own.includeDirs.end());
  options.defines.insert(options.defines.end(), own.defines.begin(), own.defines.end());
  if (!own.cpu.empty()) options.cpu = own.cpu;
  return options;
}

std::vector<std::string> SourceFiles(const std::string &root, size_t limit) {
  static const char *const extensions[] = {".asm", ".a80", ".z80", ".s", ".inc", ".i", ".mac"};
  static const char *const skipped[] = {"build", "node_modules"};
  // A workspace as wide as a home directory is not walked to its end.
  constexpr size_t kMaxEntries = 50000;
  std::vector<std::string> files;
  namespace fs = std::filesystem;
  // With an error_code the walk reports failure here instead of throwing. An error while stepping
  // ends the loop, and the files found so far are returned.
  std::error_code ec;
  fs::recursive_directory_iterator it(fs::u8path(root), fs::directory_options::skip_permission_denied, ec), end;
  size_t entries = 0;
  for (; !ec && it != end && files.size() < limit && entries++ < kMaxEntries; it.increment(ec)) {
    const std::string name = it->path().filename().u8string();
    if (it->is_directory(ec)) {
      bool skip = !name.empty() && name[0] == '.';
      // This is a prefix test, so "build-release" is left out as well as "build".
      for (const char *s : skipped) skip |= name.rfind(s, 0) == 0;
      if (skip) it.disable_recursion_pending();
      continue;
    }
    const std::string ext = Lower(it->path().extension().u8string());
    for (const char *e : extensions)
      if (ext == e) {
        // Normalized like the paths elsewhere, because callers compare paths as plain strings.
        files.push_back(NormalPath(it->path().u8string()));
        break;
      }
  }
  return files;
}

std::vector<std::string> Includers(const std::string &path, const std::vector<std::string> &candidates,
                                   const std::function<const std::string *(const std::string &)> &text) {
  // Only the file name is searched for, so a file that includes another one of the same name is
  // found too. The result is a list of candidates for the caller to check.
  const std::string name = std::filesystem::u8path(path).filename().u8string();
  std::vector<std::string> found;
  for (const auto &c : candidates) {
    if (c == path) continue;
    const std::string *t = text(c);
    if (!t) continue;
    // Looks at each occurrence until one fits: the text before it on its line must hold "include"
    // and no ';'. A line INCLUDE "defs.inc" counts, the same line after a ';' does not. The name
    // itself is matched with its case.
    for (size_t at = t->find(name); at != std::string::npos; at = t->find(name, at + 1)) {
      const size_t start = t->rfind('\n', at);
      const std::string before = Lower(t->substr(start == std::string::npos ? 0 : start + 1,
                                                 at - (start == std::string::npos ? 0 : start + 1)));
      if (before.find("include") != std::string::npos && before.find(';') == std::string::npos) {
        found.push_back(c);
        break;
      }
    }
  }
  return found;
}

}  // namespace lsp
