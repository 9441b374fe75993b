#include "game/progress/TolviLegacyPrefs_.h"

#include <cstdint>
#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/services/Base64.h"
#include "engine/services/SettingsStore.h"

namespace {

constexpr std::uint8_t BOOL_ARRAY_TAG = 2;
constexpr std::size_t HEADER_BYTES = 5;
// No earlier version stored more than a few flags; a count beyond this is damage, not data.
constexpr std::int32_t MAX_FLAGS = 1 << 16;

}  // namespace

void TolviLegacyPrefs_::LoadPlayerData() {
  const Engine::SettingsStore& settings = Engine::SettingsStore::Main();
  PlayerUnlockedLastChapter_ = settings.GetInt("PlayerUnlockedLastChapter", 0);
  isTutorialShown_ = settings.GetInt("TutorialShown", 0) == 1;
  for (std::size_t c = 0; c < ChapterBestLevel_.size(); ++c) {
    const int best = settings.GetInt(fmt::format("ChapterBestLevel{}", c), 0);
    ChapterBestLevel_[c] = best >= 20 ? 19 : best;
    ChapterScore_[c] = settings.GetFloat(fmt::format("ChapterScore{}", c), 0);
  }
  unlockedChapters_ = GetBoolArray("ChaptersUnlocked", false, 12);
  hazelnuts_ = settings.GetInt("Hazelnuts", 0);
  if (!unlockedChapters_.empty()) unlockedChapters_[0] = true;
}

std::vector<bool> TolviLegacyPrefs_::GetBoolArray(const std::string& key, bool defaultValue, int defaultSize) {
  if (!Engine::SettingsStore::Main().HasKey(key)) return std::vector<bool>(static_cast<std::size_t>(defaultSize), defaultValue);
  return GetBoolArray(key);
}

std::vector<bool> TolviLegacyPrefs_::GetBoolArray(const std::string& key) {
  const Engine::SettingsStore& settings = Engine::SettingsStore::Main();
  if (!settings.HasKey(key)) return {};
  // A string that is not Base64 is as damaged as one too short to hold the header.
  const auto bytes = Engine::Base64::Decode(settings.GetString(key));
  if (!bytes || bytes->size() < HEADER_BYTES) {
    Engine::Log::Error("Corrupt preference file for {}", key);
    return {};
  }
  if ((*bytes)[0] != BOOL_ARRAY_TAG) {
    Engine::Log::Error("{} is not a boolean array", key);
    return {};
  }
  const std::int32_t count = static_cast<std::int32_t>(static_cast<std::uint32_t>((*bytes)[1]) |
                                                       static_cast<std::uint32_t>((*bytes)[2]) << 8 |
                                                       static_cast<std::uint32_t>((*bytes)[3]) << 16 |
                                                       static_cast<std::uint32_t>((*bytes)[4]) << 24);
  if (count < 0 || count > MAX_FLAGS) {
    Engine::Log::Error("Corrupt preference file for {}", key);
    return {};
  }
  std::vector<bool> flags(static_cast<std::size_t>(count), false);
  for (std::size_t i = 0; i < flags.size(); ++i) {
    const std::size_t at = HEADER_BYTES + i / 8;
    if (at < bytes->size()) flags[i] = ((*bytes)[at] >> (i % 8)) & 1;
  }
  return flags;
}

std::string TolviLegacyPrefs_::EncodeBoolArray(const std::vector<bool>& flags) {
  const auto count = static_cast<std::uint32_t>(flags.size());
  std::vector<std::uint8_t> bytes{BOOL_ARRAY_TAG, static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(count >> 8),
                                  static_cast<std::uint8_t>(count >> 16), static_cast<std::uint8_t>(count >> 24)};
  bytes.resize(HEADER_BYTES + (flags.size() + 7) / 8, 0);
  for (std::size_t i = 0; i < flags.size(); ++i)
    if (flags[i]) bytes[HEADER_BYTES + i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
  return Engine::Base64::Encode(bytes);
}
