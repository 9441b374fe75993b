#pragma once

#include <optional>

#include "engine/ads/AdSimulation.h"

namespace Engine {
class Scene;
}
namespace ZV::Progress {
class GameProgress;
}
class ProgressManager;

// The progress store, which loads the progress file when it wakes, and the player progress model
// that reads it.
struct ProgressObjects {
  ZV::Progress::GameProgress* store = nullptr;
  ProgressManager* model = nullptr;
};
ProgressObjects BuildProgress(Engine::Scene& scene);

// Builds the game's one scene: camera, canvas, managers, the board and its templates. The simulated
// ad network behaves as `ads` says, else as its settings entry says.
void BuildMainScene(Engine::Scene& scene, const std::optional<Engine::AdSimulation>& ads = std::nullopt);

// The same for a headless run, whose game time runs far ahead of the wall clock: it also waits for
// the string tables that the loading thread reads, so the first frame shows every text and two runs
// draw the same frames whatever the machine's load.
void BuildHeadlessScene(Engine::Scene& scene, const std::optional<Engine::AdSimulation>& ads = std::nullopt);
