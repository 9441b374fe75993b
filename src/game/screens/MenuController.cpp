/*
 * Runs the chapter menu from its first opening to the start of a run. Awake closes the containers
 * and registers the listeners, Start builds the tiles and then opens the menu, and each later
 * ShowMenu reloads the tiles and the balance from ProgressManager. StartChapter hands control to
 * GameController and closes the menu. A watched rewarded video comes back as an event, not as a
 * return value, and its prize is sent through PanelEarnedNuts. Most scene references are checked
 * for null, so a scene without some of the buttons still works.
 */
#include "game/screens/MenuController.h"

#include <fmt/format.h>

#include "engine/Application.h"
#include "engine/BackHandler.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "game/Constants.h"
#include "game/ads/AdsController.h"
#include "game/audio/AudioManager.h"
#include "game/gameplay/GameController.h"
#include "game/progress/ProgressManager.h"
#include "game/screens/HelpVideo.h"
#include "game/screens/MenuLevelItem.h"
#include "game/screens/PanelEarnedNuts.h"
#include "game/screens/PanelLevelStart.h"
#include "game/screens/PanelSettings.h"
#include "game/screens/PanelVisibility.h"
#include "zv/events/EventManager.h"
#include "zv/gamelist/GameListParams.h"
#include "zv/gamelist/PanelZVGameList.h"
#include "zv/rating/Feedback.h"

using ZV::Events::EventManager;

void MenuController::Awake() {
  ZV::GameList::GameListParams::currentGameId() = "tolvu";
  // Closed until its tiles are built, so opening it at the start is seen like any later opening.
  if (containerLevels) containerLevels->gameObject()->SetActive(false);
  if (containerButtons) containerButtons->SetActive(false);
  // Under every panel: only the menu with nothing open over it quits the game.
  if (containerLevels)
    Engine::BackHandler::Attach(
        containerLevels->gameObject(), this,
        [] {
          Engine::Log::Info("Back in the menu: the game quits");
          Engine::Application::Quit();
        },
        Engine::BackHandler::Layer::Screen);
  EventManager::StartListening(GameEvent::REWARD_VIDEO_LOADED, {this, &MenuController::RefreshRewardButton});
  EventManager::StartListening(GameEvent::REWARD_VIDEO_WATCHED, {this, &MenuController::GiveVideoPrize});
  ShowSoundState();
}

// Each event and method pair here must match one registered in Awake, or the event manager would
// keep a listener to a destroyed menu.
void MenuController::OnDestroy() {
  EventManager::StopListening(GameEvent::REWARD_VIDEO_LOADED, {this, &MenuController::RefreshRewardButton});
  EventManager::StopListening(GameEvent::REWARD_VIDEO_WATCHED, {this, &MenuController::GiveVideoPrize});
}

void MenuController::Start() {
  // Hidden until there is a catalogue of other games to show.
  if (buttonZVGames) {
    buttonZVGames->gameObject()->SetActive(false);
    // Made transparent as well as inactive, so the later fade starts from nothing instead of from
    // a fully drawn button.
    if (auto* image = buttonZVGames->GetComponent<Engine::Image>()) image->color.a = 0;
  }
  const auto revealGamesButton = [this] {
    if (!buttonZVGames) return;
    buttonZVGames->gameObject()->SetActive(true);
    if (auto* image = buttonZVGames->GetComponent<Engine::Image>()) Engine::Tweens::DOFade(image, 1, 0.5f);
  };
  // Set before the menu opens; the button stays hidden until this callback runs.
  if (panelZVGameList) panelZVGameList->SetGamesLoadingCallback({this, revealGamesButton});
  RefreshRewardButton();
  // Before ShowMenu, which fills the tiles from saved progress and can reach only those already in
  // menuLevelItems.
  BuildTiles();
  ShowMenu();
}

void MenuController::BuildTiles() {
  if (!containerLevels || !templateLevelItem) return;
  const Engine::Rect area = containerLevels->rect();
  // The shape of the area decides: 1000 by 600 gives 0.6 and three rows of four, 1000 by 500 gives
  // 0.5 and two rows of six. A width of 0 would divide by zero, so it falls back to two rows.
  const int rows = area.width > 0 && area.height / area.width > aspectRatioForRowCount ? 3 : 2;
  // Twelve divides evenly by 2 and by 3; with a chapter count that did not, the remainder would
  // get no tile.
  const int columns = ProgressManager::CHAPTER_COUNT / rows;
  for (int r = 0; r < rows; ++r) {
    Engine::GameObject* row = scene().CreateUIObject(fmt::format("Row_{}", r), containerLevels);
    row->transform()->localScale({1, 1, 1});
    auto* layout = row->AddComponent<Engine::HorizontalLayoutGroup>();
    layout->childControlWidth = layout->childControlHeight = true;
    layout->childForceExpandWidth = layout->childForceExpandHeight = true;
    // Columns take the gap that the container uses between its rows, so the grid is spaced alike
    // both ways.
    if (const auto* stack = containerLevels->gameObject()->GetComponent<Engine::LayoutGroup>())
      layout->spacing = stack->spacing;
    for (int c = 0; c < columns; ++c) {
      Engine::GameObject* cell = scene().CreateUIObject(fmt::format("Row_{}_Col_{}", r, c), row->transform());
      cell->transform()->localScale({1, 1, 1});
      Engine::GameObject* tile = scene().Instantiate(templateLevelItem, cell->transform());
      tile->transform()->localScale({1, 1, 1});
      // The template has to carry a MenuLevelItem, since the next line uses it directly.
      auto* item = tile->GetComponent<MenuLevelItem>();
      // Chapters run left to right, then down: with four columns, row 1, column 2 is chapter 6.
      item->SetChapterIndex(r * columns + c);
      menuLevelItems.push_back(item);
    }
  }
}

bool MenuController::isShown() const { return containerLevels && containerLevels->gameObject()->activeSelf(); }

void MenuController::ShowMenu() {
  // Reloaded at every opening, so a chapter bought or a best set since the last one appears on its
  // tile.
  for (MenuLevelItem* item : menuLevelItems) item->LoadChapterData();
  if (textHazelnuts) textHazelnuts->text = fmt::format("{0}", ProgressManager::Instance()->hazelnuts());
  if (textRewardInfo)
    textRewardInfo->text = fmt::format("+{}~{}", ProgressManager::MIN_REWARD_NUTS, ProgressManager::MAX_REWARD_NUTS);
  if (containerButtons) containerButtons->SetActive(true);
  if (containerLevels) SetPanelShown(containerLevels->gameObject(), "MenuController", true);
  AudioManager::Instance()->playMusicMenu();
}

void MenuController::HideMenu() {
  if (containerButtons) containerButtons->SetActive(false);
  if (containerLevels) SetPanelShown(containerLevels->gameObject(), "MenuController", false);
}

void MenuController::StartChapter(int chapter) {
  // Stored before the run is set up because chapterNumberCount looks up the selected chapter. This
  // changes the value in the store; the file gets it at the next Save.
  ProgressManager::Instance()->lastSelectedChapter(chapter);
  GameController::Instance()->StartChapter(chapter);
  PanelLevelStart::Instance()->Show();
  HideMenu();
  AudioManager::Instance()->playMusicPlay();
}

void MenuController::UpdateNutsWithAnimation(int previousValue, int change) {
  // A change that lands while the last one still plays starts from where the count now stands.
  _punch.Kill(true);
  // The old counter has to stop first, or two tweens would write different numbers into the same
  // text.
  _counter.Kill();
  if (imageHazelnut) _punch = Engine::Tweens::DOPunchScale(imageHazelnut->transform(), {0.25f, 0.25f, 0.25f}, 1, 10, 1);
  AudioManager::Instance()->PlaySoundNutsIncrease();
  // The tween changes the text alone. From 120 with a change of 27 it counts up to 147 over one
  // second.
  _counter = Engine::Tweens::DOInt(this, previousValue, previousValue + change, 1, [this](int value) {
    if (textHazelnuts) textHazelnuts->text = fmt::format("{0}", value);
  });
  ProgressManager* progress = ProgressManager::Instance();
  // The full new balance is stored and saved at once, so quitting during the count loses nothing.
  // It is built from previousValue, not read again, so callers must pass the current balance.
  progress->hazelnuts(previousValue + change);
  progress->Save();
  // Sent after the save, so a listener that reads the balance finds the new one, even though the
  // text is still counting.
  EventManager::TriggerEvent(GameEvent::HAZELNUTS_CHANGED, previousValue + change);
}

Engine::Vector3 MenuController::hazelnutImagePosition() const {
  // Without the image this is the zero vector, which callers cannot tell from a real position at
  // the origin.
  return imageHazelnut ? imageHazelnut->transform()->position() : Engine::Vector3{};
}

// Called once from Start and again whenever a video is reported as loaded.
void MenuController::RefreshRewardButton() {
  if (buttonAddRewardedAds) buttonAddRewardedAds->gameObject()->SetActive(true);
}

void MenuController::GiveVideoPrize() {
  // The balance is not touched here; the amount drawn is handed to the panel.
  PanelEarnedNuts::Instance()->SendNuts(
      Engine::Random::Range(ProgressManager::MIN_REWARD_NUTS, ProgressManager::MAX_REWARD_NUTS));
}

void MenuController::ShowSoundState() {
  const AudioManager* audio = AudioManager::Instance();
  // Covers both a missing button and a button without an image; either way the switch is skipped.
  if (auto* image = buttonSound ? buttonSound->GetComponent<Engine::Image>() : nullptr)
    image->sprite = Engine::Resources::Load<Engine::Sprite>(audio->isSoundOn() ? "Images/button_sound_on"
                                                                               : "Images/button_sound_off");
  if (auto* image = buttonMusic ? buttonMusic->GetComponent<Engine::Image>() : nullptr) {
    image->sprite = Engine::Resources::Load<Engine::Sprite>(audio->isMusicOn() ? "Images/button_music_on"
                                                                               : "Images/button_music_off");
    // No music plays without sound: the switch is dimmed and keeps its setting.
    image->color = audio->isSoundOn() ? Engine::Color::White() : Engine::Color{0.5f, 0.5f, 0.5f, 1};
  }
}

void MenuController::TappedSoundToggle() {
  // The blip is heard while the sound is on: before switching it off, after switching it on.
  AudioManager* audio = AudioManager::Instance();
  // Remembered because toggleAudio changes the state that both blip checks depend on.
  const bool wasOn = audio->isSoundOn();
  if (wasOn) audio->playButtonBlip();
  audio->toggleAudio();
  if (!wasOn) audio->playButtonBlip();
  ShowSoundState();
}

void MenuController::TappedMusicToggle() {
  AudioManager* audio = AudioManager::Instance();
  // While the sound is off the tap is refused and the music setting stays as it was, in line with
  // the dimmed switch.
  if (!audio->isSoundOn()) {
    audio->playButtonLockedBlip();
    return;
  }
  audio->toggleMusic();
  audio->playButtonBlip();
  ShowSoundState();
}

void MenuController::TappedHelp() {
  AudioManager::Instance()->playButtonBlip();
  // The menu is passed as owner and no end callback is given; HelpVideo pauses and resumes the
  // music itself.
  HelpVideo::Play(this);
}

void MenuController::TappedRateGame() {
  AudioManager::Instance()->playButtonBlip();
  if (feedbackPanel) feedbackPanel->Show();
}

void MenuController::TappedSettings() {
  AudioManager::Instance()->playButtonBlip();
  if (panelSettings) panelSettings->Show();
}

void MenuController::TappedShowGames() {
  AudioManager::Instance()->playButtonBlip();
  if (panelZVGameList) panelZVGameList->ShowGames(Engine::LocalizationSettings::SelectedLocale().code, nullptr);
}

void MenuController::UserTappedRewardedVideo() {
  AudioManager::Instance()->playButtonBlip();
  // Only asks for the video. The prize follows in GiveVideoPrize once the watched event arrives,
  // so a tap alone earns nothing.
  AdsController::Instance()->showRewardAdd();
}
