// Saves progress in a loop until it is killed, as the game does: through the progress file, its
// lock and its writer thread. Each save stores the next counter value, with a padding string whose
// length changes so that the file grows and shrinks. On standard output, unbuffered, it reports
// "s N" before it hands save N over and "w N" once save N is on disk (saves overtaken by a newer
// one are never written).
//   progress_crash_child FILE FIRST_VALUE

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "zv/gameprogress/ProgressFile.h"

namespace {

bool Report(const char* kind, long value) {
  const std::string line = std::string(kind) + " " + std::to_string(value) + "\n";
  return ::write(STDOUT_FILENO, line.data(), line.size()) == static_cast<ssize_t>(line.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  Engine::Log::SetConsoleEnabled(false);
  const long first = std::atol(argv[2]);
  ZV::Progress::ProgressFile progress(argv[1]);
  if (!progress.Open()) return 1;
  progress.Load();  // as a start does: what the killed one before left half written goes
  progress.onWritten = [first](std::uint64_t number, bool ok) {
    if (ok) Report("w", first + static_cast<long>(number) - 1);
  };
  ZV::Progress::ProgressRecord record;
  record.objectValues.Set("chapterBestLevels", std::make_shared<std::vector<std::int32_t>>(12, 0));
  // The parent times its kill from this line, so a slow start (a sanitizer build) does not make
  // every kill land before the first save.
  if (::write(STDOUT_FILENO, "ready\n", 6) != 6) return 1;
  for (long value = first;; ++value) {
    record.intValues.Set("counter", static_cast<std::int32_t>(value));
    record.stringValues.Set("padding", std::string(static_cast<std::size_t>(value % 7) * 1500, 'p'));
    if (!Report("s", value) || !progress.Save(record, true)) return 1;
    // Saves come a few to a write, as frames of play do; the newer of two waiting saves wins.
    ::usleep(100);
  }
}
