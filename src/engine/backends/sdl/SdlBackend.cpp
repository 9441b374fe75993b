#include "engine/backends/sdl/SdlBackend.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/backends/sdl/FontChain.h"
#include "engine/backends/sdl/PngFile.h"
#include "engine/backends/sdl/SceneRenderer.h"

namespace Engine {

namespace {

constexpr Uint32 SUBSYSTEMS = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
// Pacing sleeps only for what vsync did not already wait for, and never for a sliver.
constexpr double MIN_SLEEP = 0.002;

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

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::Create(const Config& config, std::string& error) {
  const std::uint64_t created = SDL_GetPerformanceCounter();
  // A click that focuses the window is also a tap; touches are read as touches, not as a mouse.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_InitSubSystem(SUBSYSTEMS) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // Without a display SDL falls back to drivers that show nothing; unless the user chose one,
  // that is no display at all, and the game says so instead of playing unseen.
  const char* video = SDL_GetCurrentVideoDriver();
  const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
  if (video && !(chosen && *chosen) && (SDL_strcmp(video, "offscreen") == 0 || SDL_strcmp(video, "dummy") == 0)) {
    error = std::string("SDL found only its '") + video + "' video driver";
    SDL_QuitSubSystem(SUBSYSTEMS);
    return nullptr;
  }

  std::unique_ptr<SdlBackend> backend(new SdlBackend());
  backend->_created = created;
  const Uint32 flags =
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  // A window larger than the display cannot be seen whole: it shrinks to fit, keeping its shape.
  Vector2Int size = config.windowSize;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 &&
      (size.x > usable.w || size.y > usable.h)) {
    const double fit = std::min(static_cast<double>(usable.w) / size.x, static_cast<double>(usable.h) / size.y);
    size = {std::max(config.minimumSize.x, static_cast<int>(size.x * fit)),
            std::max(config.minimumSize.y, static_cast<int>(size.y * fit))};
    Log::Info("SDL: a {}x{} window does not fit the display's {}x{}; it opens at {}x{}", config.windowSize.x,
              config.windowSize.y, usable.w, usable.h, size.x, size.y);
  }
  backend->_window =
      SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
  if (!backend->_window) {
    error = SDL_GetError();
    return nullptr;
  }
  if (config.minimumSize.x > 0 && config.minimumSize.y > 0)
    SDL_SetWindowMinimumSize(backend->_window, config.minimumSize.x, config.minimumSize.y);

  // A renderer chosen by the user through SDL_RENDER_DRIVER is taken as it is.
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool software = config.software || (driver ? SDL_strcasecmp(driver, "software") == 0 : !HasGraphicsDevice());
  if (!software) {
    backend->_renderer = SDL_CreateRenderer(backend->_window, -1,
                                            SDL_RENDERER_ACCELERATED | (config.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!backend->_renderer) Log::Info("SDL: no accelerated renderer ({}); drawing in software", SDL_GetError());
  }
  if (!backend->_renderer) {
    // The window's pixels go to the display directly, not through an OpenGL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    backend->_renderer = SDL_CreateRenderer(backend->_window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!backend->_renderer) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(backend->_renderer, &info);
  backend->_software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  backend->_vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(backend->_window, &mode) == 0 && mode.refresh_rate > 0)
    backend->_refreshInterval = 1.0 / mode.refresh_rate;
  backend->ReadOutputSize();
  Log::Info("SDL: {} renderer{}, {}x{} pixels", info.name ? info.name : "unknown",
            backend->_vsync && !backend->_software ? " with vsync" : "", backend->_screen.x, backend->_screen.y);
  backend->_scene = std::make_unique<SceneRenderer>(backend->_renderer, FontChain::Shared());
  return backend;
}

SdlBackend::~SdlBackend() {
  _scene.reset();
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_window) SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SUBSYSTEMS);
}

Rect SdlBackend::SafeArea() const { return {0, 0, static_cast<float>(_screen.x), static_cast<float>(_screen.y)}; }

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
  const std::uint64_t now = SDL_GetPerformanceCounter();
  if (_frameStart != 0) _frameTime = Seconds(_frameStart, now);
  _frameStart = now;
  ReadOutputSize();

  bool quit = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT: quit = true; break;
      case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) quit = true;
        if (event.key.keysym.sym == SDLK_BACKSPACE) Input::PushText("\b");
        break;
      // FIXME: the composition of an input method (SDL_TEXTEDITING) is not shown; only committed text arrives.
      case SDL_TEXTINPUT: Input::PushText(event.text.text); break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) ReadOutputSize();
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
  return !quit;
}

void SdlBackend::Pace() {
  const double elapsed = _lastPresent != 0 ? Seconds(_lastPresent, SDL_GetPerformanceCounter()) : 0;
  const double remaining = _refreshInterval - elapsed;
  if (_lastPresent != 0 && remaining > MIN_SLEEP) SDL_Delay(static_cast<Uint32>(remaining * 1000));
  _lastPresent = SDL_GetPerformanceCounter();
}

void SdlBackend::Render(const Scene& scene) {
  _scene->Draw(scene);
  SDL_RenderPresent(_renderer);
  if (_presented++ == 0) {
    _firstPresent = Seconds(_created, SDL_GetPerformanceCounter()) * 1000;
    Log::Info("SDL: first frame presented {:.0f} ms after the window was asked for", _firstPresent);
  }
  // Where vsync waited, little is left to wait; where it does not exist, this keeps to the display's rate.
  Pace();
}

bool SdlBackend::SaveScreenshot(const Scene& scene, const std::filesystem::path& file) {
  _scene->Draw(scene);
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
