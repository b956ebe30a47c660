/*
 * Answers for a path from the editor's open documents first, and otherwise from a cache of disk
 * files checked by modification stamp. Opening, changing, closing and rereading a text all raise
 * edits_, and BlocksOf compares that counter to tell whether the blocks it found earlier still
 * hold.
 */
#include "documents.h"

#include "platform.h"

namespace lsp {

void Documents::Open(const std::string &path, std::string text, long version) {
  ++edits_;
  open_[path] = Text(std::move(text));
  versions_[path] = version;
}

bool Documents::Change(const std::string &path, const nlohmann::json &changes, long version, Encoding enc) {
  const auto it = open_.find(path);
  if (it == open_.end() || !changes.is_array()) return false;
  ++edits_;
  // The changes apply in order, and each range is measured in the text the change before it left.
  for (const auto &change : changes) {
    if (!change.is_object() || !change.contains("text") || !change["text"].is_string()) continue;
    const std::string &with = change["text"].get_ref<const std::string &>();
    if (!change.contains("range")) {
      it->second = Text(with);
      continue;
    }
    const auto &range = change["range"];
    const auto &s = range.at("start");
    const auto &e = range.at("end");
    const size_t from = it->second.Offset(s.at("line").get<uint32_t>(), s.at("character").get<uint32_t>(), enc);
    const size_t to = it->second.Offset(e.at("line").get<uint32_t>(), e.at("character").get<uint32_t>(), enc);
    it->second.Replace(from, to, with);
  }
  versions_[path] = version;
  return true;
}

void Documents::Close(const std::string &path) {
  ++edits_;
  open_.erase(path);
  versions_.erase(path);
}

const Text *Documents::Get(const std::string &path) const {
  const auto it = open_.find(path);
  if (it != open_.end()) return &it->second;
  const long long stamp = platform::ModificationStamp(path.c_str());
  if (stamp < 0) return nullptr;
  DiskText &cached = disk_[path];
  // Map elements stay in place when others are added, so the returned pointer outlives lookups of
  // other paths.
  if (cached.stamp == stamp) return &cached.text;
  std::string all;
  if (!ReadWholeFile(path, all)) return nullptr;
  cached.text = Text(std::move(all));
  cached.stamp = stamp;
  ++edits_;
  return &cached.text;
}

const std::vector<Block> &Documents::BlocksOf(const std::string &path) const {
  static const std::vector<Block> none;
  const Text *text = Get(path);
  if (!text) return none;
  CachedBlocks &cached = blocks_[path];
  // The counter is shared, so a change to one document makes the blocks of the others stale too.
  // Get runs first because rereading a file raises it.
  if (cached.text != text || cached.size != text->str().size() || cached.stamp != edits_) {
    cached.blocks = Blocks(*text);
    cached.text = text;
    cached.size = text->str().size();
    cached.stamp = edits_;
  }
  return cached.blocks;
}

}  // namespace lsp
