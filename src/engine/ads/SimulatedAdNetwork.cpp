/*
 * Plays out ad requests as coroutines: Initialize, Load and Show are recorded, wait the simulated
 * latency, check their preconditions and then report to their listener. Initialization has to
 * finish before a load, show or new banner can succeed, and a show also needs a finished load of
 * the same placement. _show holds the one ad that may be on screen: Showing fills it, Update
 * counts it down, CloseAd flags it, and Showing then wakes, clears it and reports the outcome. The
 * banner keeps separate state and can be up at the same time. Both are drawn on one canvas, built
 * when the first banner or ad gets through its checks.
 */
#include "engine/ads/SimulatedAdNetwork.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "engine/BackHandler.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {

// Each show is a different advertiser, so a second show of a placement is visibly a fresh ad.
struct Creative {
  const char* title;
  const char* tagline;
  Color color;
};
// OpenOverlay picks an entry by show number modulo the array's size, so the list can grow as long
// as the count in the type grows with it.
constexpr std::array<Creative, 4> CREATIVES{{
    {"Acorn Rush", "Race the squirrels to the last acorn", {0.78f, 0.42f, 0.2f, 1}},
    {"Pocket Garden", "Grow a whole garden on your phone", {0.24f, 0.55f, 0.33f, 1}},
    {"Deep Blue Puzzles", "A hundred calm puzzles under the sea", {0.2f, 0.38f, 0.72f, 1}},
    {"Night Market", "Cook, sell and haggle until dawn", {0.55f, 0.3f, 0.58f, 1}},
}};

// Fully opaque, so nothing of the game shows through around the ad's card.
constexpr Color OVERLAY_COLOR{0.05f, 0.05f, 0.07f, 1};
// A placeholder, not an advertisement: a quiet strip a shade above the game's darkest greys.
constexpr Color BANNER_COLOR{0.17f, 0.17f, 0.18f, 1};
constexpr Color BANNER_TEXT_COLOR{1, 1, 1, 0.62f};
constexpr Color DIM_TEXT_COLOR{1, 1, 1, 0.75f};
constexpr Color CLOSE_BACK_COLOR{0.3f, 0.3f, 0.32f, 1};
// The record of requests is for looking at a session, not a history; it keeps the latest ones.
constexpr std::size_t MAX_RECORDED_REQUESTS = 256;

// The scene owns the object; the returned pointer is for further set-up. Placement, colour and
// alignment are left to the caller.
Text* MakeText(Scene& scene, Transform* parent, const char* name, float fontSize, FontStyle style = FontStyle::Normal) {
  auto* text = scene.CreateUIObject(name, parent)->AddComponent<Text>();
  text->fontSize = fontSize;
  text->fontStyle = style;
  return text;
}

// The position as fractions of the parent, x from the left and y from the bottom, so TopRight is
// {1, 1}. PlaceBanner uses the same pair as the banner's pivot.
Vector2 BannerAnchor(AdNetwork::BannerPosition position) {
  switch (position) {
    case AdNetwork::BannerPosition::TopLeft: return {0, 1};
    case AdNetwork::BannerPosition::TopCenter: return {0.5f, 1};
    case AdNetwork::BannerPosition::TopRight: return {1, 1};
    case AdNetwork::BannerPosition::BottomLeft: return {0, 0};
    case AdNetwork::BannerPosition::BottomCenter: return {0.5f, 0};
    case AdNetwork::BannerPosition::BottomRight: return {1, 0};
    case AdNetwork::BannerPosition::Center: return {0.5f, 0.5f};
  }
  // Reached only by a value outside the enum; it falls back to bottom centre, which is also the
  // initial position.
  return {0.5f, 0};
}

}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork() { AdNetwork::current(this); }

// The check keeps a network that was installed later in place when this one goes. It also makes it
// harmless that OnDestroy may already have uninstalled this one.
SimulatedAdNetwork::~SimulatedAdNetwork() {
  if (AdNetwork::current() == this) AdNetwork::current(nullptr);
}

void SimulatedAdNetwork::OnDisable() {
  if (!_show.active) return;
  // The reset puts serial back to 0, while real shows count from 1. A Showing routine still
  // waiting on its ad therefore sees a foreign serial and ends without calling its listener.
  _show = {};
  if (_overlay) _overlay->SetActive(false);
}

void SimulatedAdNetwork::OnDestroy() {
  if (AdNetwork::current() == this) AdNetwork::current(nullptr);
  // The canvas is created without a parent, not under this component's object, so it has to be
  // destroyed explicitly.
  if (_canvas) scene().Destroy(_canvas.get());
}

void SimulatedAdNetwork::Record(std::string request) {
  // Drops the oldest entry when full: the 257th request pushes out the first.
  if (_requests.size() >= MAX_RECORDED_REQUESTS) _requests.erase(_requests.begin());
  _requests.push_back(std::move(request));
}

// Guesses the kind of ad from the placement's name, ignoring case: "Android_Rewarded" counts as
// rewarded. It affects only the texts on the overlay, not how the show ends.
bool SimulatedAdNetwork::IsRewarded(std::string_view placementId) {
  std::string lower(placementId);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find("reward") != std::string::npos;
}

void SimulatedAdNetwork::Initialize(const std::string& gameId, bool testMode, InitializationListener* listener) {
  Record(fmt::format("Initialize {} testMode={}", gameId, testMode));
  _testMode = testMode;
  StartCoroutine(Initializing(gameId, Receiver(listener)));
}

// The strings of these routines are taken by value: the routine outlives the call that started it,
// and a reference parameter would dangle after the first co_await.
Routine SimulatedAdNetwork::Initializing(std::string gameId, Ref<InitializationListener> listener) {
  co_await WaitForSeconds{simulation.latency};
  // Looked up only after the wait, since the listener may be gone by then. The outcome still takes
  // effect without one; only the report is dropped.
  InitializationListener* target = listener.get();
  if (!isSupported()) {
    if (target)
      target->OnInitializationFailed(InitializationError::NotSupported, "Ads are not supported on this device");
  } else if (gameId.empty()) {
    if (target) target->OnInitializationFailed(InitializationError::InvalidArgument, "The game id is empty");
  } else if (simulation.mode == AdSimulation::Mode::FailInit) {
    if (target) target->OnInitializationFailed(InitializationError::InternalError, "Simulated initialization failure");
  } else {
    _initialized = true;
    if (target) target->OnInitializationComplete();
  }
}

void SimulatedAdNetwork::Load(const std::string& placementId, LoadListener* listener) {
  Record("Load " + placementId);
  StartCoroutine(Loading(placementId, Receiver(listener)));
}

// The mode is read after the wait, so a change made while a request is pending decides its result.
// FailShow passes here and fails in Showing.
Routine SimulatedAdNetwork::Loading(std::string placementId, Ref<LoadListener> listener) {
  co_await WaitForSeconds{simulation.latency};
  LoadListener* target = listener.get();
  if (!_initialized) {
    if (target) target->OnAdFailedToLoad(placementId, LoadError::NotInitialized, "The ad network is not initialized");
  } else if (placementId.empty()) {
    if (target) target->OnAdFailedToLoad(placementId, LoadError::InvalidArgument, "The placement id is empty");
  } else if (simulation.mode == AdSimulation::Mode::NoFill) {
    if (target) target->OnAdFailedToLoad(placementId, LoadError::NoFill, "No ad is available for this placement");
  } else {
    // Showing does not remove the entry, so one load serves any number of shows. Loading a
    // placement again changes nothing here but is reported again.
    _loaded.insert(placementId);
    if (target) target->OnAdLoaded(placementId);
  }
}

void SimulatedAdNetwork::Show(const std::string& placementId, ShowListener* listener) {
  Record("Show " + placementId);
  StartCoroutine(Showing(placementId, Receiver(listener)));
}

// All conditions are tested after the latency, so a load that finishes in the meantime still
// counts. Of two shows pending together, the first to get through takes the screen and the other
// fails with AlreadyShowing. A failed show leaves _show and the ad count untouched.
Routine SimulatedAdNetwork::Showing(std::string placementId, Ref<ShowListener> listener) {
  co_await WaitForSeconds{simulation.latency};
  const auto fail = [&](ShowError error, const char* message) {
    if (ShowListener* target = listener.get()) target->OnAdShowFailure(placementId, error, message);
  };
  if (!_initialized) {
    fail(ShowError::NotInitialized, "The ad network is not initialized");
    co_return;
  }
  if (placementId.empty()) {
    fail(ShowError::InvalidArgument, "The placement id is empty");
    co_return;
  }
  if (!_loaded.contains(placementId)) {
    fail(ShowError::NotReady, "The placement has not been loaded");
    co_return;
  }
  if (_show.active) {
    fail(ShowError::AlreadyShowing, "Another ad is on screen");
    co_return;
  }
  if (simulation.mode == AdSimulation::Mode::FailShow) {
    fail(ShowError::VideoPlayerError, "The simulated video player failed");
    co_return;
  }

  const int serial = ++_adsShown;
  // Filled before OpenOverlay, which reads the placement and the remaining time from it. The -1
  // matches no real number of seconds, so the first UpdateCountdown always writes its text.
  _show = {serial, true, false, placementId, listener, simulation.adLength, -1};
  OpenOverlay();
  if (ShowListener* target = listener.get()) target->OnAdShowStart(placementId);

  // Wakes when the ad was taken away, when closing was requested or when the time is up. The
  // serial comes first because after a reset the other fields no longer belong to this show.
  co_await WaitUntil{[this, serial] { return _show.serial != serial || _show.closeRequested || _show.remaining <= 0; }};
  if (_show.serial != serial) co_return;
  // Time decides, not the close request: closing with 0.1 s left is Skipped, closing once the
  // countdown stands at 0 is Completed.
  const ShowCompletionState state =
      _show.remaining <= 0 ? ShowCompletionState::Completed : ShowCompletionState::Skipped;
  // Cleared before the listener hears of it, so inside the callback isShowing() is already false.
  // The report uses the routine's own placementId and listener, which the reset does not touch.
  _show = {};
  if (_overlay) _overlay->SetActive(false);
  if (ShowListener* target = listener.get()) target->OnAdShowComplete(placementId, state);
}

// Only sets a flag. The overlay goes and the listener is told when Showing next resumes, not
// within this call.
void SimulatedAdNetwork::CloseAd() {
  if (_show.active) _show.closeRequested = true;
}

// Reports the click and leaves the ad open with its countdown running; clicks after a close
// request are ignored.
void SimulatedAdNetwork::ClickAd() {
  if (!_show.active || _show.closeRequested) return;
  if (ShowListener* target = _show.listener.get()) target->OnAdShowClick(_show.placementId);
}

void SimulatedAdNetwork::Update() {
  // The countdown stops at a close request. If it ran on, it could reach 0 before Showing resumes
  // and turn a skipped ad into a completed one.
  if (_show.active && !_show.closeRequested) {
    _show.remaining = std::max(0.0f, _show.remaining - Time::deltaTime());
    UpdateCountdown();
  }
  FollowSafeArea();
}

void SimulatedAdNetwork::UpdateCountdown() {
  // Rounded up, so 4.2 s left reads as 5 and 0 appears only when the time is really over. The text
  // is rebuilt only when this whole number changes, not every frame.
  const int seconds = static_cast<int>(std::ceil(_show.remaining));
  if (seconds == _show.shownSeconds || !_countdown) return;
  _show.shownSeconds = seconds;
  _countdown->text =
      IsRewarded(_show.placementId) ? fmt::format("Reward in {} s", seconds) : fmt::format("Ad ends in {} s", seconds);
}

void SimulatedAdNetwork::SetBannerPosition(BannerPosition position) {
  Record(fmt::format("SetBannerPosition {}", Name(position)));
  // Kept even when no banner exists yet; ShowingBanner applies it through PlaceBanner once there
  // is one.
  _bannerPosition = position;
  PlaceBanner();
}

void SimulatedAdNetwork::ShowBanner(const std::string& placementId, BannerOptions options) {
  Record("ShowBanner " + placementId);
  StartCoroutine(ShowingBanner(placementId, std::move(options)));
}

Routine SimulatedAdNetwork::ShowingBanner(std::string placementId, BannerOptions options) {
  // A banner that was only hidden comes back at once; any other needs a fill first.
  if (!_bannerFilled || placementId != _bannerPlacement) co_await WaitForSeconds{simulation.latency};
  // The first reason that applies is logged. A refusal returns before any banner state is written,
  // so a banner already up stays as it is.
  const char* refusal = !_initialized                                   ? "the ad network is not initialized"
                        : placementId.empty()                           ? "the placement id is empty"
                        : simulation.mode == AdSimulation::Mode::NoFill ? "no fill"
                        : !simulation.banner                            ? "banners are off"
                                                                        : nullptr;
  if (refusal) {
    Log::Info("{} banner '{}' is not shown: {}", NAME, placementId, refusal);
    co_return;
  }
  _bannerFilled = true;
  _bannerPlacement = placementId;
  _bannerOptions = std::move(options);
  // Has to come before the lines below, which use the banner's objects.
  EnsureCanvas();
  _bannerText->text = fmt::format("{} banner ad - {}", NAME, placementId);
  PlaceBanner();
  // Read before activation, so showCallback runs only when the banner goes from hidden to visible,
  // not when a visible one changes its placement.
  const bool wasVisible = isBannerVisible();
  _banner->SetActive(true);
  // Copied first, as every banner callback: it may hide the banner, which forgets its options.
  const Callback<void()> shown = _bannerOptions.showCallback;
  if (!wasVisible) shown();
}

void SimulatedAdNetwork::HideBanner(bool destroy) {
  Record(fmt::format("HideBanner destroy={}", destroy));
  const bool wasVisible = isBannerVisible();
  if (_banner) _banner->SetActive(false);
  // Taken before a destroy empties the options, or the callback would be lost.
  const Callback<void()> hidden = _bannerOptions.hideCallback;
  // A plain hide keeps the fill, so showing the same placement again skips the latency. A destroy
  // drops it, and the next ShowBanner waits as for a new one.
  if (destroy) {
    _bannerFilled = false;
    _bannerPlacement.clear();
    _bannerOptions = {};
  }
  if (wasVisible) hidden();
}

bool SimulatedAdNetwork::isBannerVisible() const { return _banner && _banner->activeSelf(); }

void SimulatedAdNetwork::ClickBanner() {
  const Callback<void()> clicked = _bannerOptions.clickCallback;
  if (isBannerVisible()) clicked();
}

void SimulatedAdNetwork::EnsureCanvas() {
  if (_canvas) return;
  GameObject* object = scene().CreateUIObject("AdNetworkCanvas");
  // The canvas is a separate object, so it has to follow the network's own choice to survive scene
  // loads.
  object->keepAcrossLoads = gameObject()->keepAcrossLoads;
  auto* canvas = object->AddComponent<Canvas>();
  canvas->worldCamera = worldCamera ? worldCamera : Ref<Camera>(Camera::main());
  canvas->planeDistance = OVERLAY_PLANE_DISTANCE;
  if (const Canvas* model = scaleAs.get()) {
    canvas->referenceResolution = model->referenceResolution;
    canvas->screenMatchMode = model->screenMatchMode;
    canvas->matchWidthOrHeight = model->matchWidthOrHeight;
  }
  canvas->Refresh();
  // Set before the builders run, because they parent their objects to _canvas.
  _canvas = object;
  // The banner first, so that a full-screen ad covers it.
  BuildBanner();
  BuildOverlay();
  FollowSafeArea();
}

void SimulatedAdNetwork::BuildBanner() {
  Scene& owner = scene();
  GameObject* frame = owner.CreateUIObject("AdBannerFrame", _canvas->transform());
  frame->rectTransform()->Stretch();
  _bannerFrame = frame->rectTransform();

  GameObject* banner = owner.CreateUIObject("AdBanner", frame->transform());
  auto* image = banner->AddComponent<Image>();
  image->color = BANNER_COLOR;
  image->sprite = cardSprite;
  image->type = cardSprite ? Image::Type::Sliced : Image::Type::Simple;
  banner->AddComponent<Button>()->AddListener(this, [this] { ClickBanner(); });
  Text* text = MakeText(owner, banner->transform(), "AdBannerText", 38);
  text->rectTransform()->Stretch(24, 0, 24, 0);
  text->color = BANNER_TEXT_COLOR;
  _bannerText = text;
  banner->SetActive(false);
  _banner = banner;
}

void SimulatedAdNetwork::BuildOverlay() {
  Scene& owner = scene();
  GameObject* overlay = owner.CreateUIObject("AdOverlay", _canvas->transform());
  overlay->rectTransform()->Stretch();
  overlay->AddComponent<Image>()->color = OVERLAY_COLOR;
  // The whole ad is the advertiser's link, as on a phone; only the close button is not.
  overlay->AddComponent<Button>()->AddListener(this, [this] { ClickAd(); });
  // A phone's back button closes the ad as its close button does, and reaches nothing beneath.
  BackHandler::Attach(
      overlay, this, [this] { CloseAd(); }, BackHandler::Layer::Overlay);

  // The overlay itself covers the full canvas, while this inner frame is fitted to the safe area,
  // keeping the countdown and close button clear of notches and rounded corners.
  GameObject* content = owner.CreateUIObject("AdContent", overlay->transform());
  content->rectTransform()->Stretch();
  _overlayContent = content->rectTransform();

  GameObject* card = owner.CreateUIObject("AdCard", content->transform());
  card->rectTransform()->Place({0.5f, 0.5f}, {900, 880});
  auto* cardImage = card->AddComponent<Image>();
  cardImage->sprite = cardSprite;
  cardImage->type = cardSprite ? Image::Type::Sliced : Image::Type::Simple;
  _adCard = cardImage;

  _adTitle = MakeText(owner, card->transform(), "AdTitle", 96, FontStyle::Bold);
  _adTitle->rectTransform()->Place({0.5f, 0.5f}, {820, 240}, {0, 170});
  _adTagline = MakeText(owner, card->transform(), "AdTagline", 48);
  _adTagline->rectTransform()->Place({0.5f, 0.5f}, {820, 240}, {0, -40});
  _adKind = MakeText(owner, card->transform(), "AdKind", 36);
  _adKind->rectTransform()->Place({0.5f, 0}, {820, 120}, {0, 60}, {0.5f, 0});
  _adKind->color = DIM_TEXT_COLOR;

  _countdown = MakeText(owner, content->transform(), "AdCountdown", 48);
  _countdown->rectTransform()->Place({0, 1}, {640, 120}, {48, -32}, {0, 1});
  _countdown->alignment = TextAnchor::MiddleLeft;
  _countdown->color = DIM_TEXT_COLOR;

  GameObject* close = owner.CreateUIObject("AdClose", content->transform());
  close->rectTransform()->Place({1, 1}, {120, 120}, {-32, -32}, {1, 1});
  auto* closeImage = close->AddComponent<Image>();
  closeImage->sprite = closeSprite;
  // Without art the button gets a grey back and a drawn X, so it stays recognisable.
  if (!closeSprite) {
    closeImage->color = CLOSE_BACK_COLOR;
    Text* cross = MakeText(owner, close->transform(), "AdCloseText", 64, FontStyle::Bold);
    cross->rectTransform()->Stretch();
    cross->text = "X";
  }
  close->AddComponent<Button>()->AddListener(this, [this] { CloseAd(); });

  overlay->SetActive(false);
  _overlay = overlay;
}

// Expects Showing to have counted the show and filled _show. The creatives rotate: show 1 takes
// index 0, show 4 index 3 and show 5 index 0 again.
void SimulatedAdNetwork::OpenOverlay() {
  EnsureCanvas();
  const Creative& creative = CREATIVES[static_cast<std::size_t>(_adsShown - 1) % CREATIVES.size()];
  _adCard->color = creative.color;
  _adTitle->text = creative.title;
  _adTagline->text = creative.tagline;
  _adKind->text =
      fmt::format("{} ad {} - {}{}", NAME, _adsShown, IsRewarded(_show.placementId) ? "rewarded video" : "interstitial",
                  _testMode ? " - test mode" : "");
  // Text and safe area are brought up to date while the overlay is still hidden, so the previous
  // ad's countdown never appears.
  UpdateCountdown();
  FollowSafeArea();
  _overlay->SetActive(true);
}

void SimulatedAdNetwork::PlaceBanner() {
  if (!_banner) return;
  const Vector2 anchor = BannerAnchor(_bannerPosition);
  // With the anchor also as pivot, the banner's matching corner or edge sits on that of the frame:
  // at BottomRight {1, 0} its lower right corner meets the frame's, and the strip lies inward.
  _banner->rectTransform()->Place(anchor, BANNER_SIZE, {}, anchor);
}

// Turns the safe area from pixels into anchor fractions: on a screen 2000 high with a safe area
// from 100 to 1900, the anchors run from 0.05 to 0.95. Update repeats it every frame, so a
// rotation or resize is picked up.
void SimulatedAdNetwork::FollowSafeArea() {
  // At least 1, so a window without size does not cause a division by zero.
  const float width = static_cast<float>(std::max(Screen::width(), 1));
  const float height = static_cast<float>(std::max(Screen::height(), 1));
  const Rect& safe = Screen::safeArea();
  const Vector2 lower{safe.xMin() / width, safe.yMin() / height};
  const Vector2 upper{safe.xMax() / width, safe.yMax() / height};
  for (RectTransform* rect : {_overlayContent.get(), _bannerFrame.get()}) {
    // Both frames are null until EnsureCanvas has built them, yet Update calls this from the
    // start.
    if (!rect) continue;
    rect->anchorMin = lower;
    rect->anchorMax = upper;
  }
}

}  // namespace Engine
