#pragma once

#include <SDL.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/backends/sdl/Prefault.h"
#include "engine/backends/sdl/SdlTextInput.h"

namespace Engine {

class SceneRenderer;

// A desktop window: SDL2 with an accelerated renderer (SDL's software one where there is none),
// frames paced by vsync or, without it, by the display's refresh rate, the left mouse button as
// touch 0 and real touches as further touches. The window may be resized freely: the screen size
// follows its drawable size in pixels, so a high-density display gets every pixel it has.
// A frame whose picture is the same as the one shown is not presented: a still screen costs the
// game's frame and a walk over the scene, not a picture 60 times a second.
class SdlBackend : public Backend {
 public:
  struct Config {
    Vector2Int windowSize{540, 960};
    Vector2Int minimumSize{0, 0};  // the smallest the player may make it; none when 0
    // Leaves room for a title bar when fitting the window to the screen's usable area; a window
    // larger than that area shrinks to fit either way.
    bool fitToDisplay = false;
    std::string title;
    bool vsync = true;
    bool software = false;  // SDL's software renderer even where an accelerated one exists
    bool hidden = false;
  };

  // Opens nothing yet: until Open succeeds the screen is the size the window is asked for, so a
  // scene can be built on another thread while SDL makes the window.
  explicit SdlBackend(Config config);
  // Makes the window, once; false with the reason in `error` when there is no display to open it on.
  // Nothing but ScreenSize and SafeArea, and frames worked out ahead, may run on another thread
  // meanwhile.
  bool Open(std::string& error);
  // Frames run from now until PresentAhead are worked out without the window, on whichever one
  // thread runs them while Open makes the window on this one: no events come, and what a frame shows
  // is made ready to draw (its pictures at the sizes drawn, its texts) for the size asked for.
  void WorkAhead();
  // After Open: draws and presents the last frame worked out ahead, the first the player sees; from
  // now on frames run as usual. False, with nothing shown, when no frame was worked out or the
  // window did not open at the size asked for (the next frame is laid out for the window's).
  bool PresentAhead(const Scene& scene);
  // A backend opened at once, or null with the reason in `error`.
  static std::unique_ptr<SdlBackend> Create(const Config& config, std::string& error);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  Vector2Int ScreenSize() const override;
  Rect SafeArea() const override;
  bool PollEvents() override;
  double NextFrameTime() override { return _frameTime; }
  void Render(const Scene& scene) override;
  // The system's browser, for web addresses and the store's web page of a store link.
  void OpenURL(const std::string& url) override;
  // The text to the clipboard and the picture's folder opened in the file manager.
  void Share(const ShareRequest& request) override;

  // Takes the window off the screen at once, while what remains of the shutdown goes on.
  void Hide();
  // Draws the scene once more and writes what the window shows to a PNG file.
  bool SaveScreenshot(const Scene& scene, const std::filesystem::path& file);

  SDL_Window* window() const { return _window; }
  SDL_Renderer* renderer() const { return _renderer; }
  bool software() const { return _software; }
  bool vsync() const { return _vsync; }
  std::uint32_t windowId() const { return SDL_GetWindowID(_window); }
  // Milliseconds from the backend's creation to its first presented frame; negative before it.
  double firstPresentMilliseconds() const { return _firstPresent; }
  long presentedFrames() const { return _presented; }
  long frames() const { return _frames; }
  // What frame times were like so far, in milliseconds, the first frame left out: the time from
  // one frame's end to the next one's (what a player sees) and the part of it the game was busy
  // (the rest is pacing).
  struct FrameTimes {
    long frames = 0;
    double medianInterval = 0, p99Interval = 0, worstInterval = 0;
    double medianWork = 0, p99Work = 0, worstWork = 0;
  };
  FrameTimes frameTimes() const;
  // The size a window of this shape gets in `room`: as asked, or smaller with the same shape where
  // it would not fit.
  static Vector2Int FitWindow(Vector2Int wanted, Vector2Int room);

 private:
  void ReadOutputSize();
  Vector2 ToScreen(int windowX, int windowY) const;
  int FingerFor(SDL_FingerID finger, bool allocate);
  void Pace();
  void WatchWindowSystem();
  // Whether Open asks for SDL's software renderer rather than an accelerated one.
  bool ChoosesSoftware() const;
  // The scene's renderer, made on first use.
  SceneRenderer& Drawer();
  // Draws what the scene's renderer prepared, and presents it.
  void Present();

  // Frame times in steps of a tenth of a millisecond, the last step holding everything longer: a
  // count per step, so a run of any length records without allocating.
  struct Histogram {
    static constexpr int STEPS = 10'000;
    std::vector<std::uint32_t> counts = std::vector<std::uint32_t>(STEPS, 0);
    long total = 0;
    double worst = 0;
    void Add(double milliseconds);
    double Percentile(double fraction) const;
  };

  Config _config;
  bool _initialized = false;
  std::atomic<bool> _open{false};
  SDL_Window* _window = nullptr;
  SDL_Renderer* _renderer = nullptr;
  // The software renderer's pixels, made resident while the first frame is put together.
  Prefault _pixels;
  std::unique_ptr<SceneRenderer> _scene;
  bool _ahead = false;       // frames are worked out without the window
  bool _aheadExact = false;  // and for SDL's software renderer
  bool _software = false;
  bool _vsync = false;
  Vector2Int _screen{540, 960};
  Vector2Int _windowSize{540, 960};
  TextInputFollower _textInput;
  bool _mouseDown = false;
  // Touch fingers get ids 1 and up while they are down; id 0 is the mouse.
  std::array<SDL_FingerID, 10> _fingers{};
  std::array<bool, 10> _fingerUsed{};
  std::uint64_t _created = 0;
  std::uint64_t _frameStart = 0;
  std::uint64_t _lastPresent = 0;  // the end of the last frame's pacing
  std::uint64_t _frameEnd = 0;
  double _frameTime = 1.0 / 60.0;
  double _refreshInterval = 1.0 / 60.0;
  double _firstPresent = -1;
  long _presented = 0;
  long _frames = 0;
  bool _redraw = true;       // the window needs its picture again (shown, exposed, resized)
  void* _display = nullptr;  // the X display, when the window is on one
  Histogram _intervals;
  Histogram _work;
};

}  // namespace Engine
