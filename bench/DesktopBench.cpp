// Drawing costs of the desktop front end: a frame of the real scene drawn by SDL's software renderer
// at the default window size, the same with the game's frame around it, a string rendered anew and
// a copy of a picture made at a new size.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <memory>

#include "BenchGame.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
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

// A phone-sized screen: the board, and the level panel open over its full-window dim.
void BM_SoftwareFrame1080x1920(benchmark::State& state) {
  const bool panel = state.range(0) == 1;
  BenchGame game({1080, 1920});
  Engine::SoftwareCanvas canvas{1080, 1920};
  if (panel)
    PanelLevelStart::Instance()->Show();
  else
    BenchGame::PressOk();
  game.app->RunSeconds(panel ? 3.0 : 2.5);
  canvas.Render(game.app->scene());
  canvas.Render(game.app->scene());
  for (auto _ : state) canvas.Render(game.app->scene());
  state.SetLabel(panel ? "panel_over_dim" : "white_squares");
}
BENCHMARK(BM_SoftwareFrame1080x1920)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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

// A number picture (256x256) copied at a cell size not asked for before, as a board of a new shape
// needs: scaling, and the texture upload.
void BM_NumberCopyMade(benchmark::State& state) {
  Board board(0.5);
  const Engine::Sprite* number = Engine::Resources::Load<Engine::Sprite>("Numbers/7");
  if (!number) {
    state.SkipWithError("no number picture");
    return;
  }
  Engine::TextureCache& copies = board.canvas.renderer().textures();
  long serial = 0;
  for (auto _ : state) {
    // Sizes from 60 to 139 pixels, each with its own tint, so that every copy is a new one.
    const int side = 60 + static_cast<int>(serial % 80);
    const auto shade = static_cast<Uint8>(255 - serial / 80 % 256);
    ++serial;
    const SDL_Color tint{shade, shade, 255, 255};
    // A copy is made when it is asked for in two frames running: the first ask is not timed.
    state.PauseTiming();
    copies.GetExact(*number->texture, side, side, tint);
    copies.EndFrame();
    state.ResumeTiming();
    if (!copies.GetExact(*number->texture, side, side, tint).texture) state.SkipWithError("no copy made");
    state.PauseTiming();
    copies.EndFrame();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_NumberCopyMade)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
