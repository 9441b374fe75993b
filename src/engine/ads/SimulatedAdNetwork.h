#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ads/AdNetwork.h"
#include "engine/ads/AdSimulation.h"

namespace Engine {

class Camera;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Text;
struct Sprite;

// An ad network that behaves as a phone SDK does, without a server: requests complete after the
// configured latency of game time, an interstitial or rewarded ad is a full-screen overlay with a
// countdown and a close button, and the banner is a strip at its position inside the screen's safe
// area. Closing an ad before its countdown ends reports it skipped. A loaded placement stays loaded,
// so it can be shown again, each time as a fresh ad. The network installs itself as the process's
// ad network while it exists.
class SimulatedAdNetwork : public Component, public AdNetwork {
 public:
  static constexpr std::string_view NAME = "Simulated";
  // A phone banner is 320 x 50 density-independent pixels, and a 1080-wide canvas is 360 of them.
  static constexpr Vector2 BANNER_SIZE{960, 150};
  // In front of the game's canvas, so the overlay draws over every screen.
  static constexpr float OVERLAY_PLANE_DISTANCE = 5;

  AdSimulation simulation;
  // The camera of the overlay's canvas; the main camera when not set.
  Ref<Camera> worldCamera;
  // The canvas whose scaling to the screen the overlay's canvas copies, so that the banner keeps
  // its size beside the game's screens in every window shape; the default scaling when not set.
  Ref<Canvas> scaleAs;
  // The overlay's art, set by the scene; without it the overlay is drawn in flat colours.
  const Sprite* closeSprite = nullptr;
  const Sprite* cardSprite = nullptr;

  SimulatedAdNetwork();
  ~SimulatedAdNetwork() override;

  std::string_view name() const override { return NAME; }
  bool isSupported() const override { return simulation.mode != AdSimulation::Mode::Unsupported; }
  bool isInitialized() const override { return _initialized; }
  void Initialize(const std::string& gameId, bool testMode, InitializationListener* listener) override;
  void Load(const std::string& placementId, LoadListener* listener) override;
  void Show(const std::string& placementId, ShowListener* listener) override;
  void SetBannerPosition(BannerPosition position) override;
  void ShowBanner(const std::string& placementId, BannerOptions options) override;
  void HideBanner(bool destroy) override;

  // The player's side of an ad on screen; the overlay's buttons call these.
  bool isShowing() const { return _show.active; }
  const std::string& showingPlacement() const { return _show.placementId; }
  float remainingSeconds() const { return _show.remaining; }
  void CloseAd();
  void ClickAd();
  bool isBannerVisible() const;
  void ClickBanner();

  // Every request in the order it was made ("Load Android_Rewarded"), for tests and demos.
  const std::vector<std::string>& requests() const { return _requests; }
  // The countdown of an ad on screen runs every frame.
  double IdleFor() const override { return _show.active ? 0 : Component::IdleFor(); }

 protected:
  // Runs every frame: the countdown of the ad on screen, and the overlay following the safe area.
  void Update() override;
  // Runs when the network is switched off: an ad on screen goes away unreported, as when a phone
  // closes the app during an ad.
  void OnDisable() override;
  // Runs when the network is destroyed: it uninstalls itself and removes its overlay.
  void OnDestroy() override;

 private:
  struct ShowState {
    int serial = 0;  // which show this is, so a routine can tell that its ad was taken away
    bool active = false;
    bool closeRequested = false;
    std::string placementId;
    Ref<ShowListener> listener;
    float remaining = 0;
    int shownSeconds = -1;
  };

  Routine Initializing(std::string gameId, Ref<InitializationListener> listener);
  Routine Loading(std::string placementId, Ref<LoadListener> listener);
  Routine Showing(std::string placementId, Ref<ShowListener> listener);
  Routine ShowingBanner(std::string placementId, BannerOptions options);

  static bool IsRewarded(std::string_view placementId);
  void Record(std::string request);
  void EnsureCanvas();
  void BuildOverlay();
  void BuildBanner();
  void OpenOverlay();
  void UpdateCountdown();
  void PlaceBanner();
  void FollowSafeArea();

  bool _initialized = false;
  bool _testMode = false;
  std::set<std::string, std::less<>> _loaded;
  ShowState _show;
  int _adsShown = 0;
  std::vector<std::string> _requests;

  BannerPosition _bannerPosition = BannerPosition::BottomCenter;
  bool _bannerFilled = false;
  std::string _bannerPlacement;
  BannerOptions _bannerOptions;

  Ref<GameObject> _canvas;
  Ref<GameObject> _overlay;
  Ref<RectTransform> _overlayContent;
  Ref<Image> _adCard;
  Ref<Text> _adTitle;
  Ref<Text> _adTagline;
  Ref<Text> _adKind;
  Ref<Text> _countdown;
  Ref<RectTransform> _bannerFrame;
  Ref<GameObject> _banner;
  Ref<Text> _bannerText;
};

}  // namespace Engine
