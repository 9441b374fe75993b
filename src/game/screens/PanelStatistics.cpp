/*
 * Works out one chapter's statistics from the history of play and fills the panel with them. Show
 * picks the chapter and the two arrows step through the unlocked ones; each change ends in
 * Refresh, which redraws everything for _chapter. Refresh takes the best score and level from
 * ProgressManager and the rest from Figures, a static function that depends on its arguments
 * alone. A chapter without any score swaps the runs and charts for the empty container.
 */
#include "game/screens/PanelStatistics.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/BackHandler.h"
#include "engine/GameObject.h"
#include "engine/ui/BarChart.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LineChart.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/localization/TextType.h"
#include "game/localization/Utility.h"
#include "game/progress/HistoryManager.h"
#include "game/progress/ProgressManager.h"
#include "game/screens/PanelVisibility.h"

namespace {

// The day as the player's clock shows it.
std::string DateOf(std::int64_t seconds) {
  const auto time = static_cast<std::time_t>(seconds);
  std::tm local{};
  // A time that cannot be converted gives an empty date rather than one made from an unset struct.
  if (!::localtime_r(&time, &local)) return "";
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

// Dimmed as the game dims a button it refuses, still tappable.
void Dim(Engine::Button* button, bool dimmed) {
  if (!button) return;
  if (auto* image = button->GetComponent<Engine::Image>())
    image->color = dimmed ? Engine::Color{0.5f, 0.5f, 0.5f, 1} : Engine::Color::White();
}

}  // namespace

// Folded days add only their run count and best score, so tap times and the list of last runs come
// from the separately kept runs alone. The sums and counts are indexed by the level's place in the
// chapter.
PanelStatistics::ChapterFigures PanelStatistics::Figures(const PlayHistory& history, int chapter) {
  ChapterFigures figures;
  for (const PlayHistory::Day& day : history.days) {
    if (day.chapter != chapter) continue;
    figures.runs += day.runs;
    figures.scores.push_back(static_cast<float>(day.bestScore));
  }
  std::vector<double> tapSums(ProgressManager::LEVELS_IN_CHAPTER, 0);
  std::vector<int> tapCounts(ProgressManager::LEVELS_IN_CHAPTER, 0);
  figures.tapsPerBin.assign(TAP_BINS, 0);
  for (const PlayHistory::Run& run : history.runs) {
    if (run.chapter != chapter) continue;
    figures.runs += 1;
    figures.scores.push_back(static_cast<float>(run.score));
    std::size_t reached = 0;  // the level each attempt played, retries playing the same one again
    for (const PlayHistory::Level& level : run.levels) {
      // A tap of 250 ms gives 250 / 100 = 2 and falls in the bar for 200 to 299 ms; one of 2500 ms
      // gives 25 and is held to the last bar, 19. This stands before the check for failure, so
      // failed attempts count in the spread as well.
      for (const int ms : level.tapMs)
        figures.tapsPerBin[std::min(static_cast<std::size_t>(ms / TAP_BIN_MS), TAP_BINS - 1)] += 1;
      // A failed attempt leaves the place unchanged, so the retry fills it: passed, failed, passed
      // puts the two passes in places 0 and 1. The size check keeps surplus levels from writing
      // past the sums.
      if (level.failed || reached >= tapSums.size()) continue;
      for (const int ms : level.tapMs) tapSums[reached] += ms;
      tapCounts[reached] += static_cast<int>(level.tapMs.size());
      ++reached;
    }
  }
  // Drops the oldest scores: of 34, the first 4 go and 30 stay.
  if (figures.scores.size() > SCORE_POINTS)
    figures.scores.erase(figures.scores.begin(), figures.scores.end() - static_cast<std::ptrdiff_t>(SCORE_POINTS));
  // Stops at the first level without a counted tap, so counts of 12, 9, 0, 5 give two means. This
  // also keeps the division below from a zero count.
  std::size_t levels = 0;
  while (levels < tapCounts.size() && tapCounts[levels] > 0) ++levels;
  for (std::size_t i = 0; i < levels; ++i) figures.meanTapMs.push_back(static_cast<float>(tapSums[i] / tapCounts[i]));
  // Walks backwards to get the newest runs first. The pointers lead into the caller's history and
  // hold only while its runs stay in place.
  for (auto it = history.runs.rbegin(); it != history.runs.rend() && figures.lastRuns.size() < LAST_RUNS; ++it)
    if (it->chapter == chapter) figures.lastRuns.push_back(&*it);
  return figures;
}

void PanelStatistics::Awake() {
  if (mainContainer) mainContainer->SetActive(false);
  Engine::BackHandler::Attach(mainContainer, this, [this] { TappedClose(); });
}

bool PanelStatistics::isShown() const { return mainContainer && mainContainer->activeSelf(); }

void PanelStatistics::Show() {
  // Keeps the number within the existing chapters, so a selection below 0 opens the first one.
  _chapter = std::clamp(ProgressManager::Instance()->lastSelectedChapter(), 0, ProgressManager::CHAPTER_COUNT - 1);
  SetPanelShown(mainContainer, "PanelStatistics", true);
  Refresh();
}

void PanelStatistics::Hide() { SetPanelShown(mainContainer, "PanelStatistics", false); }

void PanelStatistics::TappedStatistics() {
  AudioManager::Instance()->playButtonBlip();
  Show();
}

void PanelStatistics::TappedClose() {
  AudioManager::Instance()->playButtonBlip();
  Hide();
}

void PanelStatistics::TappedPreviousChapter() {
  // The arrow is only dimmed at the end, not disabled, so the tap has to be refused here.
  if (_chapter == 0) {
    AudioManager::Instance()->playButtonLockedBlip();
    return;
  }
  AudioManager::Instance()->playButtonBlip();
  --_chapter;
  Refresh();
}

void PanelStatistics::TappedNextChapter() {
  // Chapters not yet unlocked have nothing to show.
  if (_chapter >= ProgressManager::Instance()->lastUnlockedChapter()) {
    AudioManager::Instance()->playButtonLockedBlip();
    return;
  }
  AudioManager::Instance()->playButtonBlip();
  ++_chapter;
  Refresh();
}

void PanelStatistics::Refresh() {
  ProgressManager* progress = ProgressManager::Instance();
  const auto index = static_cast<std::size_t>(_chapter);
  Utility::UpdateText(textChapter, TextType::STATS_CHAPTER_X, {_chapter + 1});
  Dim(buttonPrevious, _chapter == 0);
  Dim(buttonNext, _chapter >= progress->lastUnlockedChapter());
  const auto& bestScores = progress->chapterBestScores();
  const auto& bestLevels = progress->chapterBestLevels();
  // A chapter with no entry yet, or with a negative one, reads as 0.
  const int bestScore = index < bestScores.size() ? static_cast<int>(std::max(0.0f, bestScores[index])) : 0;
  const int bestLevel = index < bestLevels.size() ? std::max(0, bestLevels[index]) : 0;
  textBestScore->text = std::to_string(bestScore);
  textBestLevel->text = std::to_string(bestLevel) + "/" + std::to_string(ProgressManager::LEVELS_IN_CHAPTER);

  const ChapterFigures figures = Figures(HistoryManager::Instance()->history(), _chapter);
  Utility::UpdateText(textRuns, TextType::STATS_RUNS_X, {figures.runs});
  const bool empty = figures.scores.empty();
  containerLastRuns->SetActive(!empty);
  containerCharts->SetActive(!empty);
  containerEmpty->SetActive(empty);
  // The charts keep their former values, but their container has just been hidden.
  if (empty) return;

  for (std::size_t i = 0; i < textLastRuns.size(); ++i) {
    Engine::Text* row = textLastRuns[i];
    // The rows are fixed in number: with two runs, the remaining three are cleared so that no text
    // of another chapter stays behind.
    if (i >= figures.lastRuns.size()) {
      row->text.clear();
      continue;
    }
    const PlayHistory::Run& run = *figures.lastRuns[i];
    Utility::UpdateText(row,
                        run.levelsCompleted == ProgressManager::LEVELS_IN_CHAPTER ? TextType::STATS_RUN_COMPLETE
                                                                                  : TextType::STATS_RUN_LINE,
                        {DateOf(run.startedAt), run.levelsCompleted, run.score});
  }
  chartScores->SetValues(figures.scores);
  const float topScore = figures.scores.empty() ? 0 : *std::max_element(figures.scores.begin(), figures.scores.end());
  // If every score is 0 the chart still gets a range of 1, while the caption keeps the true top
  // score.
  chartScores->maxValue = std::max(1.0f, topScore);
  Utility::UpdateText(textScoresTop, TextType::SCORE_X, {static_cast<int>(topScore)});

  // Bars of every level of the chapter, the ones not reached yet empty.
  std::vector<float> levelTimes(ProgressManager::LEVELS_IN_CHAPTER, 0);
  // Fits without a check, because Figures gives at most one mean per level of the chapter.
  std::copy(figures.meanTapMs.begin(), figures.meanTapMs.end(), levelTimes.begin());
  chartLevelTimes->SetValues(levelTimes);
  // There may be no means although there are scores, when the chapter has only folded days left.
  const float slowest = figures.meanTapMs.empty() ? 0 : *std::max_element(levelTimes.begin(), levelTimes.end());
  Utility::UpdateText(textLevelTimesTop, TextType::X_MS, {static_cast<int>(std::lround(slowest))});

  chartTapSpread->SetValues(figures.tapsPerBin);
  // Figures always gives TAP_BINS entries, so there is a largest one even if no tap was recorded.
  const float most = *std::max_element(figures.tapsPerBin.begin(), figures.tapsPerBin.end());
  Utility::UpdateText(textTapSpreadTop, TextType::STATS_TAPS_X, {static_cast<int>(most)});
}
