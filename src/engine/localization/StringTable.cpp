/*
 * Turns one locale's JSON file into a map from key to text, checking the file's presence, size and
 * shape in turn and stopping at the first problem. A table comes back whole or not at all: one
 * value that is not a string rejects the file.
 */
#include "engine/localization/StringTable.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

namespace Engine {

std::optional<StringTable> StringTable::Read(const std::filesystem::path& file, std::string& error) {
  const auto fail = [&error](std::string reason) -> std::optional<StringTable> {
    error = std::move(reason);
    return std::nullopt;
  };
  std::error_code code;
  if (!std::filesystem::is_regular_file(file, code)) return fail("missing");
  const std::uintmax_t bytes = std::filesystem::file_size(file, code);
  // Checked before the size, because a failed file_size returns the largest possible value and
  // would be reported as too large.
  if (code) return fail("unreadable");
  if (bytes > MAX_FILE_BYTES) return fail("larger than " + std::to_string(MAX_FILE_BYTES) + " bytes");
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail("unreadable");
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  // The parser rejects ill-formed UTF-8 inside strings, so every text that gets through is valid.
  const nlohmann::json json = nlohmann::json::parse(content, nullptr, false);
  if (json.is_discarded()) return fail("not valid JSON");
  if (!json.is_object()) return fail("not a JSON object");
  StringTable table;
  for (const auto& [key, value] : json.items()) {
    if (!value.is_string()) return fail("the value of \"" + key + "\" is not a string");
    table._entries.emplace(key, value.get<std::string>());
  }
  error.clear();
  return table;
}

// The pointer leads into the table's own map, so it must not outlive the table.
const std::string* StringTable::Find(std::string_view key) const {
  const auto found = _entries.find(key);
  return found == _entries.end() ? nullptr : &found->second;
}

}  // namespace Engine
