/*
 * Joins the game's loop to the page's scripts through small EM_JS bridges, which turn C strings
 * into JavaScript ones and hand back plain numbers. Input is pulled rather than pushed: PollEvents
 * measures the frame's time, reads the canvas, drains what the page has queued into Input, then
 * passes on changes to the text field, saved files and language. Render draws afterwards at the
 * size PollEvents read. The shared state is mostly _lastFrame, which PollEvents, Suspended and
 * Unwind all move, so any new path that skips frames must keep it right too.
 */
#include "engine/backends/web/WebBackend.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <atomic>
#include <utility>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/FileLock.h"
#include "engine/services/ShareRequest.h"
#include "engine/services/UrlOpener.h"

// clang-format off
EM_JS(void, tolvu_start, (), { TolvuWeb.start(); });
EM_JS(void, tolvu_resize, (), { TolvuWeb.resize(); });
EM_JS(int, tolvu_canvas_width, (), { return TolvuWeb.canvas.width; });
EM_JS(int, tolvu_canvas_height, (), { return TolvuWeb.canvas.height; });
EM_JS(void, tolvu_safe_insets, (float* insets), { TolvuWeb.safeInsets(insets); });
// Fills at most max events of four floats each (touch id, action, x, y) and returns how many it
// wrote, so the buffer needs max * 4 floats.
EM_JS(int, tolvu_take_events, (float* events, int max), { return TolvuWeb.takeEvents(events, max); });
EM_JS(int, tolvu_take_text, (char* text, int capacity), { return TolvuWeb.takeText(text, capacity); });
EM_JS(int, tolvu_take_composition, (char* text, int capacity), { return TolvuWeb.takeComposition(text, capacity); });
EM_JS(int, tolvu_take_keys, (), { return TolvuWeb.takeKeys(); });
EM_JS(void, tolvu_follow_field, (float x, float y, float width, float height),
      { TolvuWeb.followField(x, y, width, height); });
EM_JS(void, tolvu_open_url, (const char* url), { TolvuWeb.openUrl(UTF8ToString(url)); });
EM_JS(void, tolvu_share, (const char* text, const char* title, const char* file, const char* type),
      { TolvuWeb.share(UTF8ToString(text), UTF8ToString(title), UTF8ToString(file), UTF8ToString(type)); });
EM_JS(int, tolvu_can_vibrate, (), { return TolvuWeb.canVibrate(); });
EM_JS(void, tolvu_vibrate, (int milliseconds), { TolvuWeb.vibrate(milliseconds); });
EM_JS(void, tolvu_announce, (const char* text), { TolvuWeb.announce(UTF8ToString(text)); });
EM_JS(void, tolvu_persist, (), { TolvuStorage.persist(); });
EM_JS(void, tolvu_storage_changed, (const char* path), { TolvuStorage.changed(UTF8ToString(path)); });
EM_JS(int, tolvu_holds_storage, (), { return TolvuStorage.mode !== "guest"; });
EM_JS(int, tolvu_suspended, (), { return TolvuLifecycle.suspended; });
EM_JS(int, tolvu_later_pending, (), { return TolvuWeb.laterPending ? 1 : 0; });
EM_JS(int, tolvu_woken, (), { return TolvuWeb.takeWake(); });
// TolvuPage is looked up on window first, so a page that doesn't define it still runs; the
// TolvuWeb calls have no such check.
EM_JS(void, tolvu_first_frame, (), { if (window.TolvuPage) TolvuPage.firstFrame(); });
EM_JS(void, tolvu_set_language, (const char* code), { if (window.TolvuPage) TolvuPage.setLanguage(UTF8ToString(code), true); });
EM_JS(void, tolvu_console, (int level, const char* line), {
  var text = UTF8ToString(line);
  if (level === 2) console.error(text); else if (level === 1) console.warn(text); else console.log(text);
});
// clang-format on

namespace Engine {

namespace {

// Set by whichever thread saved a file; the next frame writes the folders back to IndexedDB.
std::atomic<bool> filesChanged{false};

// The page's build has no threads: this runs on the main thread, within the save, so the page's
// synchronous copy of the file is made before the game says it saved.
void NoteChange(const std::filesystem::path& path) {
  tolvu_storage_changed(path.c_str());
  // PollEvents takes this flag with an exchange, so several saves between two frames lead to one
  // tolvu_persist.
  filesChanged = true;
}

bool HoldsStorage() { return tolvu_holds_storage() != 0; }

void WriteToConsole(LogLevel level, std::string_view line) {
  // A string_view need not end in a zero byte, which UTF8ToString relies on, hence the copy.
  const std::string text(line);
  tolvu_console(level == LogLevel::Error ? 2 : level == LogLevel::Warning ? 1 : 0, text.c_str());
}

}  // namespace

WebBackend::WebBackend() {
  Log::SetConsoleWriter(&WriteToConsole);
  AtomicFile::OnChanged(&NoteChange);
  FileLock::SetPlatformCheck(&HoldsStorage);
  tolvu_start();
  ReadScreen();
  // Set last, so that the time spent starting up is not counted in the first frame.
  _lastFrame = emscripten_get_now();
}

// The hooks are process-wide, so they are taken back here rather than left set after the backend
// is gone.
WebBackend::~WebBackend() {
  FileLock::SetPlatformCheck(nullptr);
  AtomicFile::OnChanged(nullptr);
  Log::SetConsoleWriter(nullptr);
}

void WebBackend::ReadScreen() {
  tolvu_resize();
  // At least 1 by 1, even while the canvas has no size.
  _screen = {std::max(1, tolvu_canvas_width()), std::max(1, tolvu_canvas_height())};
  float insets[4] = {0, 0, 0, 0};
  tolvu_safe_insets(insets);
  const auto width = static_cast<float>(_screen.x), height = static_cast<float>(_screen.y);
  // The insets come as left, bottom, right, top. Left and bottom are clamped first, and right and
  // top may take only what remains, so the safe area never gets a negative size: on a canvas 100
  // wide, insets of 70 and 50 become 70 and 30, leaving a width of 0.
  const float left = std::clamp(insets[0], 0.0f, width), bottom = std::clamp(insets[1], 0.0f, height);
  const float right = std::clamp(insets[2], 0.0f, width - left), top = std::clamp(insets[3], 0.0f, height - bottom);
  _safeArea = {left, bottom, width - left - right, height - bottom - top};
}

bool WebBackend::PollEvents() {
  const double now = emscripten_get_now();
  // Unwind can move _lastFrame past now, which would make the time negative. With the last frame
  // at 1000 ms, now at 1050 and 0.03 s unwound, the frame lasts 0.02 s.
  _frameTime = std::max(0.0, (now - _lastFrame) / 1000.0);
  _lastFrame = now;
  ReadScreen();
  constexpr int BATCH = 32;
  float events[BATCH * 4];
  // A full batch may mean that more are waiting, so it asks again until one comes back short: 40
  // events take two calls (32 and 8), and 64 take three, the last returning 0.
  for (int count = BATCH; count == BATCH;) {
    count = tolvu_take_events(events, BATCH);
    for (int i = 0; i < count; ++i) {
      const float* event = events + i * 4;
      const int action = static_cast<int>(event[1]);
      Input::Push(static_cast<int>(event[0]),
                  action == 0   ? TouchAction::Down
                  : action == 1 ? TouchAction::Move
                  : action == 2 ? TouchAction::Up
                                : TouchAction::Cancel,
                  {event[2], event[3]});
    }
  }
  char typed[256];
  if (tolvu_take_text(typed, sizeof typed) > 0) Input::PushText(typed);
  // Unlike typed text, a result of 0 is passed on too, so a composition can become empty; a
  // negative one leaves Input's composition as it was.
  if (tolvu_take_composition(typed, sizeof typed) >= 0) Input::SetComposition(typed);
  // A set of bits, so one frame can report both a key and back (3).
  const int keys = tolvu_take_keys();
  if (keys & 1) Input::PushKey();
  if (keys & 2) Input::PushBack();
  FollowTextField();
  if (filesChanged.exchange(false)) tolvu_persist();
  FollowLanguage();
  // A page is closed by the browser, never by the game.
  return true;
}

void WebBackend::FollowTextField() {
  const std::optional<Rect>& area = Input::textInputArea();
  // Without _fieldKnown, a first call with no focused field would equal the empty _field and the
  // page would never be told.
  if (_fieldKnown && area == _field) return;
  _fieldKnown = true;
  _field = area;
  // All zeros tells the page that there is no field, so a focused one is sent at least 1 by 1.
  if (area)
    tolvu_follow_field(area->x, area->y, std::max(area->width, 1.0f), std::max(area->height, 1.0f));
  else
    tolvu_follow_field(0, 0, 0, 0);
}

bool WebBackend::Suspended() {
  // A frame that shows a picture still on its way is not drawn, and the game's time stands still
  // until it comes: the board's numbers are not counted down unseen.
  if (_renderer.waitsForPictures() && tolvu_later_pending() != 0) {
    // Moved on at each check, so the wait adds nothing to the next frame's time. _away is left
    // alone: waiting for pictures does not count as the player leaving, and no lost focus is
    // pushed.
    _lastFrame = emscripten_get_now();
    return true;
  }
  if (tolvu_suspended() == 0) {
    // Back from a hidden tab: the first frame hears that the player was away.
    if (std::exchange(_away, false)) Input::PushFocusLost();
    return false;
  }
  _away = true;
  // Time stands still while the page is away: the next frame is one frame after the last.
  _lastFrame = emscripten_get_now();
  return true;
}

void WebBackend::FollowLanguage() {
  // Until localization is ready there is no locale to ask for; since this runs every frame, the
  // language is picked up once there is.
  if (!LocalizationSettings::isInitialized()) return;
  const std::string& code = LocalizationSettings::SelectedLocale().code;
  if (code == _language) return;
  _language = code;
  tolvu_set_language(code.c_str());
}

void WebBackend::Render(const Scene& scene) {
  const bool drew = _renderer.Draw(scene, _screen);
  // Counts frames in a row without a draw; one that draws sets it back to 0.
  _quietFrames = drew ? 0 : _quietFrames + 1;
  // The && keeps _presented from rising on frames that drew nothing, so the page hears of the
  // first real picture, once.
  if (drew && _presented++ == 0) {
    Log::Info("Web: first frame drawn, {}x{} pixels", _screen.x, _screen.y);
    tolvu_first_frame();
  }
}

bool WebBackend::Woken() { return tolvu_woken() != 0; }

// Held at 0 because Unwind may have put _lastFrame ahead of the clock.
double WebBackend::SinceLastFrame() const { return std::max(0.0, (emscripten_get_now() - _lastFrame) / 1000.0); }

void WebBackend::OpenURL(const std::string& url) {
  // The same addresses as on the desktop: web pages, and store links as the store's web page.
  const std::string address = UrlOpener::DesktopAddress(url);
  if (address.empty()) {
    Log::Warning("Not opened: the page opens web addresses and store links only");
    return;
  }
  tolvu_open_url(address.c_str());
}

void WebBackend::Share(const ShareRequest& request) {
  // The pointers need to last only for this call: the bridge copies each string into a JavaScript
  // one before it hands them on.
  tolvu_share(request.text.c_str(), request.chooserTitle.c_str(), request.file.c_str(), request.mimeType.c_str());
}

bool WebBackend::CanVibrate() const { return tolvu_can_vibrate() != 0; }

void WebBackend::Vibrate(int milliseconds) { tolvu_vibrate(milliseconds); }

void WebBackend::Announce(const std::string& text) { tolvu_announce(text.c_str()); }

}  // namespace Engine
