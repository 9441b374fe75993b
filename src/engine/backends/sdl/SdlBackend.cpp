#include "engine/backends/sdl/SdlBackend.h"

#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11) && defined(__GLIBC__)
#include <dlfcn.h>
#include <stdio_ext.h>

#include <cstring>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/backends/sdl/FontChain.h"
#include "engine/backends/sdl/PngFile.h"
#include "engine/backends/sdl/SceneRenderer.h"
#include "engine/backends/sdl/SdlTextInput.h"
#include "engine/video/VideoPlayer.h"

#if defined(SDL_VIDEO_DRIVER_X11) && defined(__GLIBC__)
// Xlib reads its locale's compose table (half a megabyte, twice) with getc while SDL starts. In a
// process with more than one thread, glibc's getc takes the stream's lock for every character,
// which cost SDL's start 1.3 ms (traced, two cores) beside the builder's thread. Xlib reads each of
// these files on the thread that opened it and closes it there, so their streams go unlocked; every
// other stream is opened as it was.
extern "C" FILE* fopen(const char* path, const char* mode) {
  using Open = FILE* (*)(const char*, const char*);
  static const Open open = [] {
    Open next = nullptr;
    void* symbol = dlsym(RTLD_NEXT, "fopen");
    std::memcpy(&next, &symbol, sizeof next);
    return next;
  }();
  FILE* file = open ? open(path, mode) : nullptr;
  if (file && path && mode && std::strcmp(mode, "r") == 0 && std::strstr(path, "/X11/locale/"))
    __fsetlocking(file, FSETLOCKING_BYCALLER);
  return file;
}
#endif

namespace Engine {

namespace {

constexpr Uint32 SUBSYSTEMS = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
// Pacing sleeps only for what vsync did not already wait for, and never for a sliver.
constexpr double MIN_SLEEP = 0.002;
// Seconds of a frame that the renderer may spend making scaled copies of pictures.
constexpr double COPY_BUDGET = 0.002;

// Whether the machine has a graphics device to accelerate drawing. Without one, OpenGL would be
// Mesa's software rasteriser, which costs more memory and start-up time than SDL's own software
// renderer while drawing a 2D game no faster.
bool HasGraphicsDevice() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
    if (entry.path().filename().string().starts_with("renderD")) return true;
  return std::filesystem::exists("/dev/nvidiactl", error);
}

double Seconds(std::uint64_t from, std::uint64_t to) {
  return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Room left above a window for the title bar the window manager adds.
constexpr int TITLE_BAR_ALLOWANCE = 40;

// Another X client may destroy the window or cut the game's connection (xkill, a window manager's
// "force quit"). Xlib's default handlers end the process with status 1 then; these note it instead,
// so the game quits as when the window is closed.
#if defined(SDL_VIDEO_DRIVER_X11)
std::atomic<unsigned long> watchedWindow{0};
std::atomic<bool> windowGone{false};
std::atomic<bool> connectionLost{false};
int (*previousErrorHandler)(Display*, XErrorEvent*) = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
  if ((error->error_code == BadWindow || error->error_code == BadDrawable) &&
      (error->resourceid == watchedWindow || windowGone)) {
    windowGone = true;
    return 0;
  }
  return previousErrorHandler ? previousErrorHandler(display, error) : 0;
}

int OnXConnectionLost(Display*) {
  connectionLost = true;
  windowGone = true;
  return 0;
}

// Returning keeps the process alive; every later call on the display fails at once.
void OnXConnectionLostExit(Display*, void*) {}
#endif

}  // namespace

void SdlBackend::Histogram::Add(double milliseconds) {
  const auto step = std::clamp(static_cast<int>(milliseconds * 10), 0, STEPS - 1);
  ++counts[static_cast<std::size_t>(step)];
  ++total;
  worst = std::max(worst, milliseconds);
}

double SdlBackend::Histogram::Percentile(double fraction) const {
  if (total == 0) return 0;
  const auto wanted = static_cast<long>(std::ceil(fraction * static_cast<double>(total)));
  long seen = 0;
  for (int step = 0; step < STEPS; ++step) {
    seen += counts[static_cast<std::size_t>(step)];
    // The middle of the step.
    if (seen >= wanted) return std::min(worst, (step + 0.5) / 10);
  }
  return worst;
}

SdlBackend::FrameTimes SdlBackend::frameTimes() const {
  return {_work.total,      _intervals.Percentile(0.5), _intervals.Percentile(0.99),
          _intervals.worst, _work.Percentile(0.5),      _work.Percentile(0.99),
          _work.worst};
}

Vector2Int SdlBackend::FitWindow(Vector2Int wanted, Vector2Int room) {
  if (wanted.x <= 0 || wanted.y <= 0 || room.x <= 0 || room.y <= 0) return wanted;
  const double scale = std::min({1.0, static_cast<double>(room.x) / wanted.x, static_cast<double>(room.y) / wanted.y});
  if (scale >= 1) return wanted;
  return {std::max(1, static_cast<int>(std::floor(wanted.x * scale))),
          std::max(1, static_cast<int>(std::floor(wanted.y * scale)))};
}

SdlBackend::SdlBackend(Config config) : _config(std::move(config)) {}

std::unique_ptr<SdlBackend> SdlBackend::Create(const Config& config, std::string& error) {
  auto backend = std::make_unique<SdlBackend>(config);
  if (!backend->Open(error)) return nullptr;
  return backend;
}

bool SdlBackend::Open(std::string& error) {
  if (_open.load(std::memory_order_acquire)) return true;
  const Config& config = _config;
  _created = SDL_GetPerformanceCounter();
  // The faces are found while SDL makes the window.
  FontChain::Shared();
  // A click that focuses the window is also a tap; touches are read as touches, not as a mouse.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_InitSubSystem(SUBSYSTEMS) != 0) {
    error = SDL_GetError();
    return false;
  }
  _initialized = true;
  // Without a display SDL falls back to drivers that show nothing; unless the user chose one,
  // that is no display at all, and the game says so instead of playing unseen.
  const char* video = SDL_GetCurrentVideoDriver();
  const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
  if (video && !(chosen && *chosen) && (SDL_strcmp(video, "offscreen") == 0 || SDL_strcmp(video, "dummy") == 0)) {
    error = std::string("SDL found only its '") + video + "' video driver";
    return false;
  }

  const Uint32 flags =
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  // A window larger than the display cannot be seen whole, and the default one also keeps room for
  // a title bar (taller than what panels leave, it would lose that and its bottom row): each
  // shrinks to fit, keeping its shape.
  Vector2Int size = config.windowSize;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    const Vector2Int room{usable.w, config.fitToDisplay ? usable.h - TITLE_BAR_ALLOWANCE : usable.h};
    if (const Vector2Int fitted = FitWindow(size, room); fitted != size) {
      size = {std::max(config.minimumSize.x, fitted.x), std::max(config.minimumSize.y, fitted.y)};
      Log::Info("SDL: a {}x{} window does not fit the display's {}x{}; it opens at {}x{}", config.windowSize.x,
                config.windowSize.y, usable.w, usable.h, size.x, size.y);
    }
  }
  _window =
      SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
  if (!_window) {
    error = SDL_GetError();
    return false;
  }
  if (config.minimumSize.x > 0 && config.minimumSize.y > 0)
    SDL_SetWindowMinimumSize(_window, config.minimumSize.x, config.minimumSize.y);

  if (!ChoosesSoftware()) {
    _renderer =
        SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | (config.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!_renderer) Log::Info("SDL: no accelerated renderer ({}); drawing in software", SDL_GetError());
  }
  if (!_renderer) {
    // The window's pixels go to the display directly, not through an OpenGL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!_renderer) {
    error = SDL_GetError();
    return false;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(_renderer, &info);
  _software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  _vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  // The software renderer draws into the window's pixels: fresh memory, which the first frame would
  // fault in a page at a time (2.6 ms at 540x960 on the machine of the README's figures). Helpers
  // make it resident while that frame is put together; the surface is only looked at here.
  if (_software)
    if (const SDL_Surface* pixels = SDL_GetWindowSurface(_window))
      _pixels.Start(pixels->pixels, static_cast<std::size_t>(pixels->pitch) * static_cast<std::size_t>(pixels->h));
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(_window, &mode) == 0 && mode.refresh_rate > 0)
    _refreshInterval = 1.0 / mode.refresh_rate;
  ReadOutputSize();
  Log::Info("SDL: {} renderer{}, {}x{} pixels", info.name ? info.name : "unknown",
            _vsync && !_software ? " with vsync" : "", _screen.x, _screen.y);
  WatchWindowSystem();
  _open.store(true, std::memory_order_release);
  return true;
}

void SdlBackend::WatchWindowSystem() {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(_window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  _display = info.info.x11.display;
  watchedWindow = info.info.x11.window;
  windowGone = false;
  if (!previousErrorHandler) previousErrorHandler = XSetErrorHandler(&OnXError);
  XSetIOErrorHandler(&OnXConnectionLost);
  XSetIOErrorExitHandler(info.info.x11.display, &OnXConnectionLostExit, nullptr);
  // The window's own X events come through, among them its destruction.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#endif
}

SdlBackend::~SdlBackend() {
  _pixels.Finish();
  const FrameTimes times = frameTimes();
  if (times.frames > 1)
    Log::Info(
        "SDL: {} frames, {} presented; frame time median {:.1f} ms, 99th percentile {:.1f} ms, worst {:.1f} ms; "
        "busy median {:.1f} ms, 99th percentile {:.1f} ms, worst {:.1f} ms",
        times.frames, _presented, times.medianInterval, times.p99Interval, times.worstInterval, times.medianWork,
        times.p99Work, times.worstWork);
#if defined(SDL_VIDEO_DRIVER_X11)
  // Without its connection SDL cannot take its window down: it would wait for replies that never
  // come. The game has shut down by now, so the process ends here as after a close.
  if (watchedWindow != 0 && connectionLost) {
    std::fflush(nullptr);
    std::_Exit(0);
  }
#endif
  _scene.reset();
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_window) SDL_DestroyWindow(_window);
#if defined(SDL_VIDEO_DRIVER_X11)
  // Errors about a window already gone arrive while these handlers still hear them, not after SDL
  // has given Xlib its own back.
  if (_display) XSync(static_cast<Display*>(_display), False);
  watchedWindow = 0;
#endif
  if (_initialized) SDL_QuitSubSystem(SUBSYSTEMS);
}

Vector2Int SdlBackend::ScreenSize() const {
  return _open.load(std::memory_order_acquire) ? _screen : _config.windowSize;
}

Rect SdlBackend::SafeArea() const {
  const Vector2Int screen = ScreenSize();
  return {0, 0, static_cast<float>(screen.x), static_cast<float>(screen.y)};
}

void SdlBackend::ReadOutputSize() {
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(_renderer, &width, &height) == 0 && width > 0 && height > 0) _screen = {width, height};
  SDL_GetWindowSize(_window, &_windowSize.x, &_windowSize.y);
}

Vector2 SdlBackend::ToScreen(int windowX, int windowY) const {
  // Mouse positions are in window points, which a high-density display maps to several pixels.
  const float scaleX = _windowSize.x > 0 ? static_cast<float>(_screen.x) / static_cast<float>(_windowSize.x) : 1;
  const float scaleY = _windowSize.y > 0 ? static_cast<float>(_screen.y) / static_cast<float>(_windowSize.y) : 1;
  return {static_cast<float>(windowX) * scaleX, static_cast<float>(_screen.y) - static_cast<float>(windowY) * scaleY};
}

int SdlBackend::FingerFor(SDL_FingerID finger, bool allocate) {
  for (std::size_t i = 1; i < _fingers.size(); ++i)
    if (_fingerUsed[i] && _fingers[i] == finger) return static_cast<int>(i);
  if (!allocate) return -1;
  for (std::size_t i = 1; i < _fingers.size(); ++i) {
    if (_fingerUsed[i]) continue;
    _fingerUsed[i] = true;
    _fingers[i] = finger;
    return static_cast<int>(i);
  }
  return -1;
}

bool SdlBackend::PollEvents() {
  // Before the window there is nothing to hear, and SDL is busy making it on another thread.
  if (_ahead) return true;
  // Events may make SDL replace the window's pixels.
  _pixels.Finish();
  const std::uint64_t now = SDL_GetPerformanceCounter();
  if (_frameStart != 0) _frameTime = Seconds(_frameStart, now);
  _frameStart = now;
  ReadOutputSize();

  _textInput.Follow(_screen, _windowSize);
  bool quit = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // A key that edits text is a key press too (it ends a video, as any key does).
    if (event.type == SDL_KEYDOWN) Input::PushKey();
    if (HandleTextInputEvent(event)) continue;
    switch (event.type) {
      case SDL_QUIT: quit = true; break;
#if defined(SDL_VIDEO_DRIVER_X11)
      case SDL_SYSWMEVENT: {
        const SDL_SysWMmsg* message = event.syswm.msg;
        if (message && message->subsystem == SDL_SYSWM_X11 && message->msg.x11.event.type == DestroyNotify &&
            message->msg.x11.event.xdestroywindow.window == watchedWindow)
          windowGone = true;
        break;
      }
#endif
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET: _redraw = true; break;
      case SDL_KEYDOWN:
        // The game decides what the back key does: whatever is open on top answers it.
        if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) Input::PushBack();
        break;
      case SDL_APP_WILLENTERBACKGROUND: Input::PushFocusLost(); break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) ReadOutputSize();
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_MINIMIZED ||
            event.window.event == SDL_WINDOWEVENT_HIDDEN)
          Input::PushFocusLost();
        // What the window showed may be lost: draw it again even when nothing changed.
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESTORED ||
            event.window.event == SDL_WINDOWEVENT_MAXIMIZED)
          _redraw = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
        _mouseDown = true;
        Input::Push(0, TouchAction::Down, ToScreen(event.button.x, event.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) break;
        Input::Push(0, TouchAction::Move, ToScreen(event.motion.x, event.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !_mouseDown) break;
        _mouseDown = false;
        Input::Push(0, TouchAction::Up, ToScreen(event.button.x, event.button.y));
        break;
      case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
        // Flipped wheels report the other way round; the game hears the direction the player meant.
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        Input::PushScroll({event.wheel.preciseX * flip, event.wheel.preciseY * flip}, ToScreen(x, y));
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const int id = FingerFor(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
        if (id < 0) break;
        // Touch positions come as fractions of the window.
        const Vector2 at{event.tfinger.x * static_cast<float>(_screen.x),
                         (1 - event.tfinger.y) * static_cast<float>(_screen.y)};
        const TouchAction action = event.type == SDL_FINGERDOWN     ? TouchAction::Down
                                   : event.type == SDL_FINGERMOTION ? TouchAction::Move
                                                                    : TouchAction::Up;
        Input::Push(id, action, at);
        if (event.type == SDL_FINGERUP) _fingerUsed[static_cast<std::size_t>(id)] = false;
        break;
      }
      default: break;
    }
  }
#if defined(SDL_VIDEO_DRIVER_X11)
  // A window destroyed from outside ends the game as a close does.
  if (watchedWindow != 0 && windowGone) {
    if (!quit) Log::Info("SDL: the window was destroyed from outside; quitting");
    quit = true;
  }
#endif
  return !quit;
}

void SdlBackend::Pace() {
  const double elapsed = _lastPresent != 0 ? Seconds(_lastPresent, SDL_GetPerformanceCounter()) : 0;
  const double remaining = _refreshInterval - elapsed;
  if (_lastPresent != 0 && remaining > MIN_SLEEP) SDL_Delay(static_cast<Uint32>(remaining * 1000));
  _lastPresent = SDL_GetPerformanceCounter();
}

bool SdlBackend::ChoosesSoftware() const {
  // A renderer chosen by the user through SDL_RENDER_DRIVER is taken as it is.
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  return _config.software || (driver ? SDL_strcasecmp(driver, "software") == 0 : !HasGraphicsDevice());
}

void SdlBackend::WorkAhead() {
  _ahead = true;
  // Read here, before SDL is busy on another thread.
  _aheadExact = ChoosesSoftware();
  FontChain::Shared();
}

SceneRenderer& SdlBackend::Drawer() {
  if (!_scene) {
    _scene = std::make_unique<SceneRenderer>(_renderer, FontChain::Shared());
    // Copies of pictures made in one frame stay within a few milliseconds; the rest come in the next.
    _scene->textures().frameBudget(COPY_BUDGET);
  }
  return *_scene;
}

bool SdlBackend::PresentAhead(const Scene& scene) {
  const bool worked = _ahead && _scene;
  _ahead = false;
  if (!worked) return false;
  // Laid out for another size than the window has, the frame is not shown; the next one is.
  if (_screen != _config.windowSize) {
    _scene.reset();
    return false;
  }
  _scene->Attach(_renderer);
  _scene->textures().frameBudget(COPY_BUDGET);
  _scene->Prepare(scene);
  Present();
  // The next frame's time runs from this picture, the first the player sees.
  _frameStart = _frameEnd = _lastPresent = SDL_GetPerformanceCounter();
  return true;
}

void SdlBackend::Present() {
  _pixels.Finish();
  _scene->Submit();
  SDL_RenderPresent(_renderer);
  _redraw = false;
  if (_presented++ == 0) {
    _firstPresent = Seconds(_created, SDL_GetPerformanceCounter()) * 1000;
    Log::Info("SDL: first frame presented {:.0f} ms after the window was asked for", _firstPresent);
    // Not before: reading fontconfig's configuration would compete with the window's start.
    FontChain::Shared().PrepareOthers();
  }
}

void SdlBackend::Render(const Scene& scene) {
  if (_ahead) {
    // Without the window: what the frame shows is made ready to draw, at the size asked for.
    if (!_scene) _scene = std::make_unique<SceneRenderer>(FontChain::Shared(), _config.windowSize, _aheadExact);
    _scene->Prepare(scene);
    ++_frames;
    return;
  }
  if (Drawer().Prepare(scene) || _redraw) Present();
  ++_frames;
  const std::uint64_t drawn = SDL_GetPerformanceCounter();
  // Where vsync waited, little is left to wait; where it does not exist, or nothing was presented,
  // this keeps to the display's rate.
  Pace();
  // A frame's time runs from the end of the one before to its own end, so what happens between two
  // frames counts; the first frame, the start-up, is timed apart.
  if (_frames > 1) {
    _work.Add(Seconds(_frameStart, drawn) * 1000);
    _intervals.Add(Seconds(_frameEnd, _lastPresent) * 1000);
  }
  _frameEnd = _lastPresent;
}

void SdlBackend::Hide() {
#if defined(SDL_VIDEO_DRIVER_X11)
  // Hiding waits for the X server to confirm, which a lost connection never does.
  if (watchedWindow != 0 && windowGone) return;
#endif
  SDL_HideWindow(_window);
}

bool SdlBackend::SaveScreenshot(const Scene& scene, const std::filesystem::path& file) {
  if (_ahead) {
    Log::Error("Screenshot: the window is not open yet, so {} is not written", file.string());
    return false;
  }
  _pixels.Finish();
  Drawer().Draw(scene);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(_screen.x) * static_cast<std::size_t>(_screen.y) * 4);
  const bool read = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), _screen.x * 4) == 0;
  SDL_RenderPresent(_renderer);
  if (!read) {
    Log::Error("Screenshot: cannot read the window's pixels ({})", SDL_GetError());
    return false;
  }
  return PngFile::Write(file, _screen.x, _screen.y, rgba.data(), _screen.x * 4);
}

}  // namespace Engine
