// The menu's frame cost, headless and drawn in software, and the allocations of a hazelnut flight.
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "CountedNew.h"
#include "engine/backends/sdl/SoftwareCanvas.h"
#include "engine/tween/Tween.h"
#include "game/progress/ProgressManager.h"
#include "game/screens/MenuController.h"
#include "game/screens/PanelEarnedNuts.h"

namespace {

struct MenuUp : BenchGame {
  explicit MenuUp(Engine::Vector2Int screen = {1080, 1920}) : BenchGame(screen) {
    MenuController::Instance()->ShowMenu();
    app->RunFrames(10);
  }
};

void BM_MenuFrameHeadless(benchmark::State& state) {
  MenuUp game;
  for (auto _ : state) game.app->RunFrame();
}
BENCHMARK(BM_MenuFrameHeadless)->Unit(benchmark::kMicrosecond);

void BM_MenuFrameSoftware540x960(benchmark::State& state) {
  MenuUp game({540, 960});
  Engine::SoftwareCanvas canvas(540, 960);
  canvas.Render(game.app->scene());
  for (auto _ : state) {
    game.app->RunFrame();
    canvas.Render(game.app->scene());
  }
}
BENCHMARK(BM_MenuFrameSoftware540x960)->Unit(benchmark::kMillisecond);

// A flight of 9 after a first one has made the images: what starting it allocates (the tweens of
// its first half), what the rest of it allocates (the tweens of the second half, the counter's
// tweens and the save of the new balance), and what a save alone allocates, for comparison.
void BM_FlightAllocations(benchmark::State& state) {
  MenuUp game;
  onGameThread = true;
  PanelEarnedNuts::Instance()->SendNuts(9);
  game.app->RunSeconds(4);
  long start = 0, rest = 0, save = 0, flights = 0, newImages = 0;
  for (auto _ : state) {
    const long images = static_cast<long>(PanelEarnedNuts::Instance()->nuts.size());
    const long before = allocations.load();
    PanelEarnedNuts::Instance()->SendNuts(9);
    const long started = allocations.load();
    game.app->RunSeconds(4);
    const long ended = allocations.load();
    ProgressManager::Instance()->Save();
    save += allocations.load() - ended;
    start += started - before;
    rest += ended - started;
    newImages += static_cast<long>(PanelEarnedNuts::Instance()->nuts.size()) - images;
    ++flights;
  }
  onGameThread = false;
  const auto perFlight = [&](long total) { return static_cast<double>(total) / static_cast<double>(flights); };
  state.counters["start_allocations"] = perFlight(start);
  state.counters["rest_allocations"] = perFlight(rest);
  state.counters["save_allocations"] = perFlight(save);
  state.counters["new_images"] = perFlight(newImages);
}
BENCHMARK(BM_FlightAllocations)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
