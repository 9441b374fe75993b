/*
 * Turns the catalogue's outside text into ZVGameData and picture bytes, and writes the cache file
 * back. Both list readers go through Parse, then ReadGames, then ReadGame, so the raw list and the
 * cache file pass the same checks and may write their numbers in either form. A bad element or
 * language costs just itself and leaves a line in skipped, while a text of the wrong overall shape
 * sets error and yields no games. Pictures take a path of their own, through two Base64 layers
 * with a size check before and after decoding.
 */
#include "zv/gamelist/GameListFormat.h"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/services/Base64.h"

namespace ZV::GameList::GameListFormat {

namespace {

using nlohmann::json;

// How much of a rejected name a reason repeats, with anything unprintable shown as "?".
std::string Shown(std::string_view text) {
  constexpr std::size_t MAX_SHOWN = 80;
  std::string shown;
  for (const char c : text.substr(0, MAX_SHOWN)) shown += (c >= ' ' && c <= '~') ? c : '?';
  if (text.size() > MAX_SHOWN) shown += "...";
  return shown;
}

// True just when the whole text is one number that fits an int. from_chars takes a leading minus
// but no plus sign or space, and it stops at the first character it cannot use, so "12a" fails on
// stop != end. An overflow comes back as an error.
bool ReadDecimal(std::string_view text, int& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc{} && stop == end && !text.empty();
}

// A number either plain or as {"$numberInt": "3"}; an int either way.
bool ReadInt(const json& object, const char* key, int& value) {
  const auto found = object.find(key);
  if (found == object.end()) return false;
  const json& item = *found;
  if (item.is_object()) {
    const auto inner = item.find("$numberInt");
    // The object must hold $numberInt and nothing else, so a wrapper with a second key is refused
    // even if its number is good.
    return item.size() == 1 && inner != item.end() && inner->is_string() &&
           ReadDecimal(inner->get_ref<const std::string&>(), value);
  }
  if (item.is_number_integer()) {
    // The parser stores a number without a minus sign as unsigned and a negative one as signed.
    // Each kind is range-checked in its own 64-bit type before the cast, so 3000000000 is refused
    // instead of wrapping to a negative int.
    if (item.is_number_unsigned()) {
      const auto number = item.get<std::uint64_t>();
      if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
      value = static_cast<int>(number);
      return true;
    }
    const auto number = item.get<std::int64_t>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return false;
    value = static_cast<int>(number);
    return true;
  }
  // Reached by texts, booleans, null and fractions. 3.0 ends here too, because the parser keeps it
  // as a floating point number.
  return false;
}

bool ReadString(const json& object, const char* key, std::string& value) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return false;
  value = found->get<std::string>();
  return true;
}

// One game; false with the reason when it cannot be used at all. A language that cannot be used is
// left out of the game, with its own reason.
bool ReadGame(const json& element, ZVGameData& game, std::vector<std::string>& skipped) {
  if (!element.is_object()) {
    skipped.push_back("Skipping a game of the list: it is not a JSON object");
    return false;
  }
  if (!ReadString(element, "_id", game._id)) {
    skipped.push_back("Skipping a game of the list: it has no text _id");
    return false;
  }
  // The id is checked before the other fields because the later messages repeat it unshortened,
  // which is fine only for a plain name.
  if (!IsPlainName(game._id)) {
    skipped.push_back("Skipping a game of the list: its id \"" + Shown(game._id) +
                      "\" is not a plain name (letters, digits, _ and -, at most 64)");
    return false;
  }
  const std::string which = "Skipping the game " + game._id + ": ";
  if (!ReadInt(element, "version", game.version) || !ReadInt(element, "rowid", game.rowid)) {
    skipped.push_back(which + "its version or rowid is not a whole number");
    return false;
  }
  if (!ReadString(element, "ios", game.ios) || !ReadString(element, "android", game.android)) {
    skipped.push_back(which + "its ios or android link is not a text");
    return false;
  }
  const auto data = element.find("data");
  if (data == element.end() || !data->is_object()) {
    skipped.push_back(which + "its data is not a JSON object");
    return false;
  }
  // A bad language is passed over with continue, so a game whose languages all fail is still kept,
  // with no texts.
  for (const auto& [lang, texts] : data->items()) {
    const std::string language = "Skipping a language of the game " + game._id + ": ";
    if (!IsPlainName(lang)) {
      skipped.push_back(language + "the code \"" + Shown(lang) + "\" is not a plain name");
      continue;
    }
    std::string name, detail;
    if (!texts.is_object() || !ReadString(texts, "name", name) || !ReadString(texts, "detail", detail)) {
      skipped.push_back(language + lang + " has no text name and detail");
      continue;
    }
    game.addDetail(lang, Bounded(std::move(name), MAX_GAME_NAME_CHARACTERS),
                   Bounded(std::move(detail), MAX_GAME_DETAIL_CHARACTERS));
  }
  return true;
}

// Each element gets a fresh game, so whatever ReadGame had filled in before it failed is dropped
// and cannot leak into the next one. Order is kept, and repeated ids are not merged.
void ReadGames(const json& list, ReadList& result) {
  for (const json& element : list) {
    ZVGameData game;
    if (ReadGame(element, game, result.skipped)) result.games.push_back(std::move(game));
  }
}

// The last argument turns exceptions off: bad JSON gives a discarded value, which every caller
// tests through is_discarded or is_object before using it.
json Parse(std::string_view text) { return json::parse(text.begin(), text.end(), nullptr, false); }

}  // namespace

// Counts code points by their lead bytes and remembers where the last allowed one starts. With
// maxCharacters 50, keep is set at the 50th character; a 51st makes the text too long, so 49
// characters stay and the ellipsis is the 50th. A text of exactly 50 comes back whole. Spaces and
// line breaks before the cut are dropped, so the result can be shorter than the limit.
std::string Bounded(std::string text, std::size_t maxCharacters) {
  constexpr std::string_view ELLIPSIS = "\u2026";
  // UTF-8 continuation bytes have the form 10xxxxxx; every other byte starts a character. Cutting
  // only at a lead byte never splits a character.
  const auto isLead = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; };
  std::size_t characters = 0, keep = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (!isLead(text[at])) continue;
    // Where the text is cut if it turns out too long: room for the ellipsis.
    if (characters + 1 == maxCharacters) keep = at;
    if (++characters > maxCharacters) {
      text.resize(keep);
      while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
      return maxCharacters > 0 ? text + std::string(ELLIPSIS) : std::string();
    }
  }
  return text;
}

bool IsPlainName(std::string_view name) {
  if (name.empty() || name.size() > MAX_NAME_LENGTH) return false;
  for (const char c : name) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!plain) return false;
  }
  return true;
}

ReadList ReadRawList(std::string_view text) {
  ReadList result;
  const json parsed = Parse(text);
  if (parsed.is_discarded()) {
    result.error = "the answer is not valid JSON";
  } else if (!parsed.is_array()) {
    result.error = "the answer is not a JSON array";
  } else {
    // Set before the elements are read: an empty array, or one whose games were all skipped, still
    // counts as readable.
    result.readable = true;
    ReadGames(parsed, result);
  }
  return result;
}

ReadList ReadCacheFile(std::string_view text) {
  ReadList result;
  const json parsed = Parse(text);
  if (parsed.is_discarded()) {
    result.error = "it is not valid JSON";
    return result;
  }
  // Anything but an object is given the end iterator, and the test below asks is_object first, so
  // the list is looked at only when it was really found.
  const auto list = parsed.is_object() ? parsed.find("list") : parsed.end();
  if (!parsed.is_object() || !ReadInt(parsed, "lastcheck", result.lastcheck) || list == parsed.end() ||
      !list->is_array()) {
    result.error = "it is not an object with a whole number lastcheck and an array list";
    // ReadInt may already have stored a number before the list turned out to be missing, as with
    // {"lastcheck":5}. Clearing it keeps a failed read from handing out a time.
    result.lastcheck = 0;
    return result;
  }
  result.readable = true;
  ReadGames(*list, result);
  return result;
}

std::string WriteCacheFile(int lastcheck, std::span<const ZVGameData> games) {
  // Made an array explicitly, because a default JSON value is null: with no games and a lastcheck
  // of 0 the output is then exactly EMPTY_CACHE_FILE. The ordered type keeps keys as inserted,
  // where the plain one sorts them.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const ZVGameData& game : games) {
    // An explicit object for the same reason: a game without texts is written with {}, which
    // ReadGame accepts, and not with null, which it refuses.
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    for (const auto& [lang, texts] : game.info) data[lang] = {{"name", texts.name}, {"detail", texts.detail}};
    list.push_back({{"_id", game._id},
                    {"android", game.android},
                    {"ios", game.ios},
                    {"rowid", game.rowid},
                    {"version", game.version},
                    {"data", std::move(data)}});
  }
  nlohmann::ordered_json file = {{"lastcheck", lastcheck}, {"list", std::move(list)}};
  // The texts came from parsed JSON, so they are valid UTF-8; replacing keeps a writer that cannot throw.
  return file.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

ReadPicture ReadImageAnswer(std::string_view text, std::size_t maxBytes) {
  ReadPicture result;
  const json parsed = Parse(text);
  const auto binary = parsed.is_object() ? parsed.find("$binary") : parsed.end();
  if (!parsed.is_object() || binary == parsed.end() || !binary->is_object() || !binary->contains("base64") ||
      !binary->at("base64").is_string()) {
    result.error = "the answer is not a JSON object with $binary.base64";
    return result;
  }
  const auto& outer = binary->at("base64").get_ref<const std::string&>();
  // Each Base64 layer is four characters for three bytes: refuse before decoding what would be too big.
  if (outer.size() / 4 * 3 / 4 * 3 > maxBytes + 3) {
    result.error = "the picture is larger than " + std::to_string(maxBytes) + " bytes";
    return result;
  }
  const auto inner = Engine::Base64::Decode(outer);
  if (!inner) {
    result.error = "$binary.base64 is not Base64";
    return result;
  }
  // A view into inner, not a copy, so inner has to stay alive until the second decoding is done.
  const std::string_view innerText(reinterpret_cast<const char*>(inner->data()), inner->size());
  auto picture = Engine::Base64::Decode(innerText);
  if (!picture) {
    result.error = "$binary.base64 does not hold Base64 text";
    return result;
  }
  if (picture->size() > maxBytes) {
    result.error = "the picture is larger than " + std::to_string(maxBytes) + " bytes";
    return result;
  }
  result.bytes = std::move(*picture);
  return result;
}

}  // namespace ZV::GameList::GameListFormat
