#include "game/progress/ProgressManager.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/Log.h"
#include "game/progress/TolviLegacyPrefs_.h"

using Store = ZV::Progress::GameProgress;

namespace {

// These strings are the names under which values are stored. Changing one leaves the value of an
// existing player behind under the old name, and the getter then starts from its default.
const std::string HAZELNUTS = "hazelnuts";
const std::string LAST_UNLOCKED_CHAPTER = "lastUnlockedChapter";
const std::string LAST_SELECTED_CHAPTER = "lastSelectedChapter";
const std::string IS_TUTORIAL_SHOWN = "isTutorialShown";
const std::string CHAPTER_BEST_LEVELS = "chapterBestLevels";
const std::string CHAPTER_BEST_SCORES = "chapterBestScores";
const std::string IS_DATA_TRANSFER_COMPLETED = "is_data_transfer_completed";
const std::string RATE_REQUEST_CONFIRMED = "rateRequestConfirmed";
const std::string RATE_REQUEST_ASK_COUNT = "rateRequestAskCount";

Store& Progress() { return *Store::Instance(); }

// Every getter goes through here. The reset argument matches the value the cached field is
// declared with, while the default is what a player with no stored value starts from.
template <class T>
T Read(T& field, const std::string& key, const T& defaultValue, const T& reset) {
  return Progress().GetValueInitIfRequired(field, key, defaultValue, reset);
}

}  // namespace

// Code that reads progress after Awake therefore already sees the carried-over values.
void ProgressManager::Awake() { CheckUserProgressForEarlierVersions(); }

// Goes through the getter, not the raw field, because the getter keeps the index within the table.
// Selected chapter 3, for instance, gives 5 numbers.
int ProgressManager::chapterNumberCount() {
  return chapterNumberCountList[static_cast<std::size_t>(Instance()->lastSelectedChapter())];
}

// A balance beyond what play can earn (or below nothing) is a damaged entry: kept, it would never
// change the game's sums into anything sensible, so it is left out as a number that is not finite is.
int ProgressManager::hazelnuts() {
  const int stored = Read(_hazelnuts, HAZELNUTS, 0, Store::RESET_INT);
  if (stored >= 0 && stored <= MAX_HAZELNUTS) return stored;
  Engine::Log::Warning("Progress: {} {} is beyond what the game can reach; it was left out", HAZELNUTS, stored);
  Progress().SetAndUpdateValue(_hazelnuts, HAZELNUTS, 0);
  return 0;
}
void ProgressManager::hazelnuts(int value) { Progress().SetAndUpdateValue(_hazelnuts, HAZELNUTS, value); }

// A chapter index from the file indexes every chapter table, so one outside 0 to 11 is brought back
// into range rather than trusted.
int ProgressManager::ChapterIndex(int& field, const std::string& key) {
  // For example, a stored 15 becomes 11 and a stored -2 becomes 0. The corrected index is also set
  // on field and key, so later reads agree with what was returned.
  const int stored = Read(field, key, 0, Store::RESET_INT);
  if (stored >= 0 && stored < CHAPTER_COUNT) return stored;
  const int fixed = std::clamp(stored, 0, CHAPTER_COUNT - 1);
  Engine::Log::Warning("Progress: {} {} is not a chapter; using {}", key, stored, fixed);
  Progress().SetAndUpdateValue(field, key, fixed);
  return fixed;
}

int ProgressManager::lastUnlockedChapter() { return ChapterIndex(_lastUnlockedChapter, LAST_UNLOCKED_CHAPTER); }
// Takes the value as it is; the range is enforced when it is read back.
void ProgressManager::lastUnlockedChapter(int value) {
  Progress().SetAndUpdateValue(_lastUnlockedChapter, LAST_UNLOCKED_CHAPTER, value);
}
int ProgressManager::lastSelectedChapter() { return ChapterIndex(_lastSelectedChapter, LAST_SELECTED_CHAPTER); }
void ProgressManager::lastSelectedChapter(int value) {
  Progress().SetAndUpdateValue(_lastSelectedChapter, LAST_SELECTED_CHAPTER, value);
}

bool ProgressManager::isTutorialShown() { return Read(_isTutorialShown, IS_TUTORIAL_SHOWN, false, Store::RESET_BOOL); }
void ProgressManager::isTutorialShown(bool value) {
  Progress().SetAndUpdateValue(_isTutorialShown, IS_TUTORIAL_SHOWN, value);
}

// Every chapter indexes these arrays; one of another length in the file is fitted to twelve
// entries in place, keeping what it holds.
template <class T>
std::vector<T>& ProgressManager::ChapterArray(std::shared_ptr<std::vector<T>>& field, const std::string& key) {
  // The default is only made when the field is still unread: these are read after every level.
  const bool unread = !field;
  if (unread) Read(field, key, std::make_shared<std::vector<T>>(CHAPTER_COUNT), std::shared_ptr<std::vector<T>>{});
  const std::shared_ptr<std::vector<T>>& stored = field;
  if (!stored) {
    Engine::Log::Warning("Progress: {} holds no array; starting it afresh", key);
    Progress().SetAndUpdateValue(field, key, std::make_shared<std::vector<T>>(CHAPTER_COUNT));
  } else if (stored->size() != CHAPTER_COUNT) {
    Engine::Log::Warning("Progress: {} has {} entries instead of {}", key, stored->size(), CHAPTER_COUNT);
    stored->resize(CHAPTER_COUNT);
  }
  // A best beyond what a run can reach would never be beaten (a score) or fills the bar (a level):
  // a damaged entry, set to 0 as a number that is not finite is.
  if (unread) {
    std::vector<T>& values = *field;
    for (std::size_t c = 0; c < values.size(); ++c) {
      const T highest =
          std::is_same_v<T, float> ? static_cast<T>(MaxChapterScore(c)) : static_cast<T>(LEVELS_IN_CHAPTER);
      if (values[c] >= T{} && values[c] <= highest) continue;
      Engine::Log::Warning("Progress: {}[{}] {} is beyond what the game can reach; it was set to 0", key, c, values[c]);
      values[c] = T{};
    }
  }
  return *field;
}

std::vector<std::int32_t>& ProgressManager::chapterBestLevels() {
  return ChapterArray(_chapterBestLevels, CHAPTER_BEST_LEVELS);
}
// Puts a new array in place of the old one, so a reference taken from the getter earlier must not
// be used after this call.
void ProgressManager::chapterBestLevels(std::vector<std::int32_t> value) {
  Progress().SetAndUpdateValue(_chapterBestLevels, CHAPTER_BEST_LEVELS,
                               std::make_shared<std::vector<std::int32_t>>(std::move(value)));
}
std::vector<float>& ProgressManager::chapterBestScores() {
  return ChapterArray(_chapterBestScores, CHAPTER_BEST_SCORES);
}
void ProgressManager::chapterBestScores(std::vector<float> value) {
  Progress().SetAndUpdateValue(_chapterBestScores, CHAPTER_BEST_SCORES,
                               std::make_shared<std::vector<float>>(std::move(value)));
}

bool ProgressManager::isDataTransferCompletedFromPreviousPrefsVersion() {
  return Read(_isDataTransferCompleted, IS_DATA_TRANSFER_COMPLETED, false, Store::RESET_BOOL);
}
void ProgressManager::isDataTransferCompletedFromPreviousPrefsVersion(bool value) {
  Progress().SetAndUpdateValue(_isDataTransferCompleted, IS_DATA_TRANSFER_COMPLETED, value);
}

bool ProgressManager::rateRequestConfirmed() {
  return Read(_rateRequestConfirmed, RATE_REQUEST_CONFIRMED, false, Store::RESET_BOOL);
}
void ProgressManager::rateRequestConfirmed(bool value) {
  Progress().SetAndUpdateValue(_rateRequestConfirmed, RATE_REQUEST_CONFIRMED, value);
}
int ProgressManager::rateRequestAskCount() {
  return Read(_rateRequestAskCount, RATE_REQUEST_ASK_COUNT, 0, Store::RESET_INT);
}
void ProgressManager::rateRequestAskCount(int value) {
  Progress().SetAndUpdateValue(_rateRequestAskCount, RATE_REQUEST_ASK_COUNT, value);
}

void ProgressManager::Save() { Progress().Save(); }

// The index must lie within 0 to 11, because the cost table is read with it unchecked. With 700
// hazelnuts, buying chapter 3 costs 300 and leaves 400. Unlock and payment are both set before the
// single Save, so they reach the file together.
void ProgressManager::PurchaseChapter(int newChapter) {
  lastUnlockedChapter(newChapter);
  hazelnuts(hazelnuts() - ChapterCost[static_cast<std::size_t>(newChapter)]);
  Save();
}

void ProgressManager::CheckUserProgressForEarlierVersions() {
  if (isDataTransferCompletedFromPreviousPrefsVersion()) {
    Engine::Log::Info("{}", lastUnlockedChapter());
    Engine::Log::Info(" >>> DATA TRANSFER IS NOT REQUIRED");
    return;
  }
  TolviLegacyPrefs_* legacy = TolviLegacyPrefs_::Instance();
  legacy->LoadPlayerData();
  lastUnlockedChapter(legacy->PlayerUnlockedLastChapter_);
  lastSelectedChapter(legacy->PlayerSelectedChapter_);
  chapterBestLevels(std::vector<std::int32_t>(legacy->ChapterBestLevel_.begin(), legacy->ChapterBestLevel_.end()));
  // The raw scores are stored first, then scaled in place through the reference the getter
  // returns: 12500 becomes 12.5.
  chapterBestScores(std::vector<float>(legacy->ChapterScore_.begin(), legacy->ChapterScore_.end()));
  // The earlier version counted scores in thousandths.
  for (float& score : chapterBestScores()) score *= 0.001f;
  isTutorialShown(legacy->isTutorialShown_);
  hazelnuts(legacy->hazelnuts_);
  // The flag is set last and saved together with the values. If the game stops before Save, the
  // file still lacks the flag and the next start repeats the whole transfer from the untouched old
  // entries.
  isDataTransferCompletedFromPreviousPrefsVersion(true);
  Save();
  Engine::Log::Info(" >>> DATA TRANSFER IS COMPLETED");
}
