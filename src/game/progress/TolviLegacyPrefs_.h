#pragma once

#include <array>
#include <string>
#include <vector>

#include "zv/singleton/Singleton.h"

// The earlier version's progress, read once from the settings store for the carry-over. The
// current version never writes or deletes these entries.
class TolviLegacyPrefs_ : public ZV::Singleton::Singleton<TolviLegacyPrefs_> {
 public:
  int PlayerUnlockedLastChapter_ = 0;
  int PlayerSelectedChapter_ = 0;
  std::array<int, 12> ChapterBestLevel_{};
  std::array<float, 12> ChapterScore_{};
  std::vector<bool> unlockedChapters_ = std::vector<bool>(12, false);
  bool isTutorialShown_ = false;
  int hazelnuts_ = 0;

  void LoadPlayerData();

  // The earlier version's boolean arrays: Base64 of a type tag 2, a little-endian 32-bit count and
  // the flags packed eight to a byte, lowest bit first.
  static std::vector<bool> GetBoolArray(const std::string& key, bool defaultValue, int defaultSize);
  static std::vector<bool> GetBoolArray(const std::string& key);
  static std::string EncodeBoolArray(const std::vector<bool>& flags);
};
