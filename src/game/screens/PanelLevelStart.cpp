/*
 * Announces the next level and lists the points of the level just finished. Show reads
 * GameController and ProgressManager afresh each time and fills the texts, then the rows. Before
 * the first level there are no results, so the hint takes the list's place. The two buttons hide
 * the panel and hand control back to GameController, which starts the level or ends the chapter.
 */
#include "game/screens/PanelLevelStart.h"

#include <fmt/format.h>

#include "engine/BackHandler.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/ImageOnMemory.h"
#include "game/localization/TextType.h"
#include "game/localization/Utility.h"
#include "game/progress/ProgressManager.h"
#include "game/screens/LevelInfoPointRow.h"
#include "game/screens/PanelVisibility.h"

void PanelLevelStart::Start() {
  if (mainContainer) mainContainer->SetActive(false);
  Engine::BackHandler::Attach(mainContainer, this, [this] { UserTappedCancel(); });
}

bool PanelLevelStart::isShown() const { return mainContainer && mainContainer->activeSelf(); }

void PanelLevelStart::Show() {
  const GameController* game = GameController::Instance();
  const int chapter = ProgressManager::Instance()->lastSelectedChapter();
  // Every row is cleared first, so a shorter list leaves no rows of the previous one behind.
  for (LevelInfoPointRow* row : rowPointElements) row->Clear();
  // currentLevel counts from 0, so the level about to be played is shown as one more.
  Utility::UpdateText(textLevelName, TextType::LEVEL_X, {game->currentLevel + 1});
  // The table holds seconds and the text takes milliseconds: 1.5 becomes 1500.
  Utility::UpdateText(textLevelTime, TextType::X_MS,
                      {ProgressManager::chapterMemorizeTimeList[static_cast<std::size_t>(chapter)] * 1000.0f});
  Utility::UpdateText(textScore, TextType::SCORE_X, {game->chapterScore});
  imageLevel->sprite = ImageOnMemory::ChapterIcon(ImageOnMemory::IconType::light, chapter);
  if (textHint) {
    textHint->gameObject()->SetActive(game->currentLevel == 0);
    if (game->currentLevel == 0) Utility::UpdateText(textHint, TextType::DESC_HOW_TO_PLAY);
  }
  if (textListCaption) {
    textListCaption->gameObject()->SetActive(game->currentLevel != 0);
    if (game->currentLevel != 0)
      Utility::UpdateText(textListCaption, TextType::LEVEL_X_RESULTS, {game->tappedLevel + 1});
  }
  SetPanelShown(mainContainer, "PanelLevelStart", true);
  if (game->currentLevel == 0) return;

  const std::size_t n = game->tapDurations.size();
  // A title, two lines and a total come on top of the taps. Three taps need 7 rows: 0 and 1 for
  // the head, 2 to 4 for the taps, 5 for the line and 6 for the total.
  if (rowPointElements.size() < n + 4) return;  // the scene gives too few rows for this list
  rowPointElements[0]->MakeTitle();
  rowPointElements[1]->MakeLine();
  int total = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const float t = game->tapDurations[i];
    const int points = GameController::CalculatePoint(t);
    // Summed here and not in the callback, so the total does not wait for any text to arrive.
    total += points;
    // The fraction is cut off, not rounded: 0.8567 seconds is shown as 856. The points are worked
    // out from the exact time.
    const int ms = static_cast<int>(t * 1000.0f);
    LevelInfoPointRow* row = rowPointElements[i + 2];
    // A tap without a recorded number is listed as 0, which avoids reading past the end of
    // tappedNumbers.
    const int number = i < game->tappedNumbers.size() ? game->tappedNumbers[i] : 0;
    // The row owns its lookup: a row destroyed before its text arrives gets nothing.
    Utility::CallbackWithText(row, TextType::X_MS, {ms}, [row, number, points](const std::string& text) {
      row->Show(fmt::format("{0}", number), text, fmt::format("{0}", points));
    });
  }
  rowPointElements[n + 2]->MakeLine();
  rowPointElements[n + 3]->ShowTotal(fmt::format("{0}", total));
}

void PanelLevelStart::Hide() { SetPanelShown(mainContainer, "PanelLevelStart", false); }

void PanelLevelStart::UserTappedOK() {
  Hide();
  AudioManager::Instance()->playButtonBlip();
  GameController::Instance()->StartLevel();
}

void PanelLevelStart::UserTappedCancel() {
  Hide();
  AudioManager::Instance()->playButtonBlip();
  GameController::Instance()->EndChapter(false);
}
