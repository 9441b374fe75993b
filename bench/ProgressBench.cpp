// Load and save of a realistic progress record (the player progress of twelve chapters and the
// language), by our MS-NRBF reader and writer and by Mono's BinaryFormatter on the same bytes.
// The formatter runs inside the C# helper, which times its own loop of iterations after a warm-up;
// its figures are per operation, as ours are. "times_faster" compares the two on the same record.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "zv/gameprogress/ProgressStream.h"

namespace {

// The helper takes this count as the last argument of its command line. Our own loop has a
// separate count, and only per-operation figures are compared, so the two need not match.
constexpr int FORMATTER_ITERATIONS = 20000;

ZV::Progress::ProgressRecord GameRecord() {
  ZV::Progress::ProgressRecord record;
  record.intValues.Set("hazelnuts", 1375);
  record.intValues.Set("lastUnlockedChapter", 7);
  record.intValues.Set("lastSelectedChapter", 6);
  record.intValues.Set("rateRequestAskCount", 2);
  record.boolValues.Set("isTutorialShown", true);
  record.boolValues.Set("is_data_transfer_completed", true);
  record.boolValues.Set("rateRequestConfirmed", false);
  record.stringValues.Set("ZV.Multianguage.lang", "en");
  // Both lists are indexed by chapter from 0 and hold twelve entries. They agree with the values
  // above: chapter 7, the last one unlocked, is partly played with 4 levels, and the chapters
  // after it hold zeros.
  record.objectValues.Set("chapterBestLevels", std::make_shared<std::vector<std::int32_t>>(std::vector<std::int32_t>{
                                                   20, 20, 20, 20, 20, 20, 17, 4, 0, 0, 0, 0}));
  record.objectValues.Set("chapterBestScores",
                          std::make_shared<std::vector<float>>(std::vector<float>{
                              31.25f, 29.5f, 27.125f, 25.75f, 22.5f, 21.0f, 14.875f, 2.25f, 0.0f, 0.0f, 0.0f, 0.0f}));
  return record;
}

const std::vector<std::uint8_t>& GameBytes() {
  // The record is written once, at the first call. Later calls return the same vector, so our
  // reader and the helper's file work on identical bytes.
  static const std::vector<std::uint8_t> bytes = ZV::Progress::ProgressStream::Write(GameRecord());
  return bytes;
}

struct FormatterTimes {
  double loadNs = 0;
  double saveNs = 0;
};

// The helper's own timing of BinaryFormatter on the same bytes, run once for both benchmarks.
std::optional<FormatterTimes> RunFormatter(std::string& error) {
  // The statics keep the outcome for the whole process, whether times or a failure. The flag is
  // set before the attempt, so a failed run is not tried again by the second benchmark.
  static std::optional<FormatterTimes> times;
  static std::string failure;
  static bool ran = false;
  if (!ran) {
    ran = true;
    // The environment variable wins over the path compiled in. Set but empty, it still wins, and
    // the run ends in the failure message below.
    const char* helperOverride = std::getenv("TOLVU_PROGRESS_INTEROP_HELPER");
#ifdef TOLVU_PROGRESS_INTEROP_HELPER
    const std::string helper = helperOverride ? helperOverride : TOLVU_PROGRESS_INTEROP_HELPER;
    const std::string mono = TOLVU_MONO;
#else
    const std::string helper = helperOverride ? helperOverride : "";
    const std::string mono = "mono";
#endif
    if (helper.empty() || !std::filesystem::exists(helper)) {
      failure = "the BinaryFormatter helper was not built (needs mono and mcs); set TOLVU_PROGRESS_INTEROP_HELPER";
    } else {
      const auto file = std::filesystem::temp_directory_path() / "tolvu-progress-bench.dat";
      // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
      // and closed before the helper opens it.
      std::ofstream(file, std::ios::binary)
          .write(reinterpret_cast<const char*>(GameBytes().data()), static_cast<std::streamsize>(GameBytes().size()));
      const std::string command =
          "'" + mono + "' '" + helper + "' bench '" + file.string() + "' " + std::to_string(FORMATTER_ITERATIONS);
      std::string output;
      // A pipe that cannot be opened leaves the output empty, which fails the parse below and is
      // reported like any other bad output.
      if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char chunk[512];
        for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, got);
        ::pclose(pipe);
      }
      // pclose has waited for the helper to exit, so nothing reads the file any more.
      std::filesystem::remove(file);
      // With exceptions turned off, malformed text gives a discarded value, which is not an object
      // and so falls through to the failure message. The helper's exit status is not looked at.
      const auto json = nlohmann::json::parse(output, nullptr, false);
      if (json.is_object() && json.contains("loadNs") && json.contains("saveNs"))
        times = FormatterTimes{json.at("loadNs").get<double>(), json.at("saveNs").get<double>()};
      else
        failure = "the BinaryFormatter helper printed no timing: " + output;
    }
  }
  // The error stays empty when there are times; the caller decides by the optional, not by the
  // text.
  error = failure;
  return times;
}

// Our own time per operation, measured the same way the helper measures its own.
template <class Operation>
double OurNsPerOperation(Operation operation) {
  constexpr int ITERATIONS = 200000;
  // A thousand untimed calls warm up caches and one-time statics such as GameBytes. The result is
  // a mean: 0.1 s for the 200000 timed calls is 1e8 ns / 200000 = 500 ns.
  for (int i = 0; i < 1000; ++i) operation();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < ITERATIONS; ++i) operation();
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / ITERATIONS;
}

void ProgressLoad(benchmark::State& state) {
  for (auto _ : state) {
    auto read = ZV::Progress::ProgressStream::Read(GameBytes());
    benchmark::DoNotOptimize(read);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(GameBytes().size()));
}

void ProgressSave(benchmark::State& state) {
  const ZV::Progress::ProgressRecord record = GameRecord();
  // One vector serves every iteration, so constructing and destroying it is not part of the
  // measured save.
  std::vector<std::uint8_t> buffer;
  for (auto _ : state) {
    ZV::Progress::ProgressStream::Write(record, buffer);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(GameBytes().size()));
}

// Reports the formatter's own time per operation and how many times faster ours is.
template <class Operation>
void CompareWithFormatter(benchmark::State& state, double FormatterTimes::*formatterNs, Operation ours) {
  std::string error;
  const auto times = RunFormatter(error);
  for (auto _ : state) {
    // The error has to be reported from inside the loop, and the loop must be left right after it.
    if (!times) {
      state.SkipWithError(error.c_str());
      break;
    }
    // Manual time is given in seconds: a load of 25000 ns is set as 0.000025 s and shown as 25 us.
    // The real duration of this loop body does not count.
    state.SetIterationTime((*times).*formatterNs * 1e-9);
  }
  // Our side runs here, after the timed loop, so it cannot disturb the reported time. With 25000
  // ns for the formatter and 500 ns for ours the counter shows 50.
  if (times) state.counters["times_faster"] = (*times).*formatterNs / OurNsPerOperation(ours);
}

void BinaryFormatterLoad(benchmark::State& state) {
  CompareWithFormatter(state, &FormatterTimes::loadNs, [] {
    auto read = ZV::Progress::ProgressStream::Read(GameBytes());
    benchmark::DoNotOptimize(read);
  });
}

void BinaryFormatterSave(benchmark::State& state) {
  const ZV::Progress::ProgressRecord record = GameRecord();
  std::vector<std::uint8_t> buffer;
  CompareWithFormatter(state, &FormatterTimes::saveNs, [&] {
    ZV::Progress::ProgressStream::Write(record, buffer);
    benchmark::DoNotOptimize(buffer.data());
  });
}

}  // namespace

BENCHMARK(ProgressLoad);
BENCHMARK(ProgressSave);
// The helper's figure is already a mean, so more iterations would only repeat it. Without
// UseManualTime the value set by SetIterationTime would be ignored.
BENCHMARK(BinaryFormatterLoad)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BinaryFormatterSave)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
