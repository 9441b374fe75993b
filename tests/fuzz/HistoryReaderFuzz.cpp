// Feeds arbitrary bytes to the history file's reader. Besides the sanitizers' checks, a history it
// accepts must come out of the writer and back in as the same text, folded or not.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "game/progress/PlayHistory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto read = PlayHistory::Read(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!read.history) {
    if (read.error.empty()) {
      std::fprintf(stderr, "a rejected history without a reason\n");
      std::abort();
    }
    return 0;
  }
  PlayHistory history = *read.history;
  for (int pass = 0; pass < 2; ++pass) {
    const std::string written = history.Write();
    const auto again = PlayHistory::Read(written);
    if (!again.history || again.history->Write() != written) {
      std::fprintf(stderr, "an accepted history does not read back (pass %d): %s\n", pass, again.error.c_str());
      std::abort();
    }
    history.Fold(history.runs.size() / 2);
  }
  return 0;
}
