/*
 * Carries a run from StartChapter to its end. StartChapter fits the grid and clears the score;
 * StartLevel starts the InitLevel coroutine, which deals numbers to random cells, waits out the
 * memorizing time and turns them white. From then on TappedNumberItem takes the numbers off
 * selectedNumbers in ascending order and ends in CompleteLevel, CompeteChapter or FailChapter.
 * tappedNumbers and tapDurations record what was tapped and how fast; scoring and history read
 * them before the next level clears them. Timing within a level goes by levelTime, which stops
 * during a pause.
 */
#include "game/gameplay/GameController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "game/Constants.h"
#include "game/audio/AudioManager.h"
#include "game/gameplay/GameParams.h"
#include "game/gameplay/ImageOnMemory.h"
#include "game/gameplay/NumberItem.h"
#include "game/progress/HistoryManager.h"
#include "game/progress/ProgressManager.h"
#include "game/screens/MenuController.h"
#include "game/screens/PanelChapterEnd.h"
#include "game/screens/PanelEarnedNuts.h"
#include "game/screens/PanelLevelStart.h"
#include "game/screens/RewardEffects.h"
#include "zv/events/EventManager.h"

using Engine::Vector2Int;

void GameController::Awake() {
  if (Engine::GameObject* area = scene().FindWithTag("GameAreaRect")) rectGameArea = area->rectTransform();
  selectedNumbers.reserve(9);
  tappedNumbers.reserve(9);
  tapDurations.reserve(9);
}

void GameController::Start() {
  UpdateBackgroundElements();
  CalculateColRowCreateElements();
  UpdateGameAreaElements();
  InitLevelProgressArea();
}

void GameController::Update() { RefreshTapTimer(); }

void GameController::RefreshTapTimer() { tapTimeDuration = static_cast<float>(levelTime() - _tapTimerStart); }

void GameController::ResetTapTimer() {
  _tapTimerStart = levelTime();
  tapTimeDuration = 0;
}

double GameController::levelTime() const {
  // During a pause the reading is fixed at the moment it began; afterwards the pause's length is
  // taken off. With a first pause from 10 to 13, the clock reads 10 throughout and 11 at game time
  // 14.
  return (paused() ? _pausedAt : Engine::Time::timeAsDouble()) - _pausedTotal;
}

void GameController::PauseLevel(bool pause) {
  if (pause == paused()) return;
  if (pause) {
    _pausedAt = Engine::Time::timeAsDouble();
  } else {
    _pausedTotal += Engine::Time::timeAsDouble() - _pausedAt;
    _pausedAt = -1;
  }
  for (auto& column : numberGrid)
    for (NumberItem* cell : column) cell->gameObject()->SetActive(!pause);
}

void GameController::QuitLevel() {
  // Comes first, because a pending InitLevel would still whiten cells, or a pending FailChapter
  // raise GAME_FAILED, after the level was left. Ending the pause then shows the cells again and
  // lets the clock run for the next level.
  StopAllCoroutines();
  _levelRunning = false;
  PauseLevel(false);
  EndChapter(false);
}

namespace {

// A minimised window, or a safe area with no room left, gives the game area no size; the board then
// keeps its last fit rather than taking an empty, negative or infinite one.
bool HasArea(const Engine::Rect& area, float convert) {
  return area.width > 0 && area.height > 0 && convert > 0 && std::isfinite(area.width / convert) &&
         std::isfinite(area.height / convert);
}

}  // namespace

Vector2Int GameController::GridFor(float width, float height) {
  const float aspect = (width * BORDER_SCALE_FACTOR) / (height * BORDER_SCALE_FACTOR);
  // This row count brings columns / rows near the aspect with about 20 cells; the border factor
  // above cancels out. An area of 9 by 16 has aspect 0.5625 and r about 5.96, which gives 6 rows
  // and 3 columns.
  const float r = std::sqrt(APPROX_BOX_COUNT / aspect);
  // Beyond about 21 times as tall as wide the rows alone would reach the cell count and leave no
  // column; one column of APPROX_BOX_COUNT rows is the tallest grid.
  const int rows = std::clamp(Engine::Mathf::RoundToInt(r), MIN_ROW_COUNT, static_cast<int>(APPROX_BOX_COUNT));
  // Cutting off the fraction keeps columns times rows at or below APPROX_BOX_COUNT. The smallest
  // grid this can give is 11 rows of one column, still enough for nine numbers.
  return {static_cast<int>(APPROX_BOX_COUNT / static_cast<float>(rows)), rows};
}

void GameController::UpdateBackgroundElements() {
  const float convert = GameParams::Instance()->CANVAS_CONVERT;
  const Engine::Rect area = rectGameArea->rect();
  if (!HasArea(area, convert)) return;
  if (background) {
    background->transform()->localScale({area.width / convert, area.height / convert, 1 / convert});
    background->transform()->localPosition({0, 0, 0});
    background->color = Engine::Color::Clear();
  }
  const Engine::Vector3 centre = rectGameArea->transform()->position();
  // The cells are children of this object, so moving it carries the whole grid to the centre of
  // the game area, and they can be placed around zero.
  transform()->position({centre.x, centre.y, 0});
}

void GameController::CalculateColRowCreateElements() {
  const float convert = GameParams::Instance()->CANVAS_CONVERT;
  const Engine::Rect area = rectGameArea->rect();
  // Without an area the first grid is that of a square one.
  const Vector2Int grid = HasArea(area, convert) ? GridFor(area.width / convert, area.height / convert)
                          : col > 0              ? Vector2Int{col, row}
                                                 : GridFor(1, 1);
  if (!numberGrid.empty() && grid.x == col && grid.y == row) return;
  col = grid.x;
  row = grid.y;

  // The cells are made once and shared by every grid: no grid holds more than APPROX_BOX_COUNT.
  const auto cells = static_cast<std::size_t>(col * row);
  const Engine::Sprite* cellSprite = Engine::Resources::Load<Engine::Sprite>("Images/menu_back_white");
  while (_cells.size() < cells) {
    Engine::GameObject* cell = scene().Instantiate(templateNumberItem, transform());
    auto* item = cell->GetComponent<NumberItem>();
    item->image->sprite = cellSprite;
    item->HideEverything();
    _cells.push_back(item);
  }
  for (std::size_t k = 0; k < _cells.size(); ++k) {
    // The reset includes cells that a smaller grid leaves over; those are switched off and kept
    // for a larger one. Going from a first grid of 18 cells to one of 20 makes just two new cells.
    _cells[k]->Reset();
    _cells[k]->gameObject()->SetActive(k < cells);
  }
  numberGrid.assign(static_cast<std::size_t>(col), std::vector<NumberItem*>(static_cast<std::size_t>(row), nullptr));
  for (int i = 0; i < col; ++i) {
    for (int j = 0; j < row; ++j) {
      NumberItem* item = _cells[static_cast<std::size_t>(i * row + j)];
      // A stable name for scripts and tests: NumberItem_2_0 is numberGrid[2][0].
      item->gameObject()->name(fmt::format("NumberItem_{}_{}", i, j));
      numberGrid[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = item;
    }
  }
  _freePositions.reserve(cells);
  _chosenPositions.reserve(9);
}

void GameController::UpdateGameAreaElements() {
  const float convert = GameParams::Instance()->CANVAS_CONVERT;
  const Engine::Rect area = rectGameArea->rect();
  if (!HasArea(area, convert)) return;
  const float s = std::min((area.width / convert * BORDER_SCALE_FACTOR) / static_cast<float>(col),
                           (area.height / convert * BORDER_SCALE_FACTOR) / static_cast<float>(row));
  const float size = INNER_GAP_SCALE_FACTOR * s;
  for (int i = 0; i < col; ++i) {
    for (int j = 0; j < row; ++j) {
      Engine::Transform* cell = numberGrid[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]->transform();
      cell->localScale({size, size, size});
      // Centred on zero: three columns lie at -1, 0 and 1 pitches, four run from -1.5 to 1.5. The
      // vertical term runs the other way, so that row 0 is at the top.
      cell->localPosition(
          {s * static_cast<float>(2 * i + 1 - col) / 2, s * static_cast<float>(row - 1 - 2 * j) / 2, 0});
    }
  }
}

void GameController::InitLevelProgressArea() {
  levelProgressSprites.assign(ProgressManager::LEVELS_IN_CHAPTER, nullptr);
  for (int i = 0; i < ProgressManager::LEVELS_IN_CHAPTER; ++i) {
    Engine::GameObject* square = scene().CreateUIObject(fmt::format("PImage_{}", i), panelLevelProgress.get());
    auto* image = square->AddComponent<Engine::Image>();
    square->transform()->localScale({1, 1, 1});
    image->sprite = ImageOnMemory::rectWhite();
    image->color = PROGRESS_DARK;
    levelProgressSprites[static_cast<std::size_t>(i)] = image;
  }
}

void GameController::StartChapter(int /*chapter*/) {
  // The window may have changed shape since the last run: a run plays on the grid of the shape it
  // starts in.
  CalculateColRowCreateElements();
  UpdateBackgroundElements();
  UpdateGameAreaElements();
  chapterScore = 0;
  currentLevel = 0;
  // The bests this run has to beat for its "New best!" moment.
  ProgressManager* progress = ProgressManager::Instance();
  const auto played = static_cast<std::size_t>(progress->lastSelectedChapter());
  // Copied now because UpdateHighscores raises the stored values during the run, after which they
  // no longer tell what earlier runs reached.
  _bestLevelToBeat = progress->chapterBestLevels()[played];
  _bestScoreToBeat = progress->chapterBestScores()[played];
  _newBestShown = false;
  for (Engine::Image* square : levelProgressSprites) square->color = PROGRESS_DARK;
  HistoryManager::Instance()->RunStarted(ProgressManager::Instance()->lastSelectedChapter());
  ZV::Events::EventManager::TriggerEvent(GameEvent::SELECTED_CHAPTER_STARTED);
}

void GameController::StartLevel() { StartCoroutine(InitLevel()); }

Engine::Routine GameController::InitLevel() {
  _levelRunning = true;
  _freePositions.clear();
  for (int i = 0; i < col; ++i) {
    for (int j = 0; j < row; ++j) {
      numberGrid[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]->Reset();
      _freePositions.push_back({i, j});
    }
  }
  const int count = ProgressManager::chapterNumberCount();
  _chosenPositions.clear();
  for (int k = 0; k < count; ++k) {
    // Drawn without putting back: a chosen position leaves the free list, so no two numbers share
    // a cell. The count must not exceed the cells of the grid.
    const int index = Engine::Random::Range(0, static_cast<int>(_freePositions.size()));
    _chosenPositions.push_back(_freePositions[static_cast<std::size_t>(index)]);
    _freePositions.erase(_freePositions.begin() + index);
  }
  CreateSelectedNumbers();
  for (int k = 0; k < count; ++k) {
    const Vector2Int at = _chosenPositions[static_cast<std::size_t>(k)];
    numberGrid[static_cast<std::size_t>(at.x)][static_cast<std::size_t>(at.y)]->ShowNumber(
        selectedNumbers[static_cast<std::size_t>(k)]);
  }

  const auto chapter = static_cast<std::size_t>(ProgressManager::Instance()->lastSelectedChapter());
  // On the level's clock, which stands still while the game is paused; as WaitForSeconds otherwise.
  const double whiten = levelTime() + ProgressManager::chapterMemorizeTimeList[chapter];
  // The level's clock runs no faster than the game's: nothing is due before then.
  co_await Engine::WaitUntil{[this, whiten] { return levelTime() + 1e-9 >= whiten; }, whiten - levelTime()};

  // Cleared only now: no tap is recorded until the numbers are covered, and until then the times
  // of the level before stay readable along with tappedLevel.
  tapDurations.clear();
  tappedLevel = currentLevel;
  ResetTapTimer();
  for (const Vector2Int at : _chosenPositions) {
    NumberItem* cell = numberGrid[static_cast<std::size_t>(at.x)][static_cast<std::size_t>(at.y)];
    if (cell->state == NumberItem::State::visibleNumber) cell->MakeWhite();
  }
  co_await Engine::NextFrame{};
}

void GameController::CreateSelectedNumbers() {
  selectedNumbers.clear();
  tappedNumbers.clear();
  const int count = ProgressManager::chapterNumberCount();
  for (int n = 1; n <= count; ++n) selectedNumbers.push_back(n);
  // Nine numbers are already 1 to 9, and going on would divide by zero in the next line.
  if (count >= 9) return;
  // Spreads the raises over the chapter. LEVELS_IN_CHAPTER has to be at least 9 - count, or step
  // becomes 0 and cannot divide the level below.
  const int step = ProgressManager::LEVELS_IN_CHAPTER / (9 - count);
  const int increments = currentLevel / step;
  for (int k = 0; k < increments; ++k) {
    // Raising everything from a random place onwards keeps the list ascending and free of
    // duplicates. 1 2 3 4 with `from` at 2 becomes 1 2 4 5.
    const int from = Engine::Random::Range(0, count);
    for (int p = from; p < count; ++p) ++selectedNumbers[static_cast<std::size_t>(p)];
  }
}

void GameController::TappedNumberItem(NumberItem* item) {
  switch (item->state) {
    case NumberItem::State::whiteRect: {
      // The list ascends, so its front is the one right number. On a wrong tap it stays in the
      // list, where FailChapter reads it, and chapterScore covers the finished levels alone, since
      // points are added in UpdatePoint.
      if (item->number != selectedNumbers.front()) {
        HistoryManager::Instance()->LevelEnded(true, tappedNumbers, tapDurations, currentLevel, chapterScore);
        _levelRunning = false;
        StartCoroutine(FailChapter(item->number));
        return;
      }
      // Reads the clock anew, so the recorded time does not depend on whether Update has already
      // run this frame.
      RefreshTapTimer();
      tappedNumbers.push_back(item->number);
      AudioManager::Instance()->playNumberBlip(static_cast<int>(tappedNumbers.size()) - 1);
      item->HideEverything();
      selectedNumbers.erase(selectedNumbers.begin());
      tapDurations.push_back(tapTimeDuration);
      ResetTapTimer();
      if (!selectedNumbers.empty()) return;

      _levelRunning = false;
      RewardEffects::Instance()->LastTap(item->transform()->position());
      AudioManager::Instance()->playWon();
      levelProgressSprites[static_cast<std::size_t>(currentLevel)]->color = PROGRESS_DONE;
      // Raised after the finished level's square is lit, which needs the old index, and before the
      // scoring, where currentLevel counts the levels completed.
      currentLevel += 1;
      if (currentLevel == ProgressManager::LEVELS_IN_CHAPTER) {
        CompeteChapter();
      } else {
        CompleteLevel();
      }
      return;
    }
    case NumberItem::State::visibleNumber: AudioManager::Instance()->playButtonLockedBlip(); return;
    default: return;
  }
}

// The fraction is cut off: 0 seconds gives 500, 0.5 gives 250, 1 gives 100 and 2 gives 29.
int GameController::CalculatePoint(float time) { return static_cast<int>(500.0f / (4.0f * time * time + 1.0f)); }

void GameController::UpdatePoint() {
  // To be run once a level: tapDurations stays filled until the next level is covered, so a second
  // call would add the same points again.
  for (const float duration : tapDurations) chapterScore += CalculatePoint(duration);
  HistoryManager::Instance()->LevelEnded(false, tappedNumbers, tapDurations, currentLevel, chapterScore);
  UpdateHighscores();
}

void GameController::CompleteLevel() {
  UpdatePoint();
  PanelEarnedNuts::Instance()->SendNuts(static_cast<int>(tappedNumbers.size()));
  PanelLevelStart::Instance()->Show();
}

void GameController::UpdateHighscores() {
  ProgressManager* progress = ProgressManager::Instance();
  const auto chapter = static_cast<std::size_t>(progress->lastSelectedChapter());
  if (progress->chapterBestLevels()[chapter] < currentLevel) progress->chapterBestLevels()[chapter] = currentLevel;
  if (progress->chapterBestScores()[chapter] < static_cast<float>(chapterScore))
    progress->chapterBestScores()[chapter] = static_cast<float>(chapterScore);
  progress->Save();
  // Once a run, where it first goes past a best that an earlier run set.
  const bool beaten = (_bestScoreToBeat > 0 && static_cast<float>(chapterScore) > _bestScoreToBeat) ||
                      (_bestLevelToBeat > 0 && currentLevel > _bestLevelToBeat);
  if (beaten && !_newBestShown) {
    _newBestShown = true;
    RewardEffects::Instance()->NewBest();
  }
}

void GameController::CompeteChapter() {
  // Comes first, because UpdateHighscores files the result under lastSelectedChapter, which may
  // move on below.
  UpdatePoint();
  PanelEarnedNuts::Instance()->SendNuts(static_cast<int>(tappedNumbers.size()));
  ProgressManager* progress = ProgressManager::Instance();
  // Has to be asked before the index moves: otherwise finishing the last chapter but one would
  // select the last and pass for the end of the game.
  if (progress->lastSelectedChapter() == ProgressManager::CHAPTER_COUNT - 1) {
    RewardEffects::Instance()->GameComplete();
  } else {
    RewardEffects::Instance()->ChapterComplete();
  }
  // The last chapter has no successor: finishing it leaves both indexes on it.
  if (progress->lastSelectedChapter() == progress->lastUnlockedChapter() &&
      progress->lastUnlockedChapter() < ProgressManager::CHAPTER_COUNT - 1) {
    // Reached when the chapter played was the newest one unlocked; replaying an earlier chapter
    // leaves both indexes alone.
    progress->lastUnlockedChapter(progress->lastUnlockedChapter() + 1);
    progress->lastSelectedChapter(progress->lastUnlockedChapter());
    progress->Save();
  }
  PanelChapterEnd::Instance()->Show();
}

Engine::Routine GameController::FailChapter(int wrongNumber) {
  AudioManager::Instance()->playLose();
  const int expected = selectedNumbers.front();
  for (auto& column : numberGrid) {
    for (NumberItem* cell : column) {
      // The wrong number is tested first because it is larger than the expected one and would
      // otherwise fall to the last branch. With 3 expected and 5 tapped, 5 is shown as failed, 1
      // and 2 as tapped, 3, 4 and 6 as waiting.
      if (cell->number == wrongNumber) {
        cell->ShowFailedNumber();
      } else if (cell->number < expected) {
        cell->ShowPassiveNumberTapped();
      } else if (cell->number >= 1) {
        cell->ShowPassiveNumberWaiting();
      }
    }
  }
  co_await Engine::WaitForSeconds{2};
  EndChapter(true);
  co_await Engine::NextFrame{};
}

void GameController::EndChapter(bool needRetry) {
  for (auto& column : numberGrid)
    for (NumberItem* cell : column) cell->Reset();
  if (needRetry) {
    ZV::Events::EventManager::TriggerEvent(GameEvent::GAME_FAILED);
  } else {
    MenuController::Instance()->ShowMenu();
  }
}

void GameController::RetryLastLevel() {
  // currentLevel, chapterScore and the lit squares are left as the failure found them, so the next
  // StartLevel plays the same level again with newly dealt numbers.
  HistoryManager::Instance()->RunRetried();
  PanelLevelStart::Instance()->Show();
}
