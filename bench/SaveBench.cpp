// The frame of the tap that completes a level: the level's score and best values are saved in it.
// Wall and CPU time of that one frame on the game thread, with the progress file in a folder on
// disk (TOLVU_BENCH_DATA_DIR, by default /var/tmp/tolvu-save-bench), where a flush to disk costs
// what it costs a player.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "BenchGame.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/NumberItem.h"

namespace {

std::filesystem::path DataFolder() {
  const char* chosen = std::getenv("TOLVU_BENCH_DATA_DIR");
  return chosen && *chosen ? std::filesystem::path(chosen) : std::filesystem::path("/var/tmp/tolvu-save-bench");
}

double ThreadCpuSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void Tap(const NumberItem* cell, bool release = true) {
  const Engine::Vector3 at = Engine::Camera::main()->WorldToScreenPoint(cell->transform()->position());
  Engine::Input::Push(0, Engine::TouchAction::Down, at.xy());
  if (release) Engine::Input::Push(0, Engine::TouchAction::Up, at.xy());
}

struct Game : BenchGame {
  Game() : BenchGame({1080, 1920}, DataFolder()) {}

  // Plays a level of chapter 0 up to its last square, then times the frame that takes the last tap.
  void TimeCompletingTap(double& wallSeconds, double& cpuSeconds) {
    GameController* game = GameController::Instance();
    if (game->currentLevel >= ProgressManager::LEVELS_IN_CHAPTER - 1) game->StartChapter(0);
    PressOk();
    std::vector<NumberItem*> order;
    for (int n = 1; n <= 9; ++n)
      for (auto& column : game->numberGrid)
        for (NumberItem* cell : column)
          if (cell->number == n && cell->state == NumberItem::State::visibleNumber) order.push_back(cell);
    app->RunSeconds(2.0);
    for (std::size_t k = 0; k + 1 < order.size(); ++k) {
      app->RunFrames(14);
      Tap(order[k]);
      app->RunFrames(2);
    }
    app->RunFrames(14);
    Tap(order.back(), false);
    const double cpuBefore = ThreadCpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    app->RunFrame();
    wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    cpuSeconds = ThreadCpuSeconds() - cpuBefore;
    Engine::Input::Push(0, Engine::TouchAction::Up, {0, 0});
    // The hazelnuts fly to the counter and are saved when they land, as a player sees them.
    app->RunSeconds(3.0);
    audio.ClearRecord();
  }
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

void BM_LevelCompletingTapFrame(benchmark::State& state) {
  std::filesystem::create_directories(DataFolder());
  Game game;
  double wall = 0, cpu = 0;
  game.TimeCompletingTap(wall, cpu);  // the first level reserves what later ones reuse
  std::vector<double> walls, cpus;
  for (auto _ : state) {
    game.TimeCompletingTap(wall, cpu);
    state.SetIterationTime(wall);
    walls.push_back(wall);
    cpus.push_back(cpu);
  }
  state.counters["wall_median_us"] = Median(walls) * 1e6;
  state.counters["wall_worst_us"] = walls.empty() ? 0 : *std::max_element(walls.begin(), walls.end()) * 1e6;
  state.counters["cpu_median_us"] = Median(cpus) * 1e6;
  state.counters["cpu_worst_us"] = cpus.empty() ? 0 : *std::max_element(cpus.begin(), cpus.end()) * 1e6;
}
BENCHMARK(BM_LevelCompletingTapFrame)->UseManualTime()->Iterations(60)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
