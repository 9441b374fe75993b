/*
 * Shows how a run ended and leads on to the menu or to another run. Show and TappedRetryOrNext
 * each work out the win from GameController's currentLevel, so that value must stay as it is until
 * a button is tapped. The chapter played is noted when a run starts, through an event, because the
 * selection can change before the panel opens. Both buttons hide the panel first, then move on,
 * then ask for an interstitial.
 */
#include "game/screens/PanelChapterEnd.h"

#include "engine/BackHandler.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Constants.h"
#include "game/ads/AdsController.h"
#include "game/audio/AudioManager.h"
#include "game/feedback/FeedbackManager.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/ImageOnMemory.h"
#include "game/localization/TextType.h"
#include "game/localization/Utility.h"
#include "game/progress/ProgressManager.h"
#include "game/screens/MenuController.h"
#include "game/screens/PanelVisibility.h"
#include "zv/events/EventManager.h"

void PanelChapterEnd::Awake() {
  if (mainContainer) mainContainer->SetActive(false);
  Engine::BackHandler::Attach(mainContainer, this, [this] { TappedCancel(); });
  ZV::Events::EventManager::StartListening(GameEvent::SELECTED_CHAPTER_STARTED,
                                           {this, &PanelChapterEnd::RememberChapterPlayed});
}

void PanelChapterEnd::OnDestroy() {
  // Must name the same event and method as the registration in Awake, so that no event reaches a
  // destroyed panel.
  ZV::Events::EventManager::StopListening(GameEvent::SELECTED_CHAPTER_STARTED,
                                          {this, &PanelChapterEnd::RememberChapterPlayed});
}

void PanelChapterEnd::RememberChapterPlayed() { _chapterPlayed = ProgressManager::Instance()->lastSelectedChapter(); }

bool PanelChapterEnd::isShown() const { return mainContainer && mainContainer->activeSelf(); }

void PanelChapterEnd::Show() {
  const GameController* game = GameController::Instance();
  ProgressManager* progress = ProgressManager::Instance();
  // currentLevel serves as the number of levels completed, so a win means it has reached the
  // chapter's full count.
  const bool won = game->currentLevel == ProgressManager::LEVELS_IN_CHAPTER;
  // Winning the last chapter leaves both indexes on it, and the right-hand button plays it again.
  const bool gameComplete = won && _chapterPlayed == ProgressManager::CHAPTER_COUNT - 1;
  Utility::UpdateText(textTitle, won ? TextType::TITLE_WIN : TextType::TITLE_LOST);
  if (auto* image = buttonRight->GetComponent<Engine::Image>())
    image->sprite =
        Engine::Resources::Load<Engine::Sprite>(won && !gameComplete ? "Images/icon_forward" : "Images/icon_R");
  // With no level completed the line is left blank, while the caption below still tells 0 of the
  // chapter's levels.
  if (game->currentLevel != 0) {
    Utility::UpdateText(textLevel, TextType::LEVEL_X, {game->currentLevel});
  } else {
    textLevel->text.clear();
  }
  if (textLevelCaption)
    Utility::UpdateText(textLevelCaption, TextType::LEVELS_COMPLETED_X_OF_Y,
                        {game->currentLevel, ProgressManager::LEVELS_IN_CHAPTER});
  Utility::UpdateText(textScore, TextType::SCORE_X, {game->chapterScore});
  if (textGameComplete) {
    // Set on every opening, since the panel is reused and the text may still be active from an
    // earlier win.
    textGameComplete->gameObject()->SetActive(gameComplete);
    if (gameComplete) Utility::UpdateText(textGameComplete, TextType::DESC_GAME_COMPLETE);
  }
  const Engine::Sprite* icon =
      ImageOnMemory::ChapterIcon(ImageOnMemory::IconType::light, progress->lastSelectedChapter());
  imageChapterLeft->sprite = icon;
  imageChapterRight->sprite = icon;
  if (imageMascot)
    imageMascot->sprite = Engine::Resources::Load<Engine::Sprite>(won ? "Images/mascot_cheer" : "Images/mascot");
  SetPanelShown(mainContainer, "PanelChapterEnd", true);
}

void PanelChapterEnd::Hide() {
  SetPanelShown(mainContainer, "PanelChapterEnd", false);
  // Chapters count from 0, so the rating check starts once the fourth chapter is unlocked. Both
  // buttons pass through here, so it runs before the menu or the next run appears.
  if (ProgressManager::Instance()->lastUnlockedChapter() > 2) FeedbackManager::Instance()->CheckRateRequest();
}

void PanelChapterEnd::TappedCancel() {
  AudioManager::Instance()->playButtonBlip();
  Hide();
  MenuController::Instance()->ShowMenu();
  ShowInterstitialAfterCompletedChapter();
}

void PanelChapterEnd::TappedRetryOrNext() {
  Hide();
  AudioManager::Instance()->playButtonBlip();
  ProgressManager* progress = ProgressManager::Instance();
  const bool won = GameController::Instance()->currentLevel == ProgressManager::LEVELS_IN_CHAPTER;
  // The selection moves on only while a later chapter is unlocked. After a win with selection 1
  // and last unlocked 3, chapter 2 is saved and started. If the selection already equals the last
  // unlocked chapter, that one is started as it stands, and after a loss the selection is not
  // changed.
  if (won && progress->lastSelectedChapter() < progress->lastUnlockedChapter()) {
    progress->lastSelectedChapter(progress->lastSelectedChapter() + 1);
    progress->Save();
  }
  MenuController::Instance()->StartChapter(progress->lastSelectedChapter());
  ShowInterstitialAfterCompletedChapter();
}

void PanelChapterEnd::ShowInterstitialAfterCompletedChapter() {
  const int unlocked = ProgressManager::Instance()->lastUnlockedChapter();
  // Runs after a loss as well as a win, as neither button checks the outcome here. With only
  // chapter 0 unlocked nothing is requested; with chapter 1 the argument is 2, and from chapter 2
  // onwards it is 1.
  if (unlocked == 1) AdsController::Instance()->CheckForInterstitial(2);
  if (unlocked >= 2) AdsController::Instance()->CheckForInterstitial(1);
}
