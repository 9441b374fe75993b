// The help video decoded and presented whole in the software renderer, against its own length: a
// figure above 1 means faster than real time. The decoder's pool and its fullest queue show that the
// memory of playback does not grow.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/backends/sdl/SoftwareCanvas.h"
#include "engine/video/VideoPlayer.h"

namespace {

// Plays the clip from start to end in a new Application for each iteration, while one backend and
// one software canvas serve all of them. The renderer callback draws the scene and counts the
// call, and the frame loop runs until the end callback sets a flag or RunFrame returns false.
// Totals gathered over the runs become the counters.
const std::filesystem::path HELP_VIDEO = std::filesystem::path(TOLVU_DEFAULT_ASSET_DIR) / "ChimpTolvi.mp4";

void BM_HelpVideoInSoftware(benchmark::State& state) {
  Engine::Log::SetConsoleEnabled(false);
  const Engine::Vector2Int screen{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
  Engine::HeadlessBackend backend({screen, {}, 1.0 / 30});
  Engine::SoftwareCanvas canvas(screen.x, screen.y);
  long presented = 0;
  backend.renderer = [&](const Engine::Scene& scene) {
    canvas.Render(scene);
    ++presented;
  };
  double played = 0, wall = 0, pool = 0, peak = 0;
  long runs = 0;
  for (auto _ : state) {
    Engine::Application app(backend);
    bool ended = false;
    // The clock starts after the Application is built, so realtime_x leaves out that setup, though
    // the benchmark's own time includes it.
    const auto begun = std::chrono::steady_clock::now();
    Engine::VideoPlayer::Play(HELP_VIDEO, app.scene().CreateGameObject("Receiver"), [&ended] { ended = true; });
    while (!ended && app.RunFrame()) {
      if (const Engine::VideoDecoder* decoder = Engine::VideoPlayer::decoder()) {
        // The pool figure is overwritten and ends as the last size seen, while the peak keeps its
        // maximum over all runs.
        pool = static_cast<double>(decoder->poolSize());
        peak = std::max(peak, static_cast<double>(decoder->peakQueuedFrames()));
      }
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    played += Engine::Time::timeAsDouble();
    ++runs;
    if (!ended) state.SkipWithError("the video did not play to its end");
  }
  state.counters["video_s"] = played / static_cast<double>(runs);
  // Engine time over wall time: 20 s played in 5 s gives 4.
  state.counters["realtime_x"] = played / wall;
  state.counters["frames"] = static_cast<double>(presented) / static_cast<double>(runs);
  state.counters["pool_frames"] = pool;
  state.counters["peak_queued"] = peak;
}
BENCHMARK(BM_HelpVideoInSoftware)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
