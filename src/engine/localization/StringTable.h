#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// One locale's texts by key, read from a flat JSON object of strings ("strings/fr.json").
class StringTable {
 public:
  // Far above the game's tables (a few kilobytes); a larger file is refused rather than parsed.
  static constexpr std::size_t MAX_FILE_BYTES = 1 << 20;

  // Safe to call on any thread: it reads and parses, and logs nothing. Without a table, error says
  // why: "missing", "unreadable", or what is wrong with the content.
  static std::optional<StringTable> Read(const std::filesystem::path& file, std::string& error);

  const std::string* Find(std::string_view key) const;
  std::size_t size() const { return _entries.size(); }

 private:
  std::map<std::string, std::string, std::less<>> _entries;
};

}  // namespace Engine
