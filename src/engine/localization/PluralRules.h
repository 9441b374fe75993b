#pragma once

#include <span>
#include <string>
#include <string_view>

namespace Engine {

// The plural categories of the Unicode CLDR; a language uses some of them.
enum class PluralCategory { Zero, One, Two, Few, Many, Other };

// Which form of a counted text a whole number takes in the game's languages, by the CLDR's
// cardinal rules: English and Italian say "one" for 1; French for 0 and 1; Italian and French "many"
// for whole millions; Turkish and Azerbaijani have "one" but keep the noun after a number singular,
// so both forms read alike; Chinese has one form. A language the rules do not know takes English's.
class PluralRules {
 public:
  static PluralCategory Select(std::string_view language, long long count);
  // The categories the language uses, "other" last.
  static std::span<const PluralCategory> Categories(std::string_view language);
  // "zero", "one", "two", "few", "many", "other".
  static std::string_view Name(PluralCategory category);
  // The string table's key of a counted text's form: "KEY#one"; "other" is the key itself.
  static std::string VariantKey(std::string_view key, PluralCategory category);
};

}  // namespace Engine
