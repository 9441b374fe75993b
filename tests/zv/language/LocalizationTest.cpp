/*
 * Checks the text registry together with the progress store that keeps the chosen language and the
 * event bus that announces a change. Each test starts with a new application over its own folders,
 * and Restart replaces the application while the folders stay, which tells apart what was saved
 * and what was only in memory. Results are read from the stored setting, the listener's count and
 * the captured log. Most tests run no frame, so the registry's start is left to the last test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "support/ScopedAppFolders.h"
#include "zv/events/EventManager.h"
#include "zv/gameprogress/GameProgress.h"
#include "zv/language/GAME_EVENT.h"
#include "zv/language/LANG.h"
#include "zv/language/Localization.h"

namespace {

using Engine::LogLevel;
using Engine::LogLine;
using ZV::Multilanguage::GAME_EVENT;
using ZV::Multilanguage::LANG;
using ZV::Multilanguage::Localization;
using ZV::Progress::GameProgress;

// Counts LANGUAGE_CHANGED.
class LanguageListener : public Engine::Component {
 public:
  int changes = 0;
  void Changed() { ++changes; }

 protected:
  void Awake() override {
    // The listener registers as soon as it is added, so the bus must already be in the scene;
    // Restart creates it first.
    ZV::Events::EventManager::StartListening(GAME_EVENT::LANGUAGE_CHANGED, {this, &LanguageListener::Changed});
  }
};

// A scene with the event bus, the progress store and the registry, which starts at the first
// frame; Restart is a new launch of the program.
class TextRegistry : public ::testing::Test {
 protected:
  TextRegistry() { Restart(); }

  void Restart() {
    // The old application has to be gone before the new one is built. Assigning alone would build
    // the new one first and have both alive at once.
    app.reset();
    app = std::make_unique<Engine::Application>(backend, folders.config());
    app->scene().CreateGameObject("EventManager")->AddComponent<ZV::Events::EventManager>();
    Localization::Instance();
    listener = app->scene().CreateGameObject("Listener")->AddComponent<LanguageListener>();
    GameProgress::Instance();
    // Lines logged while launching are dropped, so a test can compare the whole log with what it
    // caused itself.
    log.Clear();
  }

  std::optional<std::string> Stored() const {
    const auto& strings = GameProgress::Instance()->data.stringValues;
    const std::string* value = strings.Find(Localization::LANGUAGE_KEY);
    // No value means the key was never stored, which differs from a stored \"NONE\".
    return value ? std::optional<std::string>(*value) : std::nullopt;
  }

  ::Test::ScopedAppFolders folders;
  // The application refers to the backend and the folders, so both are declared before it and
  // destroyed after it.
  Engine::HeadlessBackend backend;
  std::unique_ptr<Engine::Application> app;
  LanguageListener* listener = nullptr;
  Engine::LogCapture log;
};

TEST_F(TextRegistry, AFirstRunReadsEnglishAndStoresIt) {
  EXPECT_EQ(Stored(), std::nullopt);
  // Reading is what stores the default: the setting is absent before this call and \"en\" after
  // it, without an event.
  EXPECT_EQ(Localization::textLanguage(), "en");
  EXPECT_EQ(Stored(), "en");
  EXPECT_TRUE(Localization::isLanguageSet());
  EXPECT_EQ(listener->changes, 0);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(TextRegistry, AResetLanguageStaysUnsetAcrossARestart) {
  Localization::textLanguage();
  // The reset must reach the file by itself, as no save is called before the restart. A language
  // set through textLanguage does not, as the next test shows.
  Localization::ResetLanguage();
  EXPECT_FALSE(Localization::isLanguageSet());
  Restart();
  EXPECT_FALSE(Localization::isLanguageSet());
  EXPECT_EQ(Localization::textLanguage(), "NONE");
  EXPECT_EQ(Stored(), "NONE");
}

TEST_F(TextRegistry, OnlyARegisteredLanguageIsTakenAndAnnounced) {
  // The refused language changes nothing: the reading below still gives the default, and the
  // listener hears nothing.
  Localization::textLanguage("de");
  EXPECT_EQ(log.lines(), (std::vector<LogLine>{{LogLevel::Error, "Language [de] is not registered"}}));
  EXPECT_EQ(Localization::textLanguage(), "en");
  EXPECT_EQ(listener->changes, 0);

  Localization::AddLanguage(LANG::TR);
  Localization::textLanguage(LANG::TR);
  EXPECT_EQ(Localization::textLanguage(), "tr");
  EXPECT_EQ(Stored(), "tr");
  EXPECT_EQ(listener->changes, 1);

  Restart();
  EXPECT_EQ(Localization::textLanguage(), "en") << "the setting reaches the file only with the next save";
}

TEST_F(TextRegistry, ALanguageIsRegisteredOnce) {
  Localization::AddLanguage(LANG::EN);
  EXPECT_EQ(log.lines(), (std::vector<LogLine>{{LogLevel::Info, "Language [en] is already registered"}}));
  EXPECT_EQ(Localization::registeredLanguages(), std::vector<std::string>{"en"});
  // The constant CN stands for the code \"zh\", so a lookup by \"cn\" would be the wrong one.
  Localization::AddLanguage(LANG::CN);
  EXPECT_TRUE(Localization::isLanguageRegistered("zh"));
  // The addresses are compared because both names must give the one list; the last test replaces
  // the languages through langList.
  EXPECT_EQ(&Localization::registeredLanguages(), &Localization::langList());
}

TEST_F(TextRegistry, TheFirstTextOfAKeyAndLanguageStaysAndLaterOnesAreReported) {
  Localization::AddText("HELLO", "en", "Hello");
  Localization::AddText("HELLO", "en", "Hello");
  // Same key and language with another text is an error, while an exact repeat is only
  // information. In both cases the first text stays.
  Localization::AddText("HELLO", "en", "Hi");
  Localization::AddText("HELLO", "de", "Hallo");
  EXPECT_EQ(
      log.lines(),
      (std::vector<LogLine>{
          {LogLevel::Info, "Localization Error: DUPLICATE ENTRY FOR [ key:HELLO, lang: en, text: Hello ]"},
          {LogLevel::Error,
           "Localization Error: DIFFERENT ENTRY FOR [ key:HELLO, lang: en, text previous: Hello, text next: Hi ]"},
          {LogLevel::Info,
           "Language [de] is not registered. You wont be able to display text [Hallo] for key [HELLO] in [de]"},
      }));
  log.Clear();
  EXPECT_EQ((*Localization::Instance())["HELLO"], "Hello");
  EXPECT_EQ(Localization::textList().at(0).second.at("de"), "Hallo") << "a text for an unregistered language is kept";
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(TextRegistry, CheckContentReportsMissingPairsOfRegisteredLanguagesOnlyInRegistrationOrder) {
  Localization::AddLanguage(LANG::NONE);
  Localization::AddLanguage(LANG::TR);
  Localization::AddText("TITLE", "en", "Title");
  Localization::AddText("TITLE", "de", "Titel");
  Localization::AddText("BODY", "tr", "Metin");
  Localization::AddText("ALL", "en", "All");
  Localization::AddText("ALL", "tr", "Hepsi");
  log.Clear();
  // TITLE lacks tr and BODY lacks en, ALL is complete. TITLE comes first though its missing
  // language was registered last, so keys are the outer loop. NONE is registered but never
  // reported, and the de text of TITLE counts for nothing.
  Localization::CheckContent();
  EXPECT_EQ(log.lines(), (std::vector<LogLine>{{LogLevel::Info, "MISSING TEXT => TITLE - tr"},
                                               {LogLevel::Info, "MISSING TEXT => BODY - en"}}));
}

TEST_F(TextRegistry, TheIndexerFallsBackToEnglishThenToTheErrorText) {
  Localization::AddLanguage(LANG::TR);
  Localization::textLanguage(LANG::TR);
  Localization::AddText("OWN", "tr", "Kendi");
  Localization::AddText("ONLY_EN", "en", "English");
  Localization::AddText("ONLY_FR", "fr", "Français");
  log.Clear();
  const Localization& texts = *Localization::Instance();
  EXPECT_EQ(texts["OWN"], "Kendi");
  EXPECT_EQ(texts["NEVER"], "[ERROR]");
  EXPECT_EQ(texts["ONLY_EN"], "English");
  EXPECT_EQ(texts["ONLY_FR"], "[ERROR]");
  // Four lookups give three lines, as OWN is found in the current language. The line for NEVER
  // names no language because the key itself is unknown. ONLY_FR has a text, but in neither tr nor
  // en, so it ends at the error text.
  EXPECT_EQ(log.lines(),
            (std::vector<LogLine>{
                {LogLevel::Warning, "Language support for [NEVER] is not set"},
                {LogLevel::Warning, "[tr] Language support for [ONLY_EN] is not set. Using default ENGLISH content"},
                {LogLevel::Warning, "[tr] Language support for [ONLY_FR] is not set"},
            }));
}

TEST_F(TextRegistry, AtItsStartTheRegistryTakesItsOnlyLanguage) {
  struct Case {
    std::vector<std::string> languages;
    int changes;
    std::vector<std::string> lines;
  };
  // One language is taken and announced, two leave the stored choice alone, and none leaves it
  // alone and logs a line.
  const std::vector<Case> cases = {
      {{"en"}, 1, {}},
      {{"en", "tr"}, 0, {}},
      {{}, 0, {"No language is registered. Please register at least one"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.languages.size());
    Restart();
    // The list is replaced before the first frame, since that is when the registry looks at it.
    // This also removes the en that is registered by default.
    Localization::langList() = c.languages;
    // The stored value differs from the only language \"en\", so taking that language shows up as
    // a change.
    GameProgress::Instance()->SetValue<std::string>(Localization::LANGUAGE_KEY, "tr");
    app->RunFrame();
    EXPECT_EQ(listener->changes, c.changes);
    EXPECT_EQ(Stored(), c.changes ? "en" : "tr");
    EXPECT_EQ(log.Texts(), c.lines);
  }
}

}  // namespace
