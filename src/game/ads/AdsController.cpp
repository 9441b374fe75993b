/*
 * Runs the game's ads through the current AdNetwork, with this object as listener for
 * initialisation, loads and shows. Awake reads the identifiers and starts the network, whose
 * completion callback then starts both loads and the banner. Load callbacks set the ready flags,
 * the show methods test them, and the show callbacks clear the pending flags and announce an
 * earned reward. adProvider gates the shows: an attempt made while the wanted ad is not ready
 * drops it to None, and the next attempt brings the network back.
 */
#include "game/ads/AdsController.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/services/SettingsStore.h"
#include "game/Constants.h"
#include "zv/events/EventManager.h"

using Engine::AdNetwork;

namespace {

constexpr const char* PROVIDER_NOT_SET = "Ad provider is not set!";
// How much of a bad setting's value its log line repeats.
constexpr std::size_t MAX_SHOWN = 80;

std::string Lowercase(std::string text) {
  // The lambda takes an unsigned char because std::tolower is undefined for negative values, which
  // a plain char can hold.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// An empty text is refused and exactly MAX_ID_LENGTH characters still pass. A refused setting
// leaves the default in place.
bool IsValidId(const std::string& id) {
  return !id.empty() && id.size() <= AdsController::MAX_ID_LENGTH &&
         std::all_of(id.begin(), id.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-' || c == '.'; });
}

// A stored identifier replaces the default only when it looks like one.
void ReadId(const Engine::SettingsStore& settings, const char* key, std::string& value) {
  if (!settings.HasKey(key)) return;
  const std::string stored = settings.GetString(key);
  if (IsValidId(stored)) {
    value = stored;
  } else {
    Engine::Log::Warning("Ignoring the setting {}: '{}' is not an ad network identifier", key,
                         stored.substr(0, MAX_SHOWN));
  }
}

}  // namespace

void AdsController::Awake() {
  ReadSettings();
  InitializeAds();
}

// Must run before InitializeAds, which copies these members into the identifiers used for loading
// and showing.
void AdsController::ReadSettings() {
  const Engine::SettingsStore& settings = Engine::SettingsStore::Main();
  ReadId(settings, GAME_ID_KEY, _androidGameId);
  ReadId(settings, INTERSTITIAL_AD_UNIT_KEY, _androidInterstitialAdUnitId);
  ReadId(settings, REWARDED_AD_UNIT_KEY, _androidRewardedAdUnitId);
  ReadId(settings, BANNER_AD_UNIT_KEY, _androidBannerAdUnitId);
}

std::string AdsController::NetworkName() {
  const AdNetwork* network = AdNetwork::current();
  return network ? std::string(network->name()) : std::string("Ad network");
}

void AdsController::InitializeAds() {
  // The same identifiers serve every platform.
  _gameId = _androidGameId;
  _rewardedAdUnitId = _androidRewardedAdUnitId;
  _interstitialAdUnitId = _androidInterstitialAdUnitId;
  _bannerAdUnitId = _androidBannerAdUnitId;
  AdNetwork* network = AdNetwork::current();
  // The identifiers are copied above first, because OnInitializationComplete loads by them.
  // _testMode reaches the network only through this call, so a change made after initialisation
  // has no effect on it.
  if (network && !network->isInitialized() && network->isSupported()) network->Initialize(_gameId, _testMode, this);
  SetRandomProvider(AdProvider::None);
}

// Excluding None leaves the network as the sole candidate; excluding the network leaves None, so
// the list is not empty when it is indexed.
void AdsController::SetRandomProvider(AdProvider excludingProvider) {
  // Built for several providers; the ad network is the only one wired in.
  std::vector<AdProvider> candidates;
  if (excludingProvider != AdProvider::AdNetwork) candidates.push_back(AdProvider::AdNetwork);
  if (candidates.empty()) candidates.push_back(AdProvider::None);
  adProvider = candidates[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

// Keeps the network while the wanted ad is ready and otherwise sets None. A call that finds None
// sets the network again without testing readiness, so callers must still check the ready flag
// themselves.
void AdsController::ChangeAdProviderIfRequired(AdType adType) {
  if (adProvider == AdProvider::AdNetwork) {
    const bool ready =
        (adType == AdType::Interstitial && _isInterstitialReady) || (adType == AdType::Reward && _isRewardedReady);
    SetRandomProvider(ready ? AdProvider::None : AdProvider::AdNetwork);
    return;
  }
  Engine::Log::Error(PROVIDER_NOT_SET);
  SetRandomProvider(AdProvider::None);
}

// While the provider is None this answers false, even if a rewarded ad has been loaded.
bool AdsController::isRewardVideoReady() {
  if (adProvider == AdProvider::AdNetwork) return _isRewardedReady;
  Engine::Log::Error(PROVIDER_NOT_SET);
  return false;
}

void AdsController::showRewardAdd() {
  ChangeAdProviderIfRequired(AdType::Reward);
  if (adProvider != AdProvider::AdNetwork) {
    Engine::Log::Error(PROVIDER_NOT_SET);
    return;
  }
  // Needed even after the provider check: when the call above has just restored the network from
  // None, readiness has not been tested yet.
  if (!_isRewardedReady) return;
  // A quick second tap must not ask again: the network would refuse the second show as one already
  // on screen, and that refusal clears the ready flag.
  if (_rewardedShowAsked) return;
  // The pending flag is set only when there is a network to ask, since its callbacks are what
  // clear it. It is set before Show so that a callback arriving during that call would still clear
  // it.
  if (AdNetwork* network = AdNetwork::current()) {
    _rewardedShowAsked = true;
    network->Show(_rewardedAdUnitId, this);
  }
}

// counterInterstitial starts at 1 and an ad is due when it divides evenly by the remainder. With a
// remainder of 3, calls at 1 and 2 only count up, and the call at 3 tries to show. The check for 0
// or less also keeps the modulo from dividing by zero.
bool AdsController::CheckForInterstitial(int remainder) {
  if (remainder <= 0) {
    Engine::Log::Error("CheckForInterstitial: the remainder must be above 0, not {}; no interstitial is shown",
                       remainder);
    return false;
  }
  if (counterInterstitial % remainder != 0) {
    ++counterInterstitial;
    return false;
  }
  ChangeAdProviderIfRequired(AdType::Interstitial);
  if (adProvider != AdProvider::AdNetwork) {
    Engine::Log::Error(PROVIDER_NOT_SET);
  } else if (_isInterstitialReady) {
    AdNetwork* network = AdNetwork::current();
    if (network && !_interstitialShowAsked) {
      _interstitialShowAsked = true;
      network->Show(_interstitialAdUnitId, this);
    }
    // Moves past the due turn once an ad was ready, even if a show was already pending. When none
    // is ready the counter stays, for example at 3, so the next call is due again.
    ++counterInterstitial;
  }
  return false;
}

float AdsController::adHeight() {
  if (Instance()->adProvider == AdProvider::AdNetwork) return AD_HEIGHT;
  Engine::Log::Error(PROVIDER_NOT_SET);
  return 0.0f;
}

// The three callbacks lead to empty methods, so banner events change no state here.
void AdsController::ShowBanner() {
  if (adProvider != AdProvider::AdNetwork) {
    Engine::Log::Error(PROVIDER_NOT_SET);
    return;
  }
  AdNetwork* network = AdNetwork::current();
  if (!network) return;
  AdNetwork::BannerOptions options;
  options.clickCallback = {this, [this] { OnBannerClicked(); }};
  options.hideCallback = {this, [this] { OnBannerHidden(); }};
  options.showCallback = {this, [this] { OnBannerShown(); }};
  network->SetBannerPosition(AdNetwork::BannerPosition::TopCenter);
  network->ShowBanner(_bannerAdUnitId, std::move(options));
}

void AdsController::HideBanner() {
  if (AdNetwork* network = AdNetwork::current()) network->HideBanner(false);
}

void AdsController::LoadInterstitialAd() {
  Engine::Log::Info("Loading Ad: {}", _interstitialAdUnitId);
  if (AdNetwork* network = AdNetwork::current()) network->Load(_interstitialAdUnitId, this);
}

void AdsController::LoadRewardedAd() {
  Engine::Log::Info("Loading Ad: {}", _rewardedAdUnitId);
  if (AdNetwork* network = AdNetwork::current()) network->Load(_rewardedAdUnitId, this);
}

// Forces the provider and asks the network directly, bypassing the counter and the pending flag,
// but still needs a loaded ad.
void AdsController::TestNetworkInterstitial() {
  adProvider = AdProvider::AdNetwork;
  if (!_isInterstitialReady) {
    Engine::Log::Info("! {} interstitial ad is not ready", Lowercase(NetworkName()));
    return;
  }
  if (AdNetwork* network = AdNetwork::current()) network->Show(_interstitialAdUnitId, this);
}

void AdsController::TestNetworkReward() {
  adProvider = AdProvider::AdNetwork;
  if (!_isRewardedReady) {
    Engine::Log::Info("! {} reward ad is not ready", Lowercase(NetworkName()));
    return;
  }
  if (AdNetwork* network = AdNetwork::current()) network->Show(_rewardedAdUnitId, this);
}

void AdsController::TestGoogleInterstitial() { Engine::Log::Info("! Google Ads is not implemented"); }
void AdsController::TestGoogleReward() { Engine::Log::Info("! Google Ads is not implemented"); }
void AdsController::TestAppodealInterstitial() { Engine::Log::Info("! Google Ads is not implemented"); }
void AdsController::TestAppodealReward() { Engine::Log::Info("! Google Ads is not implemented"); }

// Loads and the banner wait for this callback; nothing else in the class starts them.
void AdsController::OnInitializationComplete() {
  Engine::Log::Info("{} Ads initialization complete.", NetworkName());
  LoadInterstitialAd();
  LoadRewardedAd();
  ShowBanner();
}

// Only logs: no load is started from here, so the ready flags keep their values.
void AdsController::OnInitializationFailed(AdNetwork::InitializationError error, const std::string& message) {
  Engine::Log::Info("{} Ads Initialization Failed: {} - {}", NetworkName(), AdNetwork::Name(error), message);
}

// The rewarded ad is announced for listeners such as buttons, while the interstitial flag is
// simply read at the next due turn.
void AdsController::OnAdLoaded(const std::string& placementId) {
  Engine::Log::Info("Ad Loaded: {}", placementId);
  if (placementId == _rewardedAdUnitId) {
    _isRewardedReady = true;
    ZV::Events::EventManager::TriggerEvent(GameEvent::REWARD_VIDEO_READY);
  } else if (placementId == _interstitialAdUnitId) {
    _isInterstitialReady = true;
  }
}

void AdsController::OnAdFailedToLoad(const std::string& placementId, AdNetwork::LoadError error,
                                     const std::string& message) {
  Engine::Log::Info("Error loading Ad Unit: {} - {} - {}", placementId, AdNetwork::Name(error), message);
  if (placementId == _rewardedAdUnitId) {
    _isRewardedReady = false;
    ZV::Events::EventManager::TriggerEvent(GameEvent::REWARD_VIDEO_UNAVAILABLE);
  } else if (placementId == _interstitialAdUnitId) {
    _isInterstitialReady = false;
  }
}

// Clearing the pending flag lets a later attempt through, but the ready flag falls too, so nothing
// shows until another load succeeds.
void AdsController::OnAdShowFailure(const std::string& placementId, AdNetwork::ShowError error,
                                    const std::string& message) {
  Engine::Log::Info("Error showing Ad Unit {}: {} - {}", placementId, AdNetwork::Name(error), message);
  if (placementId == _rewardedAdUnitId) {
    _rewardedShowAsked = false;
    _isRewardedReady = false;
    ZV::Events::EventManager::TriggerEvent(GameEvent::REWARD_VIDEO_UNAVAILABLE);
  } else if (placementId == _interstitialAdUnitId) {
    _interstitialShowAsked = false;
    _isInterstitialReady = false;
  }
}

void AdsController::OnAdShowStart(const std::string&) {}
void AdsController::OnAdShowClick(const std::string&) {}

void AdsController::OnAdShowComplete(const std::string& placementId, AdNetwork::ShowCompletionState state) {
  // The pending flags are cleared before the state is examined, so a video that was not watched to
  // the end can be asked for again. Only a completed rewarded placement goes on to the reward.
  if (placementId == _rewardedAdUnitId) _rewardedShowAsked = false;
  if (placementId == _interstitialAdUnitId) _interstitialShowAsked = false;
  if (placementId != _rewardedAdUnitId || state != AdNetwork::ShowCompletionState::Completed) return;
  Engine::Log::Info("{} Ads Rewarded Ad Completed", NetworkName());
  RewardUser();
}

void AdsController::RewardUser() {
  // Restarting the count delays the next interstitial after a reward: with a remainder of 3, two
  // more calls pass before one is due.
  counterInterstitial = 1;
  ZV::Events::EventManager::TriggerEvent(GameEvent::REWARD_VIDEO_WATCHED);
}
