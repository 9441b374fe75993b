// Drawing costs of the desktop front end: a frame of the real scene drawn by SDL's software renderer
// at the default window size, the same with the game's frame around it, and a string rendered anew.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <memory>

#include "BenchGame.h"
#include "engine/backends/sdl/SceneRenderer.h"
#include "engine/backends/sdl/SoftwareCanvas.h"

namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

// The real scene at the window's size, in a level whose numbers are shown, and a canvas for it.
struct Board : BenchGame {
  Engine::SoftwareCanvas canvas{WIDTH, HEIGHT};

  explicit Board(double secondsIntoLevel) : BenchGame({WIDTH, HEIGHT}) {
    PressOk();
    app->RunSeconds(secondsIntoLevel);
    // The first drawing makes the textures; what is measured is a frame like every later one.
    canvas.Render(app->scene());
  }
};

void BM_SoftwareFrame540x960(benchmark::State& state) {
  Board board(state.range(0) == 0 ? 0.5 : 2.5);
  for (auto _ : state) board.canvas.Render(board.app->scene());
  state.SetLabel(state.range(0) == 0 ? "numbers_shown" : "white_squares");
}
BENCHMARK(BM_SoftwareFrame540x960)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_GameFrameDrawnInSoftware540x960(benchmark::State& state) {
  Board board(0.5);
  board.backend.renderer = [&](const Engine::Scene& scene) { board.canvas.Render(scene); };
  for (auto _ : state) board.app->RunFrame();
}
BENCHMARK(BM_GameFrameDrawnInSoftware540x960)->Unit(benchmark::kMicrosecond);

// A string seen for the first time: layout, rendering of each run and the texture upload.
void BM_NewStringRendered(benchmark::State& state) {
  Board board(0.5);
  Engine::TextCache& texts = board.canvas.renderer().texts();
  long serial = 0;
  for (auto _ : state) {
    const std::string text = fmt::format("Score {} · 分数 {}", serial, serial);
    ++serial;
    benchmark::DoNotOptimize(texts.Get(text, {24, false, 400, Engine::TextCache::Align::Center, 1}).texture);
    if (serial % 64 == 0) {
      state.PauseTiming();
      for (int frame = 0; frame <= Engine::TextCache::KEEP_FRAMES + 30; ++frame) texts.EndFrame();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_NewStringRendered)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
