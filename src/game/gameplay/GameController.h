#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "zv/singleton/Singleton.h"

namespace Engine {
class Image;
class RectTransform;
class SpriteRenderer;
}  // namespace Engine
class NumberItem;

// The board and the level flow: fits a grid of cells to the game area, lays out each level,
// checks and times the taps, scores them, and ends the run on the last level or a wrong tap.
class GameController : public ZV::Singleton::Singleton<GameController> {
 public:
  // Board geometry.
  Engine::Ref<Engine::SpriteRenderer> background;
  Engine::Prefab templateNumberItem;
  int col = 0;
  int row = 0;
  std::vector<std::vector<NumberItem*>> numberGrid;  // [column][row], column 0 left, row 0 top
  static constexpr float APPROX_BOX_COUNT = 20;
  static constexpr int MIN_ROW_COUNT = 3;
  Engine::Ref<Engine::RectTransform> panelLevelProgress;
  std::vector<Engine::Image*> levelProgressSprites;
  Engine::Ref<Engine::RectTransform> rectGameArea;
  static constexpr float BORDER_SCALE_FACTOR = 1.1f;
  static constexpr float INNER_GAP_SCALE_FACTOR = 0.85f;

  // Level state of the current run.
  int currentLevel = 0;
  std::vector<int> selectedNumbers;
  std::vector<int> tappedNumbers;
  float tapTimeDuration = 0;
  std::vector<float> tapDurations;
  // The index of the level whose taps tapDurations holds: the one played last, or the one failed.
  int tappedLevel = 0;
  int chapterScore = 0;

  static constexpr Engine::Color PROGRESS_DARK{0.2f, 0.2f, 0.2f, 1};
  static constexpr Engine::Color PROGRESS_DONE{0.4f, 0.4f, 0.4f, 1};

  // Refit the background and the cells to the current game area, keeping the grid.
  void UpdateBackgroundElements();
  void UpdateGameAreaElements();
  // Columns (x) and rows (y) of the grid for a game area of this width and height.
  static Engine::Vector2Int GridFor(float width, float height);

  // Begins a run of the chapter already selected in the progress, on a grid made for the game
  // area's shape at that moment; the argument is not read.
  void StartChapter(int chapter);
  void StartLevel();
  void TappedNumberItem(NumberItem* item);
  // Points of one tap that took this many seconds.
  static int CalculatePoint(float time);
  void EndChapter(bool needRetry);
  void RetryLastLevel();

  // A level is in play from its start until its last tap or a wrong one.
  bool levelRunning() const { return _levelRunning; }
  // While paused the level's clock (its memorizing time, the tap timer) stands still and its board
  // is hidden, so that nothing can be memorised or tapped for free.
  void PauseLevel(bool paused);
  bool paused() const { return _pausedAt >= 0; }
  // Leaves the level in play for the menu, as the level panel's cancel leaves a run.
  void QuitLevel();
  // Game time less the time spent paused.
  double levelTime() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  // Chooses the grid for the game area's shape and places the cells in it; the cells are made as
  // the grids need them and shared by all of them.
  void CalculateColRowCreateElements();
  void InitLevelProgressArea();
  Engine::Routine InitLevel();
  void CreateSelectedNumbers();
  void UpdatePoint();
  void CompleteLevel();
  void CompeteChapter();
  Engine::Routine FailChapter(int wrongNumber);
  void UpdateHighscores();
  // The tap timer is read from the game clock, so a tap after exactly half a second reads 0.5 and
  // not the sum of thirty rounded frame lengths.
  void RefreshTapTimer();
  void ResetTapTimer();

  double _tapTimerStart = 0;
  bool _levelRunning = false;
  double _pausedAt = -1;
  double _pausedTotal = 0;
  int _bestLevelToBeat = 0;
  float _bestScoreToBeat = 0;
  bool _newBestShown = false;
  std::vector<NumberItem*> _cells;
  std::vector<Engine::Vector2Int> _freePositions;
  std::vector<Engine::Vector2Int> _chosenPositions;
};
