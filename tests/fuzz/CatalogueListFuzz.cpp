// Feeds arbitrary text to the catalogue's readers: the raw list, the cache file and the picture
// answer. Besides the sanitizers' checks, whatever a reader keeps must use only plain names, and a
// list that reads must come out of the cache writer and back in as the same games.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "zv/gamelist/GameListFormat.h"

namespace {

using namespace ZV::GameList;

void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

void Check(const GameListFormat::ReadList& read) {
  if (!read.readable) {
    if (read.error.empty() || !read.games.empty()) Fail("an unreadable list without a reason, or with games");
    return;
  }
  for (const ZVGameData& game : read.games) {
    if (!GameListFormat::IsPlainName(game._id)) Fail("a kept game whose id is not plain");
    for (const auto& [lang, detail] : game.info)
      if (!GameListFormat::IsPlainName(lang)) Fail("a kept language code that is not plain");
  }
  const auto again = GameListFormat::ReadCacheFile(GameListFormat::WriteCacheFile(read.lastcheck, read.games));
  if (!again.readable || again.games != read.games || !again.skipped.empty())
    Fail("the cache file of a list that reads does not read back as the same games");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Check(GameListFormat::ReadRawList(text));
  Check(GameListFormat::ReadCacheFile(text));
  constexpr std::size_t MAX_PICTURE = 4096;
  const auto picture = GameListFormat::ReadImageAnswer(text, MAX_PICTURE);
  if (!picture.error.empty() && !picture.bytes.empty()) Fail("a picture answer with both bytes and an error");
  if (picture.bytes.size() > MAX_PICTURE) Fail("a picture larger than its bound");
  return 0;
}
