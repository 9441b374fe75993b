#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/progress/PlayHistory.h"
#include "zv/singleton/Singleton.h"

namespace Engine {
class BarChart;
class Button;
class GameObject;
class LineChart;
class Text;
}  // namespace Engine

// How the player has done, chapter by chapter: the best score and level, the last runs, and three
// charts drawn from the history of play (score per run, mean tap time per level, how the tap times
// spread). A chapter never played shows what to do instead of empty charts.
class PanelStatistics : public ZV::Singleton::Singleton<PanelStatistics> {
 public:
  static constexpr std::size_t LAST_RUNS = 5;
  static constexpr std::size_t SCORE_POINTS = 30;  // runs the score chart shows, the latest
  static constexpr int TAP_BIN_MS = 100;           // the spread's bars are a tenth of a second wide
  static constexpr std::size_t TAP_BINS = 20;      // the last one holds every tap of 1.9 s or more

  // What the panel shows of one chapter, worked out from the history alone.
  struct ChapterFigures {
    int runs = 0;                                   // folded ones included
    std::vector<float> scores;                      // oldest first: each folded day's best, then each run kept
    std::vector<float> meanTapMs;                   // per level reached, of the levels completed
    std::vector<float> tapsPerBin;                  // TAP_BINS counts
    std::vector<const PlayHistory::Run*> lastRuns;  // newest first
  };
  static ChapterFigures Figures(const PlayHistory& history, int chapter);

  Engine::GameObject* mainContainer = nullptr;
  Engine::Text* textChapter = nullptr;
  Engine::Button* buttonPrevious = nullptr;
  Engine::Button* buttonNext = nullptr;
  Engine::Text* textBestScore = nullptr;
  Engine::Text* textBestLevel = nullptr;
  Engine::Text* textRuns = nullptr;
  Engine::GameObject* containerLastRuns = nullptr;
  std::array<Engine::Text*, LAST_RUNS> textLastRuns{};
  Engine::GameObject* containerCharts = nullptr;
  Engine::GameObject* containerEmpty = nullptr;  // what to do, in the charts' place
  Engine::LineChart* chartScores = nullptr;
  Engine::Text* textScoresTop = nullptr;
  Engine::BarChart* chartLevelTimes = nullptr;
  Engine::Text* textLevelTimesTop = nullptr;
  Engine::BarChart* chartTapSpread = nullptr;
  Engine::Text* textTapSpreadTop = nullptr;

  // Opens on the chapter last selected.
  void Show();
  // The menu's button.
  void TappedStatistics();
  bool isShown() const;
  int chapter() const { return _chapter; }
  void TappedPreviousChapter();
  void TappedNextChapter();
  void TappedClose();

 protected:
  void Awake() override;

 private:
  void Hide();
  void Refresh();

  int _chapter = 0;
};
