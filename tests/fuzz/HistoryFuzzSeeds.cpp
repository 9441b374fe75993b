// Writes the history reader's seed corpus into the folder given: histories of the shapes the game
// writes, from empty to folded days and runs with retries.
//   history_fuzz_seeds FOLDER

#include <filesystem>
#include <fstream>

#include "game/progress/PlayHistory.h"

namespace {

void Write(const std::filesystem::path& path, const PlayHistory& history) {
  std::ofstream(path, std::ios::binary) << history.Write();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);

  PlayHistory history;
  Write(folder / "empty.log", history);
  history.runs.push_back({1,
                          1'798'761'600,
                          0,
                          2,
                          1101,
                          true,
                          {{false, {1, 2, 3}, {300, 300, 300}, {367, 367, 367}},
                           {false, {1, 2, 4}, {500, 812, 90}, {250, 137, 484}},
                           {true, {}, {}, {}}}});
  Write(folder / "one-run.log", history);
  history.runs.push_back(
      {2, 1'798'848'000, 3, 1, 420, false, {{false, {2, 3, 5, 7, 8}, {800, 0, 1, 59999, 7}, {140, 500, 499, 0, 499}}}});
  history.Fold(1);
  Write(folder / "folded.log", history);
  return 0;
}
