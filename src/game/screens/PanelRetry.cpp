/*
 * Offers a failed level again, for hazelnuts or for a watched video. GAME_FAILED opens the panel
 * through Show, which goes straight to the menu if neither way is open. The hazelnut path pays and
 * retries at once, while the video path only starts the video and waits for its event. The two
 * video events are listened to only between Show and Hide, and retryCount carries the rising price
 * from one failure to the next until a chapter starts.
 */
#include "game/screens/PanelRetry.h"

#include <fmt/format.h>

#include "engine/BackHandler.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Constants.h"
#include "game/ads/AdsController.h"
#include "game/audio/AudioManager.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/GameParams.h"
#include "game/localization/TextType.h"
#include "game/localization/Utility.h"
#include "game/progress/ProgressManager.h"
#include "game/screens/MenuController.h"
#include "game/screens/PanelChapterEnd.h"
#include "game/screens/PanelVisibility.h"
#include "zv/events/EventManager.h"

using ZV::Events::EventManager;

namespace {

constexpr Engine::Color BRIGHT{1, 1, 1, 1};
constexpr Engine::Color DIM{0.5f, 0.5f, 0.5f, 1};

void Tint(Engine::Button* button, bool bright) {
  // A missing button and a button without an image both end as null here, so either is skipped.
  if (auto* image = button ? button->GetComponent<Engine::Image>() : nullptr) image->color = bright ? BRIGHT : DIM;
}

void Alpha(Engine::Text* text, bool bright) {
  if (text) text->color.a = bright ? 1.0f : 0.5f;
}

}  // namespace

void PanelRetry::Awake() {
  if (mainContainer) mainContainer->SetActive(false);
  Engine::BackHandler::Attach(mainContainer, this, [this] { TappedCancel(); });
  EventManager::StartListening(GameEvent::SELECTED_CHAPTER_STARTED, {this, &PanelRetry::ResetRetryCount});
  EventManager::StartListening(GameEvent::GAME_FAILED, {this, &PanelRetry::Show});
}

void PanelRetry::OnDestroy() {
  EventManager::StopListening(GameEvent::SELECTED_CHAPTER_STARTED, {this, &PanelRetry::ResetRetryCount});
  EventManager::StopListening(GameEvent::GAME_FAILED, {this, &PanelRetry::Show});
  // Hide normally drops these two; they are repeated here for a panel destroyed while open.
  EventManager::StopListening(GameEvent::REWARD_VIDEO_WATCHED, {this, &PanelRetry::RetryLevelWithWatchedVideoAd});
  EventManager::StopListening(GameEvent::REWARD_VIDEO_UNAVAILABLE, {this, &PanelRetry::DimAdButton});
}

// The count starts at 1, so the first paid retry costs the base price, the second twice and the
// third three times as much.
int PanelRetry::retryPrice() const { return retryCount * GameParams::RETRY_BASE_PRICE; }
bool PanelRetry::isShown() const { return mainContainer && mainContainer->activeSelf(); }

void PanelRetry::ResetRetryCount() { retryCount = 1; }

void PanelRetry::Show() {
  const bool ready = AdsController::Instance()->isRewardVideoReady();
  const int price = retryPrice();
  const int balance = ProgressManager::Instance()->hazelnuts();
  // With too few nuts and no video, both buttons would refuse, so the panel is skipped.
  if (price > balance && !ready) {
    Hide();
    MenuController::Instance()->ShowMenu();
    return;
  }
  Utility::UpdateText(textInfo, TextType::TITLE_CONTINUE);
  // The retry count is not shown: the caption of the hazelnut button says what the button does.
  Utility::UpdateText(textRetryInfo, TextType::DESC_RETRY);
  textRetryPrice->text = fmt::format("{0}", price);

  ShowAdButton(ready);

  const bool affordable = price <= balance;
  Tint(buttonRetryWithNuts, affordable);
  if (imageRetryNut) imageRetryNut->color = affordable ? BRIGHT : DIM;
  Alpha(textRetryInfo, affordable);
  Alpha(textRetryPrice, affordable);

  SetPanelShown(mainContainer, "PanelRetry", true);
  // PanelNeedNuts waits for the same watched event, so listening outside an open panel would
  // restart a level for a video watched there.
  EventManager::StartListening(GameEvent::REWARD_VIDEO_WATCHED, {this, &PanelRetry::RetryLevelWithWatchedVideoAd});
  EventManager::StartListening(GameEvent::REWARD_VIDEO_UNAVAILABLE, {this, &PanelRetry::DimAdButton});
}

void PanelRetry::ShowAdButton(bool ready) {
  Tint(buttonRetryWithAds, ready);
  Alpha(textAdInfo, ready);
  Utility::UpdateText(textAdInfo, ready ? TextType::BUTTON_INFO_RETRY_WITH_AD : TextType::BUTTON_INFO_NO_ADS);
}

void PanelRetry::Hide() {
  SetPanelShown(mainContainer, "PanelRetry", false);
  EventManager::StopListening(GameEvent::REWARD_VIDEO_WATCHED, {this, &PanelRetry::RetryLevelWithWatchedVideoAd});
  EventManager::StopListening(GameEvent::REWARD_VIDEO_UNAVAILABLE, {this, &PanelRetry::DimAdButton});
}

void PanelRetry::TappedRetryWithHazelnut() {
  const int price = retryPrice();
  const int balance = ProgressManager::Instance()->hazelnuts();
  if (balance < price) {
    AudioManager::Instance()->playButtonLockedBlip();
    return;
  }
  AudioManager::Instance()->playButtonBlip();
  MenuController::Instance()->UpdateNutsWithAnimation(balance, -price);
  // Raised only here, after the price was read: a retry won by video leaves the next price as it
  // was.
  retryCount += 1;
  // Closes and unsubscribes before the level restarts, since that level can fail and call Show
  // again.
  Hide();
  GameController::Instance()->RetryLastLevel();
}

void PanelRetry::TappedRetryWithAd() {
  if (!AdsController::Instance()->isRewardVideoReady()) {
    AudioManager::Instance()->playButtonLockedBlip();
    return;
  }
  AudioManager::Instance()->playButtonBlip();
  // The panel stays open and subscribed: a watched video retries the level, an unavailable one
  // dims the button.
  AdsController::Instance()->showRewardAdd();
}

void PanelRetry::RetryLevelWithWatchedVideoAd() {
  Hide();
  GameController::Instance()->RetryLastLevel();
}

void PanelRetry::TappedCancel() {
  AudioManager::Instance()->playButtonBlip();
  Hide();
  PanelChapterEnd::Instance()->Show();
}
