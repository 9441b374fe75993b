// Writes the fuzzer's seed corpus into the folder given: progress records of the shapes the game
// writes, from empty to every kind of value.
//   progress_fuzz_seeds FOLDER

#include <filesystem>
#include <fstream>
#include <limits>

#include "zv/gameprogress/ProgressStream.h"

namespace {

// Binary mode keeps the bytes as they are; text mode would change newline bytes on Windows.
void Write(const std::filesystem::path& path, const ZV::Progress::ProgressRecord& record) {
  const auto bytes = ZV::Progress::ProgressStream::Write(record);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);

  // One record grows through the whole run, and each file is a snapshot of it, so the order of the
  // steps decides what a seed holds.
  ZV::Progress::ProgressRecord record;
  Write(folder / "empty.dat", record);

  record.intValues.Set("hazelnuts", 730);
  record.intValues.Set("lastUnlockedChapter", 5);
  record.boolValues.Set("is_data_transfer_completed", true);
  record.stringValues.Set("ZV.Multianguage.lang", "en");
  record.objectValues.Set("chapterBestLevels", std::make_shared<std::vector<std::int32_t>>(12, 19));
  record.objectValues.Set("chapterBestScores", std::make_shared<std::vector<float>>(12, 12.345f));
  Write(folder / "game.dat", record);

  // A NaN is unequal even to itself in a plain float comparison, which makes it a telling value
  // for round trips.
  record.floatValues.Set("nan", std::numeric_limits<float>::quiet_NaN());
  record.doubleValues.Set("third", 1.0 / 3.0);
  record.stringValues.Set("日本語", std::string(200, 'x'));
  // Both keys hold the same pointer, so the record refers twice to one array instead of to two
  // equal ones.
  const auto shared = std::make_shared<std::vector<std::int32_t>>(3, 1);
  record.objectValues.Set("shared a", shared);
  record.objectValues.Set("shared b", shared);
  // Present in game.dat, gone from every-kind.dat.
  record.intValues.Erase("lastUnlockedChapter");
  Write(folder / "every-kind.dat", record);
  return 0;
}
