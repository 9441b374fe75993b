/*
 * Tells the player how many hazelnuts are required and offers a rewarded video for more. Show
 * fills the texts and subscribes to the watched-video event only if a video is ready.
 * TappedWatchAd starts the video but leaves the panel subscribed, and the event then leads to
 * GiveNutsAfterWatchedVideo, which sends a random amount to PanelEarnedNuts. Hide ends the
 * subscription, so a video watched for another panel, such as PanelRetry, pays nothing here.
 */
#include "game/screens/PanelNeedNuts.h"

#include "engine/BackHandler.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Constants.h"
#include "game/ads/AdsController.h"
#include "game/audio/AudioManager.h"
#include "game/localization/TextType.h"
#include "game/localization/Utility.h"
#include "game/progress/ProgressManager.h"
#include "game/screens/MenuController.h"
#include "game/screens/PanelEarnedNuts.h"
#include "game/screens/PanelVisibility.h"
#include "zv/events/EventManager.h"

using ZV::Events::EventManager;

void PanelNeedNuts::Awake() {
  if (mainContainer) mainContainer->SetActive(false);
  Engine::BackHandler::Attach(mainContainer, this, [this] { TappedCancel(); });
}

void PanelNeedNuts::OnDestroy() {
  // Covers destruction while the panel is still open, when Hide has not yet dropped the listener.
  EventManager::StopListening(GameEvent::REWARD_VIDEO_WATCHED, {this, &PanelNeedNuts::GiveNutsAfterWatchedVideo});
}

bool PanelNeedNuts::isShown() const { return mainContainer && mainContainer->activeSelf(); }

void PanelNeedNuts::Show(int required) {
  Utility::UpdateText(textTitle, TextType::DESC_REQUIRED_NUTS, {required});
  auto* image = buttonWatchAds->GetComponent<Engine::Image>();
  // Asked once per opening: text and tint do not follow later changes, so TappedWatchAd asks again
  // before it starts a video.
  if (AdsController::Instance()->isRewardVideoReady()) {
    Utility::UpdateText(textDetail, TextType::DESC_AD_REWARD_NUTS,
                        {ProgressManager::MIN_REWARD_NUTS, ProgressManager::MAX_REWARD_NUTS});
    EventManager::StartListening(GameEvent::REWARD_VIDEO_WATCHED, {this, &PanelNeedNuts::GiveNutsAfterWatchedVideo});
    if (image) image->color = {1, 1, 1, 1};
  } else {
    Utility::UpdateText(textDetail, TextType::DESC_NO_ADS);
    if (image) image->color = {0.5f, 0.5f, 0.5f, 1};
  }
  SetPanelShown(mainContainer, "PanelNeedNuts", true);
}

void PanelNeedNuts::Hide() {
  SetPanelShown(mainContainer, "PanelNeedNuts", false);
  EventManager::StopListening(GameEvent::REWARD_VIDEO_WATCHED, {this, &PanelNeedNuts::GiveNutsAfterWatchedVideo});
}

void PanelNeedNuts::TappedCancel() {
  AudioManager::Instance()->playButtonBlip();
  Hide();
  MenuController::Instance()->ShowMenu();
}

void PanelNeedNuts::TappedWatchAd() {
  if (!AdsController::Instance()->isRewardVideoReady()) {
    AudioManager::Instance()->playButtonLockedBlip();
    return;
  }
  AudioManager::Instance()->playButtonBlip();
  AdsController::Instance()->showRewardAdd();
  MenuController::Instance()->ShowMenu();
}

void PanelNeedNuts::GiveNutsAfterWatchedVideo() {
  // Unsubscribes before the nuts are sent, so a further video event is not paid until Show
  // subscribes again.
  Hide();
  PanelEarnedNuts::Instance()->SendNuts(
      Engine::Random::Range(ProgressManager::MIN_REWARD_NUTS, ProgressManager::MAX_REWARD_NUTS));
}
