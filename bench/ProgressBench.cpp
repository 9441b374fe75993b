// Load and save of progress records by our MS-NRBF reader and writer and by Mono's BinaryFormatter
// on the same bytes: the player progress of twelve chapters and the language, and a record of about
// 1 MB with thousands of entries in every map. The formatter runs inside the C# helper, which times
// its own loop of iterations after a warm-up; its figures are per operation, as ours are.
// "times_faster" compares the two on the same record.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "zv/gameprogress/ProgressStream.h"

namespace {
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

// A record of about 1 MB, as a game that keeps many keys would write: every map holds thousands of
// entries, and the arrays are small, so the cost is per entry.
ZV::Progress::ProgressRecord LargeRecord() {
  ZV::Progress::ProgressRecord record;
  constexpr int ENTRIES = 6000;
  for (int i = 0; i < ENTRIES; ++i) {
    const std::string key = "entry_" + std::to_string(i);
    record.intValues.Set(key, i);
    record.boolValues.Set(key, i % 2 == 0);
    record.floatValues.Set(key, static_cast<float>(i) * 0.5f);
    record.stringValues.Set(key, "value of " + key);
    if (i % 4 == 0)
      record.objectValues.Set(key,
                              std::make_shared<std::vector<std::int32_t>>(std::vector<std::int32_t>{i, i + 1, i + 2}));
  }
  return record;
}

const std::vector<std::uint8_t>& LargeBytes() {
  static const std::vector<std::uint8_t> bytes = ZV::Progress::ProgressStream::Write(LargeRecord());
  return bytes;
}

struct FormatterTimes {
  double loadNs = 0;
  double saveNs = 0;
};

// The helper's own timing of BinaryFormatter on the same bytes, run once per record for both
// benchmarks.
std::optional<FormatterTimes> RunFormatter(const std::vector<std::uint8_t>& bytes, int iterations, std::string& error) {
  struct Run {
    std::optional<FormatterTimes> times;
    std::string failure;
  };
  static std::map<const std::vector<std::uint8_t>*, Run> runs;
  if (const auto known = runs.find(&bytes); known != runs.end()) {
    error = known->second.failure;
    return known->second.times;
  }
  Run& run = runs[&bytes];
  const char* helperOverride = std::getenv("TOLVU_PROGRESS_INTEROP_HELPER");
#ifdef TOLVU_PROGRESS_INTEROP_HELPER
  const std::string helper = helperOverride ? helperOverride : TOLVU_PROGRESS_INTEROP_HELPER;
  const std::string mono = TOLVU_MONO;
#else
  const std::string helper = helperOverride ? helperOverride : "";
  const std::string mono = "mono";
#endif
  if (helper.empty() || !std::filesystem::exists(helper)) {
    run.failure = "the BinaryFormatter helper was not built (needs mono and mcs); set TOLVU_PROGRESS_INTEROP_HELPER";
  } else {
    const auto file = std::filesystem::temp_directory_path() / ("tolvu-progress-bench-" + std::to_string(::getpid()) +
                                                                "-" + std::to_string(runs.size()) + ".dat");
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const std::string command =
        "'" + mono + "' '" + helper + "' bench '" + file.string() + "' " + std::to_string(iterations);
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
      char chunk[512];
      for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, got);
      ::pclose(pipe);
    }
    std::filesystem::remove(file);
    const auto json = nlohmann::json::parse(output, nullptr, false);
    if (json.is_object() && json.contains("loadNs") && json.contains("saveNs"))
      run.times = FormatterTimes{json.at("loadNs").get<double>(), json.at("saveNs").get<double>()};
    else
      run.failure = "the BinaryFormatter helper printed no timing: " + output;
  }
  error = run.failure;
  return run.times;
}

// Our own time per operation, measured the same way the helper measures its own.
template <class Operation>
double OurNsPerOperation(Operation operation, int iterations) {
  for (int i = 0; i < iterations / 200 + 1; ++i) operation();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < iterations; ++i) operation();
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / iterations;
}

// The game's own record and a record of about 1 MB, with the iterations each side times.
// Run as a test, each comparison is made once, as briefly as it goes: its figure is not looked at.
int Iterations(int wanted) { return std::getenv("TOLVU_BENCH_ONCE") ? 1 : wanted; }

struct Subject {
  ZV::Progress::ProgressRecord (*record)();
  const std::vector<std::uint8_t>& (*bytes)();
  int formatterIterations;
  int ourIterations;
};
const Subject GAME{GameRecord, GameBytes, 20000, 200000};
const Subject LARGE{LargeRecord, LargeBytes, 20, 200};

void ProgressLoad(benchmark::State& state, const Subject& subject) {
  const auto& bytes = subject.bytes();
  for (auto _ : state) {
    auto read = ZV::Progress::ProgressStream::Read(bytes);
    benchmark::DoNotOptimize(read);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void ProgressSave(benchmark::State& state, const Subject& subject) {
  const ZV::Progress::ProgressRecord record = subject.record();
  std::vector<std::uint8_t> buffer;
  for (auto _ : state) {
    ZV::Progress::ProgressStream::Write(record, buffer);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(subject.bytes().size()));
}

// Reports the formatter's own time per operation and how many times faster ours is.
template <class Operation>
void CompareWithFormatter(benchmark::State& state, const Subject& subject, double FormatterTimes::*formatterNs,
                          Operation ours) {
  std::string error;
  const auto times = RunFormatter(subject.bytes(), Iterations(subject.formatterIterations), error);
  for (auto _ : state) {
    if (!times) {
      state.SkipWithError(error.c_str());
      break;
    }
    state.SetIterationTime((*times).*formatterNs * 1e-9);
  }
  if (times)
    state.counters["times_faster"] = (*times).*formatterNs / OurNsPerOperation(ours, Iterations(subject.ourIterations));
  state.counters["bytes"] = static_cast<double>(subject.bytes().size());
}

void BinaryFormatterLoad(benchmark::State& state, const Subject& subject) {
  const auto& bytes = subject.bytes();
  CompareWithFormatter(state, subject, &FormatterTimes::loadNs, [&] {
    auto read = ZV::Progress::ProgressStream::Read(bytes);
    benchmark::DoNotOptimize(read);
  });
}

void BinaryFormatterSave(benchmark::State& state, const Subject& subject) {
  const ZV::Progress::ProgressRecord record = subject.record();
  std::vector<std::uint8_t> buffer;
  CompareWithFormatter(state, subject, &FormatterTimes::saveNs, [&] {
    ZV::Progress::ProgressStream::Write(record, buffer);
    benchmark::DoNotOptimize(buffer.data());
  });
}

}  // namespace

BENCHMARK_CAPTURE(ProgressLoad, Game, GAME);
BENCHMARK_CAPTURE(ProgressSave, Game, GAME);
BENCHMARK_CAPTURE(ProgressLoad, Large, LARGE)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ProgressSave, Large, LARGE)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BinaryFormatterLoad, Game, GAME)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BinaryFormatterSave, Game, GAME)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BinaryFormatterLoad, Large, LARGE)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BinaryFormatterSave, Large, LARGE)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
