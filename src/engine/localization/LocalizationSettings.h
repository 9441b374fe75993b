#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/localization/Locale.h"
#include "engine/localization/LocalizedStringDatabase.h"

namespace Engine {

// The localization facility: the game's locales, the one the player reads (kept in the settings
// store across restarts) and the string database, for the running Application. Main thread only,
// apart from the database's own loading thread. Everything is set up at first use in a run;
// Initialize is for choosing other options.
class LocalizationSettings {
 public:
  static constexpr const char* SELECTED_LOCALE_KEY = "Localization.selectedLocale";

  struct Options {
    // Where "<code>.json" live; empty: "strings" under the asset folder.
    std::filesystem::path tableFolder;
    // A POSIX locale name such as "tr_TR.UTF-8"; unset: the environment's.
    std::optional<std::string> systemLocale;
    // Runs on the loading thread before each table is read (tests hold a table back with it).
    std::function<void(const std::string& code)> beforeRead;
  };

  // Chooses the selected locale (the stored choice; on a first start the system's language when the
  // game has it, else English) and starts loading every table, forgetting earlier ones.
  static void Initialize(Options options);
  static bool isInitialized();

  // az, en, fr, it, tr, zh, in this order.
  static const std::vector<Locale>& AvailableLocales();
  // Null when the game has no such locale.
  static const Locale* GetLocale(std::string_view code);

  static const Locale& SelectedLocale();
  // Selects one of the available locales and stores the choice at once. Texts already shown keep
  // their language until they are looked up again.
  static void SelectedLocale(const Locale& locale);

  static LocalizedStringDatabase& StringDatabase();

  // The language code of the user's environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG in that order
  // of precedence), or empty.
  static std::string SystemLanguage();
  // "tr_TR.UTF-8" -> "tr", "zh-Hans" -> "zh", "C" or "POSIX" -> "".
  static std::string LanguageOf(std::string_view localeName);
};

}  // namespace Engine
