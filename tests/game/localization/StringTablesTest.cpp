/*
 * Checks the translated string tables, one JSON file per locale, against each other and against
 * the lookups listed in CALL_SITES. LoadTable reports trouble in the table's error field instead
 * of failing, so the first test can print it while the tests that compare tables stop at once on
 * AllLoaded. From there they look at keys, plural forms, placeholders and formatted output, with
 * the first locale in LOCALES as the reference. The last test needs the SDL backend, whose font
 * chain must offer a face for every code point.
 */
#include <fmt/args.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/localization/PluralRules.h"

#if TOLVU_HAS_SDL
#include "engine/backends/sdl/FontChain.h"
#endif

namespace {

// The first entry is the reference for the key and placeholder tests, which use tables.front(). A
// locale left out of this list is not tested.
const std::vector<std::string> LOCALES = {"az", "en", "fr", "it", "tr", "zh"};

using Argument = std::variant<int, float, std::string>;

// One lookup as a screen makes it. An argument's position is its placeholder index, so two
// arguments call for {0} and {1} in the text and an empty list for a text without placeholders.
struct CallSite {
  std::string key;
  std::vector<Argument> arguments;
};

// Every key the screens look up, with arguments of the kinds their callers pass. A key may appear
// more than once when its callers pass different kinds of value.
const std::vector<CallSite> CALL_SITES = {
    {"NUMBER_SHORT", {}},
    {"TIME", {}},
    {"POINTS", {}},
    {"TOTAL", {}},
    {"LEVEL_X", {17}},
    {"SCORE_X", {90210}},
    {"LEVEL_X_RESULTS", {4}},
    {"LEVELS_COMPLETED_X_OF_Y", {7, 20}},
    {"X_MS", {456}},
    {"X_MS", {2000.0f}},  // the level's memorizing time arrives as a float
    {"TITLE_WIN", {}},
    {"TITLE_LOST", {}},
    {"DESC_NO_ADS", {}},
    {"DESC_REQUIRED_NUTS", {150}},
    {"DESC_AD_REWARD_NUTS", {25, 30}},
    {"TITLE_CONTINUE", {}},
    {"DESC_RETRY", {}},
    {"BUTTON_INFO_RETRY_WITH_AD", {}},
    {"BUTTON_INFO_NO_ADS", {}},
    {"BUTTON_INFO_RETRY_COUNT", {3}},
    {"TITLE_UNLOCK_NEW_CHAPTER", {}},
    {"NEW_BEST", {}},
    {"GAME_COMPLETE_CHEER", {}},
    {"DESC_UNLOCK_NEW_CHAPTER", {1500}},
    {"WORD_LANG_KEY", {}},
    {"LANG_NAME", {}},
    {"ZVFB_LIKE_INFO", {}},
    {"ZVFB_LIKE_OK", {}},
    {"ZVFB_LIKE_NO", {}},
    {"ZVFB_RATE_INFO", {}},
    {"ZVFB_RATE_OK", {}},
    {"ZVFB_RATE_NO", {}},
    {"ZVFB_RATE_RESULT", {}},
    {"ZVFB_FEEDBACK_INFO", {}},
    {"ZVFB_FEEDBACK_HINT", {}},
    {"ZVFB_FEEDBACK_OK", {}},
    {"ZVFB_FEEDBACK_NO", {}},
    {"ZVFB_FEEDBACK_RESULT", {}},
    {"MENU_BEST", {}},
    {"MENU_UNLOCK", {}},
    {"MENU_LOCKED", {}},
    {"MENU_SOUND", {}},
    {"MENU_MUSIC", {}},
    {"MENU_HELP", {}},
    {"MENU_RATE", {}},
    {"MENU_MORE_GAMES", {}},
    {"BUTTON_OK", {}},
    {"BUTTON_CANCEL", {}},
    {"BUTTON_PLAY", {}},
    {"BUTTON_MENU", {}},
    {"STATS_TITLE", {}},
    {"STATS_CHAPTER_X", {12}},
    {"STATS_BEST_SCORE", {}},
    {"STATS_BEST_LEVEL", {}},
    {"STATS_RUNS_X", {42}},
    {"STATS_LAST_RUNS", {}},
    {"STATS_RUN_LINE", {std::string("2027-01-31"), 7, 5250}},
    {"STATS_RUN_COMPLETE", {std::string("2027-02-01"), 20, 15000}},
    {"STATS_TAPS_X", {36}},
    {"STATS_SCORE_PER_RUN", {}},
    {"STATS_MEAN_TAP_TIME", {}},
    {"STATS_TAP_TIMES", {}},
    {"STATS_AXIS_RUNS", {}},
    {"STATS_AXIS_LEVELS", {}},
    {"STATS_AXIS_SECONDS", {}},
    {"STATS_EMPTY", {}},
    {"STATS_CLOSE", {}},
    {"TITLE_PAUSED", {}},
    {"BUTTON_RESUME", {}},
};

using Texts = std::map<std::string, std::string>;

// One locale's file after loading. When error is set, texts may be empty or hold just the entries
// read before the failure, so look at error first.
struct Table {
  std::string locale;
  Texts texts;
  std::string error;  // empty when the file loaded as a flat object of strings
};

// Strict decoder: rejects stray continuation bytes, truncated sequences, overlong forms,
// surrogates and code points above U+10FFFF.
bool IsValidUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<uint8_t>(bytes[i]);
    size_t length = 1;
    uint32_t point = lead;
    // The lead byte gives the length and the mask for its payload bits. The three-byte branch
    // below has no upper bound, so F5 to FF land there too and are turned away by the check on
    // lead that follows.
    if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      point = lead & 0x07u;
    } else if (lead >= 0xE0) {
      length = 3;
      point = lead & 0x0Fu;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      point = lead & 0x1Fu;
    } else if (lead >= 0x80) {
      // Besides stray continuation bytes, 80 to BF, this catches C0 and C1, which could only start
      // overlong two-byte forms.
      return false;
    }
    // The length is checked before the loop reads bytes[i + k], so a sequence cut off by the end
    // of the text is refused without reading past it.
    if (lead > 0xF4 || i + length > bytes.size()) {
      return false;
    }
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<uint8_t>(bytes[i + k]);
      if ((next & 0xC0u) != 0x80u) {
        return false;
      }
      // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and ends as
      // 0x20AC.
      point = (point << 6) | (next & 0x3Fu);
    }
    // Three bytes must encode at least 0x800 and four at least 0x10000, so E0 80 80, which decodes
    // to 0, is refused. Two-byte forms need no test: their lead starts at C2, which already gives
    // 0x80 or more.
    const bool overlong = (length == 3 && point < 0x800) || (length == 4 && point < 0x10000);
    if (overlong || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) {
      return false;
    }
    i += length;
  }
  return true;
}

// Stops at the first problem and returns the table with that problem in error. The raw bytes are
// checked before parsing, so an encoding fault is reported as such and not as a JSON error.
Table LoadTable(const std::string& locale) {
  Table table{locale, {}, {}};
  const std::string path = std::string(TOLVU_SOURCE_DIR "/assets/strings/") + locale + ".json";
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    table.error = "cannot open " + path;
    return table;
  }
  std::stringstream content;
  content << file.rdbuf();
  const std::string bytes = content.str();
  // A byte order mark is itself valid UTF-8, so it needs a test of its own.
  if (!IsValidUtf8(bytes) || bytes.starts_with("\xEF\xBB\xBF")) {
    table.error = path + " is not UTF-8 without a byte order mark";
    return table;
  }
  // The last argument turns exceptions off: a syntax error comes back as a discarded value, which
  // the next check turns into an error text.
  const auto json = nlohmann::json::parse(bytes, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    table.error = path + " is not a JSON object";
    return table;
  }
  for (const auto& [key, value] : json.items()) {
    if (!value.is_string()) {
      table.error = path + ": the value of " + key + " is not a string";
      return table;
    }
    table.texts[key] = value.get<std::string>();
  }
  return table;
}

#if TOLVU_HAS_SDL
// The code points of valid UTF-8.
std::u32string CodePoints(std::string_view bytes) {
  std::u32string points;
  for (size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<uint8_t>(bytes[i]);
    // These ranges are looser than those in IsValidUtf8, which LoadTable has already applied to
    // the file the text comes from.
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The shift leaves the payload bits of the lead byte: 0xFF >> 3 is 0x1F for two bytes, 0xFF >>
    // 4 is 0x0F for three and 0xFF >> 5 is 0x07 for four.
    char32_t point = length == 1 ? lead : lead & (0xFFu >> (length + 1));
    for (size_t k = 1; k < length && i + k < bytes.size(); ++k) {
      point = (point << 6) | (static_cast<uint8_t>(bytes[i + k]) & 0x3Fu);
    }
    points.push_back(point);
    i += length;
  }
  return points;
}
#endif

// Keeps the order of LOCALES and includes tables that failed to load, so front() is the first
// locale's table in either case.
std::vector<Table> LoadAll() {
  std::vector<Table> tables;
  for (const auto& locale : LOCALES) {
    tables.push_back(LoadTable(locale));
  }
  return tables;
}

// Guards the comparing tests: without it, one unreadable file would show up as a long list of
// missing keys.
bool AllLoaded(const std::vector<Table>& tables) {
  for (const auto& table : tables) {
    if (!table.error.empty()) {
      return false;
    }
  }
  return true;
}

// The indices of every "{n}" in a text.
std::set<int> Placeholders(const std::string& text) {
  // A set sees neither order nor repeats: "{1} of {0}, {0}" gives 0 and 1. A translation may
  // therefore move an argument or use it twice.
  std::set<int> found;
  for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
    const size_t close = text.find('}', open);
    // Empty braces and a brace that is not closed are passed over, as is anything but digits
    // inside, such as {0:x}.
    if (close == std::string::npos || close == open + 1) {
      continue;
    }
    const std::string inside = text.substr(open + 1, close - open - 1);
    if (inside.find_first_not_of("0123456789") == std::string::npos) {
      found.insert(std::stoi(inside));
    }
  }
  return found;
}

// Count and types of the arguments are known only at run time, so they go into a store for
// vformat, which throws when the text names an index beyond them or a specifier the type does not
// take.
std::string FormatAt(const std::string& text, const std::vector<Argument>& arguments) {
  fmt::dynamic_format_arg_store<fmt::format_context> store;
  for (const auto& argument : arguments) {
    // The visitor pushes the value in its own type. The store keeps its own copy of a string, so
    // the visitor's local may go.
    std::visit([&store](auto value) { store.push_back(value); }, argument);
  }
  return fmt::vformat(text, store);
}

TEST(StringTables, EveryLocaleIsAFlatObjectOfStringsInUtf8) {
  for (const auto& table : LoadAll()) {
    // Comparing with an empty string, rather than asking whether error is empty, prints the
    // message with its path. EXPECT lets the loop go on, so one run names each bad file.
    EXPECT_EQ(table.error, "") << table.locale;
    EXPECT_FALSE(table.texts.empty()) << table.locale;
  }
}

// A key of a counted text's form ("KEY#one") and the key it is a form of.
std::string BaseKey(const std::string& key) { return key.substr(0, key.find('#')); }

TEST(StringTables, EveryLocaleHasTheSameKeysAndEveryLookedUpKey) {
  const auto tables = LoadAll();
  ASSERT_TRUE(AllLoaded(tables));
  std::set<std::string> reference;
  for (const auto& [key, text] : tables.front().texts) {
    // Only keys without a '#' count here. Languages need different plural forms, so those would
    // make the sets differ; the next test checks them.
    if (BaseKey(key) == key) {
      reference.insert(key);
    }
  }
  for (const auto& site : CALL_SITES) {
    EXPECT_TRUE(reference.contains(site.key)) << site.key << " is missing in " << tables.front().locale;
  }
  for (const auto& table : tables) {
    std::set<std::string> keys;
    for (const auto& [key, text] : table.texts) {
      if (BaseKey(key) == key) {
        keys.insert(key);
      }
    }
    // Whole sets are compared, so a surplus key fails as well as a missing one.
    EXPECT_EQ(keys, reference) << table.locale << " differs from " << tables.front().locale;
  }
}

TEST(StringTables, EachFormOfACountedTextIsOneItsLanguageHasBesideItsKey) {
  const auto tables = LoadAll();
  ASSERT_TRUE(AllLoaded(tables));
  for (const auto& table : tables) {
    std::set<std::string> forms;
    for (const auto category : Engine::PluralRules::Categories(table.locale)) {
      // The category Other gets no form key: a key that names it after the '#' fails below, and
      // the text under the plain key must be there instead.
      if (category != Engine::PluralCategory::Other) {
        forms.insert(std::string(Engine::PluralRules::Name(category)));
      }
    }
    for (const auto& [key, text] : table.texts) {
      if (BaseKey(key) == key) {
        continue;
      }
      EXPECT_TRUE(table.texts.contains(BaseKey(key))) << table.locale << " " << key << " is a form of no text";
      EXPECT_TRUE(forms.contains(key.substr(key.find('#') + 1))) << table.locale << " " << key;
      // A form must keep the placeholders of its base text, so a singular that spells out the
      // number in place of {0} fails.
      EXPECT_EQ(Placeholders(text), Placeholders(table.texts.at(BaseKey(key)))) << table.locale << " " << key;
    }
  }
}

TEST(StringTables, EveryTextIsNonEmptyPlainAndTrimmed) {
  const auto tables = LoadAll();
  ASSERT_TRUE(AllLoaded(tables));
  for (const auto& table : tables) {
    for (const auto& [key, text] : table.texts) {
      SCOPED_TRACE(table.locale + " " + key);
      // This has to be an ASSERT, because front() and back() are undefined on an empty string.
      ASSERT_FALSE(text.empty());
      EXPECT_NE(text.front(), ' ');
      EXPECT_NE(text.back(), ' ');
      for (const char c : text) {
        // Where char is signed, the bytes of a multibyte character are negative; without the cast
        // they would count as control characters.
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == '<' || c == '>')
            << "control character or markup in \"" << text << "\"";
      }
    }
  }
}

TEST(StringTables, PlaceholdersAreTheSameInEveryLocaleAndMatchTheArguments) {
  const auto tables = LoadAll();
  ASSERT_TRUE(AllLoaded(tables));
  const Texts& reference = tables.front().texts;
  for (const auto& table : tables) {
    for (const auto& [key, text] : table.texts) {
      // A plural form may exist in one language and not in the reference, so such keys are skipped
      // here; the test of the forms compares them with their base text.
      if (reference.contains(key)) {
        EXPECT_EQ(Placeholders(text), Placeholders(reference.at(key))) << table.locale << " " << key;
      }
    }
    for (const auto& site : CALL_SITES) {
      // Arguments are matched by position: two of them require exactly the indices 0 and 1. A text
      // that leaves an argument unused fails, as does one that asks for more.
      std::set<int> expected;
      for (int i = 0; i < static_cast<int>(site.arguments.size()); ++i) {
        expected.insert(i);
      }
      if (table.texts.contains(site.key)) {
        EXPECT_EQ(Placeholders(table.texts.at(site.key)), expected) << table.locale << " " << site.key;
      }
    }
  }
}

TEST(StringTables, EveryLookupFormatsWithTheArgumentsItsCallerPasses) {
  const auto tables = LoadAll();
  ASSERT_TRUE(AllLoaded(tables));
  for (const auto& table : tables) {
    for (const auto& site : CALL_SITES) {
      if (!table.texts.contains(site.key)) {
        continue;
      }
      SCOPED_TRACE(table.locale + " " + site.key);
      std::string formatted;
      ASSERT_NO_THROW(formatted = FormatAt(table.texts.at(site.key), site.arguments));
      for (const auto& argument : site.arguments) {
        // Each argument must appear as a plain {} prints it. A text that showed 90210 in another
        // notation, such as the hexadecimal 16062, would format without an exception and fail
        // here.
        const std::string shown = std::visit([](auto value) { return fmt::format("{}", value); }, argument);
        EXPECT_NE(formatted.find(shown), std::string::npos) << "\"" << formatted << "\" lacks " << shown;
      }
    }
  }
}

TEST(StringTables, EveryCharacterOfEveryTextHasAGlyphInTheDesktopFontChain) {
#if TOLVU_HAS_SDL
  const auto tables = LoadAll();
  ASSERT_TRUE(AllLoaded(tables));
  Engine::FontChain& fonts = Engine::FontChain::Shared();
  // Asserted before the loop, so a machine without the fonts reports the package to install rather
  // than one failure per character.
  ASSERT_TRUE(fonts.hasLatin()) << "no Latin face: install fonts-dejavu-core";
  ASSERT_TRUE(fonts.hasChinese()) << "no Chinese face: install fonts-wqy-microhei";
  for (const auto& table : tables) {
    for (const auto& [key, text] : table.texts) {
      for (const char32_t point : CodePoints(text)) {
        EXPECT_GE(fonts.FaceFor(point), 0)
            << table.locale << " " << key << ": no face draws U+" << std::hex << static_cast<uint32_t>(point);
      }
    }
  }
#else
  // Skipping, rather than leaving the test out of the build, keeps it in the report as a check
  // that did not run.
  GTEST_SKIP() << "built without the desktop backend, whose font chain draws the texts";
#endif
}

}  // namespace
