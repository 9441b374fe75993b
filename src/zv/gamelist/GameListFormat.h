#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zv/gamelist/ZVGameData.h"

namespace ZV::GameList {

// The catalogue's three outside formats: the raw list the service sends, the cache file, and the
// picture answer. Reading checks every type and leaves out what it cannot use, saying why; it logs
// nothing itself.
namespace GameListFormat {

// Ids and language codes become file names and query values: only these are used.
constexpr std::size_t MAX_NAME_LENGTH = 64;
// Letters, digits, "_" and "-", 1 to MAX_NAME_LENGTH of them.
bool IsPlainName(std::string_view name);

// A game's texts are cut to what no store page exceeds (a store's name field takes 30 characters
// or, in older listings, 50; its description 4000), ending in an ellipsis, so that a hostile list
// cannot hand the layout a megabyte to draw.
constexpr std::size_t MAX_GAME_NAME_CHARACTERS = 50;
constexpr std::size_t MAX_GAME_DETAIL_CHARACTERS = 4000;
// The text, or its first characters (code points) and "…", at most maxCharacters in all.
std::string Bounded(std::string text, std::size_t maxCharacters);

struct ReadList {
  bool readable = false;  // JSON of the expected shape; else `error` says why and nothing was read
  std::string error;
  int lastcheck = 0;                 // of a cache file
  std::vector<ZVGameData> games;     // in the order of the text
  std::vector<std::string> skipped;  // why an element, or one language of it, was left out
};

// A JSON array of games whose numbers are objects {"$numberInt": "3"}.
ReadList ReadRawList(std::string_view text);
// {"lastcheck": N, "list": [games with plain numbers]}.
ReadList ReadCacheFile(std::string_view text);
// The cache file, compact, keys in their fixed order.
std::string WriteCacheFile(int lastcheck, std::span<const ZVGameData> games);
constexpr const char* EMPTY_CACHE_FILE = R"({"lastcheck":0,"list":[]})";

struct ReadPicture {
  std::vector<std::uint8_t> bytes;  // the picture file
  std::string error;                // empty when read
};
// {"$binary": {"base64": text}}, where the text is Base64 of ASCII Base64 of the picture file. A
// picture file larger than maxBytes is refused.
ReadPicture ReadImageAnswer(std::string_view text, std::size_t maxBytes);

}  // namespace GameListFormat

}  // namespace ZV::GameList
