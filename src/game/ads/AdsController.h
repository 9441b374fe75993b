#pragma once

#include <string>

#include "engine/ads/AdNetwork.h"
#include "zv/singleton/Singleton.h"

// The game's connection to the ad network: it initialises the network, loads one interstitial and
// one rewarded placement, shows the banner, decides when an interstitial is due, shows rewarded
// videos and announces a video watched to the end as "REWARD_VIDEO_WATCHED".
class AdsController : public ZV::Singleton::Singleton<AdsController>,
                      public Engine::AdNetwork::InitializationListener,
                      public Engine::AdNetwork::LoadListener,
                      public Engine::AdNetwork::ShowListener {
 public:
  enum class AdProvider { None = 0, AdNetwork = 1 };
  enum class AdType { Banner = 0, Interstitial = 1, Reward = 2 };

  // The network's identifiers are settings; these keys override the defaults below.
  static constexpr const char* GAME_ID_KEY = "ads.gameId";
  static constexpr const char* INTERSTITIAL_AD_UNIT_KEY = "ads.interstitialAdUnitId";
  static constexpr const char* REWARDED_AD_UNIT_KEY = "ads.rewardedAdUnitId";
  static constexpr const char* BANNER_AD_UNIT_KEY = "ads.bannerAdUnitId";
  static constexpr const char* DEFAULT_GAME_ID = "5208031";
  static constexpr float AD_HEIGHT = 50.0f;
  // Identifiers longer than this, or with characters other than letters, digits, '_', '-' and '.',
  // are not the network's and are ignored.
  static constexpr std::size_t MAX_ID_LENGTH = 64;

  AdProvider adProvider = AdProvider::AdNetwork;
  int counterInterstitial = 1;

  bool isRewardVideoReady();
  void showRewardAdd();
  // Always false; shows an interstitial when one is due and loaded.
  bool CheckForInterstitial(int remainder);
  // The strip the banner needs, in screen pixels, whether or not a banner is on screen.
  static float adHeight();
  bool addsAvailable() const { return true; }
  void ShowBanner();
  void HideBanner();
  void InitializeAds();
  void LoadInterstitialAd();
  void LoadRewardedAd();

  // For debug buttons; nothing in the game calls them.
  void TestNetworkInterstitial();
  void TestNetworkReward();
  void TestGoogleInterstitial();
  void TestGoogleReward();
  void TestAppodealInterstitial();
  void TestAppodealReward();

  bool testMode() const { return _testMode; }
  void testMode(bool value) { _testMode = value; }

  void OnInitializationComplete() override;
  void OnInitializationFailed(Engine::AdNetwork::InitializationError error, const std::string& message) override;
  void OnAdLoaded(const std::string& placementId) override;
  void OnAdFailedToLoad(const std::string& placementId, Engine::AdNetwork::LoadError error,
                        const std::string& message) override;
  void OnAdShowFailure(const std::string& placementId, Engine::AdNetwork::ShowError error,
                       const std::string& message) override;
  void OnAdShowStart(const std::string& placementId) override;
  void OnAdShowClick(const std::string& placementId) override;
  void OnAdShowComplete(const std::string& placementId, Engine::AdNetwork::ShowCompletionState state) override;
  void OnBannerClicked() {}
  void OnBannerShown() {}
  void OnBannerHidden() {}

 protected:
  // Runs at creation: reads the identifiers from the settings, initialises the network and picks
  // the provider.
  void Awake() override;

 private:
  void ReadSettings();
  void SetRandomProvider(AdProvider excludingProvider);
  void ChangeAdProviderIfRequired(AdType adType);
  void RewardUser();
  // The network's name as its messages spell it, or a stand-in when the build has none.
  static std::string NetworkName();

  std::string _gameId;
  std::string _interstitialAdUnitId;
  std::string _rewardedAdUnitId;
  std::string _bannerAdUnitId;
  bool _testMode = false;
  bool _isInterstitialReady = false;
  bool _isRewardedReady = false;
  // A show was asked for and the network has not yet said how it ended.
  bool _rewardedShowAsked = false;
  bool _interstitialShowAsked = false;
  std::string _androidGameId = DEFAULT_GAME_ID;
  std::string _androidInterstitialAdUnitId = "Android_Interstitial";
  std::string _androidRewardedAdUnitId = "Android_Rewarded";
  std::string _androidBannerAdUnitId = "Android_Banner";
};
