#pragma once

#include <optional>
#include <string>

#include "engine/Backend.h"
#include "engine/backends/web/WebRenderer.h"

namespace Engine {

// The page: a canvas as large as the window at its device pixel ratio, so a phone gets every pixel
// it has; touches with their ids kept (the mouse is touch 0); the safe area from the page's
// env(safe-area-inset-*) values; a real text element over the focused field, so that the soft
// keyboard, input methods and paste reach it; Escape and the browser's back as the back button;
// frames driven by the browser's animation frames; the files of the data folders kept in
// IndexedDB, written back after every save and copied at once into localStorage, one tab at a
// time; addresses open in a new tab, and sharing goes through the Web Share API where the browser
// has it (the clipboard elsewhere).
class WebBackend : public Backend {
 public:
  WebBackend();
  ~WebBackend() override;
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;

  // Where the files kept in IndexedDB live; the data and config folders go under it.
  static constexpr const char* STORAGE_ROOT = "/tolvu";

  Vector2Int ScreenSize() const override { return _screen; }
  Rect SafeArea() const override { return _safeArea; }
  bool PollEvents() override;
  double NextFrameTime() override { return _frameTime; }
  void Render(const Scene& scene) override;
  void OpenURL(const std::string& url) override;
  void Share(const ShareRequest& request) override;
  // navigator.vibrate on a phone's browser (a coarse pointer); a desktop browser does not buzz.
  bool CanVibrate() const override;
  void Vibrate(int milliseconds) override;
  // Into the page's live region, which screen readers read out.
  void Announce(const std::string& text) override;

  const WebRenderer& renderer() const { return _renderer; }

  // True while the page is hidden or frozen: no frame is run then, and the game's time stands still;
  // the first frame after tells the game that the player was away.
  bool Suspended();

  // Frames in a row that drew nothing new.
  long quietFrames() const { return _quietFrames; }
  // Whether something a frame must see came since the last frame ran: input, a new size, pictures
  // or copies the page made, an answer from the network.
  static bool Woken();
  // Whether a web request is on its way.
  static bool Requesting();
  // Seconds since the last frame ran; Unwind takes skipped seconds off the next frame's time.
  double SinceLastFrame() const;
  void Unwind(double seconds) { _lastFrame += seconds * 1000.0; }

 private:
  void ReadScreen();
  // Puts the page's text element over the focused field, or takes it away.
  void FollowTextField();
  // The page's language is the game's.
  void FollowLanguage();

  WebRenderer _renderer;
  Vector2Int _screen{1, 1};
  Rect _safeArea{0, 0, 1, 1};
  double _lastFrame = 0;
  double _frameTime = 1.0 / 60.0;
  long _presented = 0;
  long _quietFrames = 0;
  std::optional<Rect> _field;
  bool _fieldKnown = false;
  std::string _language;
  bool _away = false;
};

}  // namespace Engine
