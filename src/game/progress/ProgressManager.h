#pragma once

#include <array>

#include "zv/singleton/Singleton.h"

// The player's progress and the chapter tables. The stored values are held in memory here; the
// progress file keeps them across restarts.
class ProgressManager : public ZV::Singleton::Singleton<ProgressManager> {
 public:
  static constexpr int CHAPTER_COUNT = 12;
  static constexpr int LEVELS_IN_CHAPTER = 20;
  static constexpr int MIN_REWARD_NUTS = 25;
  static constexpr int MAX_REWARD_NUTS = 30;
  static constexpr std::array<int, CHAPTER_COUNT> chapterNumberCountList{3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9};
  static constexpr std::array<float, CHAPTER_COUNT> chapterMemorizeTimeList{2.0f, 1.8f, 1.6f, 1.4f, 1.2f, 1.0f,
                                                                           0.8f, 0.7f, 0.5f, 0.4f, 0.3f, 0.25f};
  static constexpr std::array<int, CHAPTER_COUNT> ChapterCost{0, 100, 200, 300, 400, 500, 1000, 1500, 2000, 3000, 4000, 5000};

  // Numbers per level of the chapter being played.
  static int chapterNumberCount();

  int lastSelectedChapter() const { return _lastSelectedChapter; }
  void lastSelectedChapter(int value) { _lastSelectedChapter = value; }
  int lastUnlockedChapter() const { return _lastUnlockedChapter; }
  void lastUnlockedChapter(int value) { _lastUnlockedChapter = value; }
  // Handed out by reference: the best-value update writes into them in place before saving.
  std::array<int, CHAPTER_COUNT>& chapterBestLevels() { return _chapterBestLevels; }
  std::array<float, CHAPTER_COUNT>& chapterBestScores() { return _chapterBestScores; }

  void Save();

 private:
  int _lastSelectedChapter = 0;
  int _lastUnlockedChapter = 0;
  std::array<int, CHAPTER_COUNT> _chapterBestLevels{};
  std::array<float, CHAPTER_COUNT> _chapterBestScores{};
};
