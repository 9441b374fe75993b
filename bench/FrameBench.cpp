// Frame and level costs of the real scene on the headless backend, and the allocations of a level.
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "CountedNew.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/NumberItem.h"

namespace {

struct Game : BenchGame {
  // One level of chapter 0 as a player plays it: OK, memorize, three taps 0.25 s apart.
  void PlayLevel() {
    GameController* game = GameController::Instance();
    if (game->currentLevel >= ProgressManager::LEVELS_IN_CHAPTER - 1) game->StartChapter(0);
    PressOk();
    NumberItem* order[9] = {};
    int count = 0;
    for (int n = 1; n <= 9; ++n)
      for (auto& column : game->numberGrid)
        for (NumberItem* cell : column)
          if (cell->number == n && cell->state == NumberItem::State::visibleNumber) order[count++] = cell;
    app->RunSeconds(2.0);
    for (int k = 0; k < count; ++k) {
      app->RunFrames(14);
      const Engine::Vector3 at = Engine::Camera::main()->WorldToScreenPoint(order[k]->transform()->position());
      Engine::Input::Push(0, Engine::TouchAction::Down, at.xy());
      Engine::Input::Push(0, Engine::TouchAction::Up, at.xy());
      app->RunFrame();
    }
    app->RunFrames(2);
    audio.ClearRecord();
  }
};

void BM_HeadlessFrameWithBoard(benchmark::State& state) {
  Game game;
  game.PlayLevel();
  for (auto _ : state) game.app->RunFrame();
}
BENCHMARK(BM_HeadlessFrameWithBoard);

void BM_WholeLevel(benchmark::State& state) {
  onGameThread = true;
  Game game;
  game.PlayLevel();  // the first level reserves what the board keeps
  long levelAllocations = 0;
  long levels = 0;
  for (auto _ : state) {
    const long before = allocations.load();
    game.PlayLevel();
    levelAllocations += allocations.load() - before;
    ++levels;
  }
  state.counters["allocations_per_level"] = static_cast<double>(levelAllocations) / static_cast<double>(levels);
  onGameThread = false;
}
BENCHMARK(BM_WholeLevel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
