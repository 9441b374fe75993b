#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "zv/gameprogress/GameProgress.h"
#include "zv/singleton/Singleton.h"

// The player's progress and the chapter tables. Every value is a property backed by a cached field
// and one key of the progress store; the file is written only by Save.
class ProgressManager : public ZV::Singleton::Singleton<ProgressManager> {
 public:
  static constexpr int CHAPTER_COUNT = 12;
  static constexpr int LEVELS_IN_CHAPTER = 20;
  static constexpr int MIN_REWARD_NUTS = 25;
  static constexpr int MAX_REWARD_NUTS = 30;
  static constexpr std::array<int, CHAPTER_COUNT> chapterNumberCountList{3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9};
  static constexpr std::array<float, CHAPTER_COUNT> chapterMemorizeTimeList{2.0f, 1.8f, 1.6f, 1.4f, 1.2f, 1.0f,
                                                                            0.8f, 0.7f, 0.5f, 0.4f, 0.3f, 0.25f};
  static constexpr std::array<int, CHAPTER_COUNT> ChapterCost{0,    100,  200,  300,  400,  500,
                                                              1000, 1500, 2000, 3000, 4000, 5000};
  // Far beyond any balance earned by play, and far enough below the int's end that what the game
  // adds to it cannot overflow; a stored balance beyond it is damage, not data.
  static constexpr int MAX_HAZELNUTS = 1'000'000'000;
  // The most a run of the chapter can score: every level completed, every tap at once (500 points).
  static constexpr float MaxChapterScore(std::size_t chapter) {
    return 500.0f * static_cast<float>(chapterNumberCountList[chapter] * LEVELS_IN_CHAPTER);
  }

  // Numbers per level of the chapter being played.
  static int chapterNumberCount();

  int hazelnuts();
  void hazelnuts(int value);
  int lastUnlockedChapter();
  void lastUnlockedChapter(int value);
  int lastSelectedChapter();
  void lastSelectedChapter(int value);
  bool isTutorialShown();
  void isTutorialShown(bool value);
  // The arrays the store holds, not copies: a change to an element is saved by the next Save.
  std::vector<std::int32_t>& chapterBestLevels();
  void chapterBestLevels(std::vector<std::int32_t> value);
  std::vector<float>& chapterBestScores();
  void chapterBestScores(std::vector<float> value);
  bool rateRequestConfirmed();
  void rateRequestConfirmed(bool value);
  int rateRequestAskCount();
  void rateRequestAskCount(int value);

  void Save();
  // Buys the chapter without checking the balance; callers check it first.
  void PurchaseChapter(int newChapter);
  // Carries the earlier version's progress over, once per installation.
  void CheckUserProgressForEarlierVersions();

 protected:
  void Awake() override;

 private:
  using Store = ZV::Progress::GameProgress;

  bool isDataTransferCompletedFromPreviousPrefsVersion();
  void isDataTransferCompletedFromPreviousPrefsVersion(bool value);
  int ChapterIndex(int& field, const std::string& key);
  template <class T>
  std::vector<T>& ChapterArray(std::shared_ptr<std::vector<T>>& field, const std::string& key);

  int _hazelnuts = Store::RESET_INT;
  int _lastUnlockedChapter = Store::RESET_INT;
  int _lastSelectedChapter = Store::RESET_INT;
  bool _isTutorialShown = Store::RESET_BOOL;
  Store::IntArray _chapterBestLevels;
  Store::FloatArray _chapterBestScores;
  bool _isDataTransferCompleted = Store::RESET_BOOL;
  bool _rateRequestConfirmed = Store::RESET_BOOL;
  int _rateRequestAskCount = Store::RESET_INT;
};
