/*
 * Reads the progress an earlier version left in the settings store into plain fields, and packs
 * and unpacks that version's flag arrays. LoadPlayerData has to run before the fields mean
 * anything; until then they hold their defaults. Numbers outside the game's range are pulled to
 * its nearest end, and an impossible score becomes 0. The caller then copies the fields into the
 * current progress store.
 */
#include "game/progress/TolviLegacyPrefs_.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

#include "engine/Log.h"
#include "engine/services/Base64.h"
#include "engine/services/SettingsStore.h"
#include "game/progress/ProgressManager.h"

namespace {

constexpr std::uint8_t BOOL_ARRAY_TAG = 2;
// One tag byte and four count bytes; flag i sits in byte 5 + i / 8.
constexpr std::size_t HEADER_BYTES = 5;
// No earlier version stored more than a few flags; a count beyond this is damage, not data.
constexpr std::int32_t MAX_FLAGS = 1 << 16;
// The same limit the current balance is checked against: anything larger carried over would later
// be read back as 0.
constexpr int MAX_HAZELNUTS = ProgressManager::MAX_HAZELNUTS;
constexpr int LAST_CHAPTER = 11;

// The settings store is outside input: a value the game cannot hold is brought into its range.
int Bounded(const std::string& key, int value, int lowest, int highest) {
  if (value >= lowest && value <= highest) return value;
  // With a range of 0 to 11, a stored 14 becomes 11 and a stored -2 becomes 0.
  const int bounded = value < lowest ? lowest : highest;
  Engine::Log::Warning("Legacy progress: {0} {1} is out of range; using {2}", key, value, bounded);
  return bounded;
}

}  // namespace

void TolviLegacyPrefs_::LoadPlayerData() {
  const Engine::SettingsStore& settings = Engine::SettingsStore::Main();
  PlayerUnlockedLastChapter_ =
      Bounded("PlayerUnlockedLastChapter", settings.GetInt("PlayerUnlockedLastChapter", 0), 0, LAST_CHAPTER);
  // Exactly 1 counts as shown; a missing entry or any other number means the tutorial is still to
  // come.
  isTutorialShown_ = settings.GetInt("TutorialShown", 0) == 1;
  for (std::size_t c = 0; c < ChapterBestLevel_.size(); ++c) {
    const std::string levelKey = fmt::format("ChapterBestLevel{}", c);
    const int best = settings.GetInt(levelKey, 0);
    // 20 and above become 19 without a warning, while a negative level goes through Bounded and is
    // logged as 0.
    ChapterBestLevel_[c] = best >= 20 ? 19 : Bounded(levelKey, best, 0, 19);
    const std::string scoreKey = fmt::format("ChapterScore{}", c);
    // Kept in thousandths here; the carry-over scales it. Chapter 0 allows 3 * 20 * 500 = 30000
    // points, so up to 30000000 passes.
    const float score = settings.GetFloat(scoreKey, 0);
    // Counted in thousandths then: a score beyond the chapter's most is damage, not a best.
    if (std::isfinite(score) && score >= 0 && score <= ProgressManager::MaxChapterScore(c) * 1000) {
      ChapterScore_[c] = score;
    } else {
      Engine::Log::Warning("Legacy progress: {0} {1} is not a score; using 0", scoreKey, score);
      ChapterScore_[c] = 0;
    }
  }
  unlockedChapters_ = GetBoolArray("ChaptersUnlocked", false, 12);
  hazelnuts_ = Bounded("Hazelnuts", settings.GetInt("Hazelnuts", 0), 0, MAX_HAZELNUTS);
  // A damaged entry decodes to an empty array, which has no first flag to set.
  if (!unlockedChapters_.empty()) unlockedChapters_[0] = true;
}

std::vector<bool> TolviLegacyPrefs_::GetBoolArray(const std::string& key, bool defaultValue, int defaultSize) {
  // The default stands in for a missing entry alone; one that is present but damaged comes back
  // empty.
  if (!Engine::SettingsStore::Main().HasKey(key))
    return std::vector<bool>(static_cast<std::size_t>(defaultSize), defaultValue);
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
  // Bytes 12, 0, 0, 0 give 12. Each is widened to unsigned before the shift, and a set top bit
  // shows up as a negative count, refused below.
  const std::int32_t count = static_cast<std::int32_t>(
      static_cast<std::uint32_t>((*bytes)[1]) | static_cast<std::uint32_t>((*bytes)[2]) << 8 |
      static_cast<std::uint32_t>((*bytes)[3]) << 16 | static_cast<std::uint32_t>((*bytes)[4]) << 24);
  // Checked before the vector is made, so a damaged count cannot ask for a huge allocation.
  if (count < 0 || count > MAX_FLAGS) {
    Engine::Log::Error("Corrupt preference file for {}", key);
    return {};
  }
  std::vector<bool> flags(static_cast<std::size_t>(count), false);
  for (std::size_t i = 0; i < flags.size(); ++i) {
    // Flag 9 is bit 1 of byte 6. When the data ends before the count does, the remaining flags
    // stay false.
    const std::size_t at = HEADER_BYTES + i / 8;
    if (at < bytes->size()) flags[i] = ((*bytes)[at] >> (i % 8)) & 1;
  }
  return flags;
}

std::string TolviLegacyPrefs_::EncodeBoolArray(const std::vector<bool>& flags) {
  const auto count = static_cast<std::uint32_t>(flags.size());
  std::vector<std::uint8_t> bytes{BOOL_ARRAY_TAG, static_cast<std::uint8_t>(count),
                                  static_cast<std::uint8_t>(count >> 8), static_cast<std::uint8_t>(count >> 16),
                                  static_cast<std::uint8_t>(count >> 24)};
  // Rounded up to whole bytes: 12 flags take 2, so the array is 7 bytes long. The zero fill
  // matters because set flags are OR-ed in.
  bytes.resize(HEADER_BYTES + (flags.size() + 7) / 8, 0);
  for (std::size_t i = 0; i < flags.size(); ++i)
    if (flags[i]) bytes[HEADER_BYTES + i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
  return Engine::Base64::Encode(bytes);
}
