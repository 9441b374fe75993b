/*
 * Picks the grammatical form of a counted text: Select maps a language code and a number to a
 * category, and VariantKey turns that category into a string table key. Categories tells which
 * forms a language can need, so its lists must cover whatever Select can return for the same code.
 */
#include "engine/localization/PluralRules.h"

namespace Engine {

namespace {

constexpr PluralCategory ONE_OTHER[] = {PluralCategory::One, PluralCategory::Other};
constexpr PluralCategory ONE_MANY_OTHER[] = {PluralCategory::One, PluralCategory::Many, PluralCategory::Other};
constexpr PluralCategory OTHER[] = {PluralCategory::Other};

// Zero is divisible too but is excluded: 2000000 counts, while 0 and 1500000 (remainder 500000) do
// not.
bool WholeMillions(long long n) { return n != 0 && n % 1000000 == 0; }

}  // namespace

PluralCategory PluralRules::Select(std::string_view language, long long count) {
  // The rules are written for the number's absolute value.
  const long long n = count < 0 ? -count : count;
  if (language == "zh") return PluralCategory::Other;
  if (language == "fr") {
    if (n == 0 || n == 1) return PluralCategory::One;
    return WholeMillions(n) ? PluralCategory::Many : PluralCategory::Other;
  }
  if (language == "it") {
    if (n == 1) return PluralCategory::One;
    return WholeMillions(n) ? PluralCategory::Many : PluralCategory::Other;
  }
  // Codes are compared whole, so "fr-CA" would land here and take the English rule.
  return n == 1 ? PluralCategory::One : PluralCategory::Other;
}

std::span<const PluralCategory> PluralRules::Categories(std::string_view language) {
  if (language == "zh") return OTHER;
  if (language == "fr" || language == "it") return ONE_MANY_OTHER;
  return ONE_OTHER;
}

std::string_view PluralRules::Name(PluralCategory category) {
  switch (category) {
    case PluralCategory::Zero: return "zero";
    case PluralCategory::One: return "one";
    case PluralCategory::Two: return "two";
    case PluralCategory::Few: return "few";
    case PluralCategory::Many: return "many";
    case PluralCategory::Other: return "other";
  }
  // Reached only by a value cast from outside the enumeration.
  return "other";
}

std::string PluralRules::VariantKey(std::string_view key, PluralCategory category) {
  std::string variant(key);
  if (category == PluralCategory::Other) return variant;
  variant += '#';
  variant += Name(category);
  return variant;
}

}  // namespace Engine
