// Saves progress in a loop until it is killed: each save stores the next counter value, with a
// padding string whose length changes so that the file grows and shrinks. After each save it
// reports the value on standard output, unbuffered.
//   progress_crash_child FILE FIRST_VALUE

#include "engine/Log.h"
#include "engine/services/nrbf/ProgressFile.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  Engine::Log::SetConsoleEnabled(false);
  const std::filesystem::path file = argv[1];
  std::vector<std::uint8_t> buffer;
  Engine::ProgressRecord record;
  record.objectValues.Set("chapterBestLevels", std::make_shared<std::vector<std::int32_t>>(12, 0));
  // The parent times its kill from this line, so a slow start (a sanitizer build) does not make
  // every kill land before the first save.
  if (::write(STDOUT_FILENO, "ready\n", 6) != 6) return 1;
  for (long value = std::atol(argv[2]);; ++value) {
    record.intValues.Set("counter", static_cast<std::int32_t>(value));
    record.stringValues.Set("padding", std::string(static_cast<std::size_t>(value % 7) * 1500, 'p'));
    if (!Engine::ProgressFile::Save(file, record, buffer)) return 1;
    const std::string line = std::to_string(value) + "\n";
    if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 1;
  }
}
