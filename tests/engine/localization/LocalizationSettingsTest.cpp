/*
 * Checks which locale a start of the program selects and what is written to the settings. A stored
 * code that the game has comes first, then the system's language, then English. A start is
 * imitated by replacing the application over the same settings folder, so a choice that survives
 * has gone through the file. The last test leaves the selection aside and sets environment
 * variables to see which language is read from them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/services/SettingsStore.h"
#include "support/ScopedAppFolders.h"
#include "support/TempDir.h"

namespace {

using Engine::LocalizationSettings;

// Restores the locale variables of the environment after a test changed them.
class ScopedLocaleEnvironment {
 public:
  // Also clears the four variables, so a test begins with none of them set, whatever the machine
  // running it has.
  ScopedLocaleEnvironment() {
    for (const char* name : NAMES) {
      const char* value = std::getenv(name);
      // An unset variable is kept apart from one set to empty text, so each returns to its former
      // state. The value is copied because the pointer from getenv may not outlive a change of the
      // environment.
      _saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      ::unsetenv(name);
    }
  }
  ~ScopedLocaleEnvironment() {
    for (const auto& [name, value] : _saved) {
      if (value) {
        ::setenv(name, value->c_str(), 1);
      } else {
        ::unsetenv(name);
      }
    }
  }
  static constexpr const char* NAMES[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> _saved;
};

class LocaleSelection : public ::testing::Test {
 protected:
  // A start of the program: what is stored is read again from the file.
  std::string StartWithSystem(const std::string& systemLocale) {
    // The old application goes before the new one is built. Assigning alone would build the second
    // while the first still existed.
    app.reset();
    app = std::make_unique<Engine::Application>(backend, folders.config());
    LocalizationSettings::Options options;
    options.tableFolder = tables.path();
    options.systemLocale = systemLocale;
    LocalizationSettings::Initialize(std::move(options));
    return LocalizationSettings::SelectedLocale().code;
  }

  ::Test::ScopedAppFolders folders;
  ::Test::TempDir tables;
  Engine::HeadlessBackend backend;
  // Built with the fixture, so a test can use the main settings store before its first start.
  std::unique_ptr<Engine::Application> app = std::make_unique<Engine::Application>(backend, folders.config());
  Engine::LogCapture log;
};

TEST_F(LocaleSelection, TheSixLocalesComeInCodeOrderWithTheirNames) {
  std::vector<std::string> locales;
  for (const Engine::Locale& locale : LocalizationSettings::AvailableLocales())
    locales.push_back(locale.code + " " + locale.name);
  EXPECT_EQ(locales, (std::vector<std::string>{"az Azerbaijani", "en English", "fr French", "it Italian", "tr Turkish",
                                               "zh Chinese"}));
  EXPECT_EQ(LocalizationSettings::GetLocale("tr")->name, "Turkish");
  // An unknown code gives null, so a caller has to check the result before using it.
  EXPECT_EQ(LocalizationSettings::GetLocale("de"), nullptr);
}

TEST_F(LocaleSelection, TheFirstStartPicksTheSystemLanguageWhenTheGameHasIt) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"tr_TR.UTF-8", "tr"}, {"zh_CN.UTF-8", "zh"}, {"az_AZ", "az"}, {"it", "it"}, {"FR_fr@euro", "fr"},
      {"de_DE.UTF-8", "en"}, {"C", "en"},           {"POSIX", "en"}, {"", "en"},   {"C.UTF-8", "en"},
  };
  // Only the language part counts and its case does not: "FR_fr@euro" gives "fr". German, which
  // the game lacks, and "C" and "POSIX", which name no language, end at English.
  for (const auto& [system, expected] : cases) {
    EXPECT_EQ(StartWithSystem(system), expected) << system;
  }
  // All ten starts share one settings file. Had the first stored its "tr", the second would have
  // come up Turkish instead of Chinese.
  EXPECT_FALSE(Engine::SettingsStore::Main().HasKey(LocalizationSettings::SELECTED_LOCALE_KEY))
      << "only the player's choice is stored";
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(LocaleSelection, ThePlayersChoiceIsStoredAtOnceAndOutlivesARestart) {
  StartWithSystem("fr_FR.UTF-8");
  LocalizationSettings::SelectedLocale(*LocalizationSettings::GetLocale("zh"));
  EXPECT_EQ(LocalizationSettings::SelectedLocale().code, "zh");
  const std::filesystem::path file = Engine::SettingsStore::Main().path();
  // Flush comes before the check so that a second store, reading the same path afresh, finds the
  // choice on disk.
  ASSERT_TRUE(Engine::SettingsStore::Main().Flush());
  EXPECT_EQ(Engine::SettingsStore(file).GetString(LocalizationSettings::SELECTED_LOCALE_KEY), "zh");

  // The stored choice wins although the system still asks for French.
  EXPECT_EQ(StartWithSystem("fr_FR.UTF-8"), "zh");
}

TEST_F(LocaleSelection, AStoredCodeTheGameLacksIsIgnored) {
  Engine::SettingsStore::Main().SetString(LocalizationSettings::SELECTED_LOCALE_KEY, "de");
  Engine::SettingsStore::Main().Save();
  // The unusable code counts as no choice at all: the start goes on to the system's Italian and
  // not straight to English.
  EXPECT_EQ(StartWithSystem("it_IT"), "it");
}

TEST_F(LocaleSelection, SelectingALocaleTheGameLacksChangesNothing) {
  StartWithSystem("tr_TR");
  LocalizationSettings::SelectedLocale(Engine::Locale{"de", "German"});
  EXPECT_EQ(LocalizationSettings::SelectedLocale().code, "tr");
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"Localization: there is no locale de; the selection stays tr"});
  // The refused locale must not reach the settings either, or it would be read again at the next
  // start.
  EXPECT_FALSE(Engine::SettingsStore::Main().HasKey(LocalizationSettings::SELECTED_LOCALE_KEY));
}

TEST_F(LocaleSelection, TheSystemLanguageComesFromTheEnvironmentInGettextsOrder) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> variables;
    std::string language;
  };
  // LANGUAGE comes first, then LC_ALL, LC_MESSAGES and LANG. LANGUAGE is a list in order of
  // preference: in "de:zh_CN:fr" German is passed over and Chinese taken before French. When the
  // list has nothing the game offers, as in "de:pt", the next variable decides. "C" alone gives no
  // language.
  const std::vector<Case> cases = {
      {{}, ""},
      {{{"LANG", "tr_TR.UTF-8"}}, "tr"},
      {{{"LANG", "tr_TR.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, "fr"},
      {{{"LC_MESSAGES", "fr_FR.UTF-8"}, {"LC_ALL", "it_IT.UTF-8"}}, "it"},
      {{{"LC_ALL", "it_IT.UTF-8"}, {"LANGUAGE", "de:zh_CN:fr"}}, "zh"},
      {{{"LC_ALL", "it_IT.UTF-8"}, {"LANGUAGE", "de:pt"}}, "it"},
      {{{"LANG", "C"}}, ""},
  };
  for (const Case& c : cases) {
    // Made anew in each round, so variables set for one case are gone before the next.
    ScopedLocaleEnvironment environment;
    for (const auto& [name, value] : c.variables) ::setenv(name, value, 1);
    EXPECT_EQ(LocalizationSettings::SystemLanguage(), c.language) << (c.variables.empty() ? "" : c.variables[0].second);
  }
}

}  // namespace
