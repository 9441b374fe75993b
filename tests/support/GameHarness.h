#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/ads/AdSimulation.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "support/TempDir.h"

class NumberItem;

namespace Test {

// The game's real scene on the headless backend, with a few player actions on top.
class GameHarness {
 public:
  explicit GameHarness(std::uint64_t seed = 1, Engine::HeadlessBackend::Config config = {},
                       std::optional<Engine::AdSimulation> ads = std::nullopt);

  Engine::Application& app() { return *_app; }
  Engine::Scene& scene() { return _app->scene(); }
  // Its screen size and safe area may change between frames, as a window's or a turned phone's.
  Engine::HeadlessBackend& backend() { return _backend; }
  Engine::LogCapture& log() { return _log; }

  // Resource paths of the sounds started since the last call.
  std::vector<std::string> TakeSounds();
  const std::filesystem::path& folder() const { return _folder.path(); }

  void Frames(long count) { _app->RunFrames(count); }
  // Ends the game as closing it does; only the files in folder() remain.
  void Quit() { _app.reset(); }
  // Quits and starts the game again on the same folder, as a player reopening it.
  void Restart();
  void Seconds(double seconds) { _app->RunSeconds(seconds); }
  // Presses a finger on the cell's centre; the press is handled in the first of the two frames this
  // runs, the release in the second.
  void Tap(const NumberItem* cell);
  // The active object of this name, optionally prefixed by an ancestor's name ("PanelConfirm/UserTappedOK");
  // null when none is active.
  Engine::GameObject* FindActive(std::string_view name) const;
  // Touches the centre of the named active object's rectangle through the real touch input, press and
  // release in two frames. Fails the test when no such object is active.
  void TapNamed(std::string_view name);
  // Chooses the chapter and starts a run as the chapter's tile does, then presses OK on the level panel.
  void StartChapter(int chapter);
  void PressOk();
  // Waits out the memorizing time, then taps the squares in ascending order, each `gapFrames`
  // frames after the last (the first after the squares turned white).
  void PlayLevel(int gapFrames = 30);
  // Waits out the memorizing time, taps the second square first and waits out the loss.
  void FailLevel();
  // Starts the chapter and plays all its levels, taps a quarter of a second apart.
  void PlayChapter(int chapter);
  // The cell that shows this number, or null.
  NumberItem* CellShowing(int number) const;

 private:
  void Start();

  std::uint64_t _seed = 1;
  TempDir _folder;
  Engine::LogCapture _log;
  Engine::HeadlessAudioDevice _audio;
  Engine::HeadlessBackend _backend;
  std::optional<Engine::AdSimulation> _ads;
  std::unique_ptr<Engine::Application> _app;
};

}  // namespace Test
