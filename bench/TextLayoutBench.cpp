// Laying out a long wrapped text: the time should grow with the text's length, not faster.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/backends/sdl/FontChain.h"
#include "engine/backends/sdl/TextLayout.h"

namespace {

// Builds a mixed English and Chinese text by repeating one fixed piece, then times a single reused
// TextLayout wrapping it at 30 KiB, 100 KiB and 1 MiB.
std::string TextOf(std::size_t bytes) {
  const std::string piece =
      "Remember where the numbers were, then tap the squares from the smallest up. "
      "记住数字的位置，然后按从小到大的顺序点击方块。";
  // Whole pieces are appended, so no UTF-8 character is cut and the result may overshoot the size
  // asked for.
  std::string text;
  while (text.size() < bytes) text += piece;
  return text;
}

void BM_WrapText(benchmark::State& state) {
  const std::string text = TextOf(static_cast<std::size_t>(state.range(0)));
  Engine::FontChain& fonts = Engine::FontChain::Shared();
  Engine::TextLayout layout;
  for (auto _ : state) {
    layout.Build(text, {36, false, 600, 1}, fonts);
    benchmark::DoNotOptimize(layout.lines().size());
  }
  // Linear cost shows as a similar byte rate at all three sizes.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

}  // namespace

BENCHMARK(BM_WrapText)->Arg(30 << 10)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
