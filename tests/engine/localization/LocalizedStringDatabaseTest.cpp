/*
 * Looks up texts by key in one JSON table per locale and checks the text, its formatting, its
 * plural form, its fallback and the warnings. The tables are read on a loading thread, but lookups
 * complete only when UpdateLocalization hands the tables over on the main thread. Tests therefore
 * wait for the thread, run an update or a frame, and then look at the results. To examine the time
 * before a table arrives, a test holds the thread in front of it with a shared future and lets go
 * later.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <future>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/internal/LocalizationInternal.h"
#include "engine/localization/LocalizationPump.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/localization/LocalizedStringDatabase.h"
#include "engine/localization/PluralRules.h"
#include "support/ScopedAppFolders.h"
#include "support/TempDir.h"

namespace {

using Engine::FallbackBehavior;
using Engine::LocalizationSettings;
using Engine::LogLevel;
using Engine::LogLine;
using Engine::StringLookupHandle;

// Tables of the six locales in a temporary folder; English has every key, the others some.
class StringLookups : public ::testing::Test {
 protected:
  // The gaps in the tables carry the tests: ONLY_EN is in English alone, Turkish has NUTS without
  // a "#one" form, and Chinese has no NUTS at all. BROKEN asks for {1} where its test gives a
  // single argument. A change to one text can alter what several tests expect.
  StringLookups() {
    Write("en", R"({"HELLO": "Hello", "LEVEL_X": "Level {0}", "RANGE": "{0} to {1}", "ONLY_EN": "English only",
                    "NUTS": "{0} nuts", "NUTS#one": "{0} nut"})");
    Write("fr", R"({"HELLO": "Bonjour", "LEVEL_X": "Niveau {0}", "RANGE": "de {0} à {1}",
                    "NUTS": "{0} noisettes", "NUTS#one": "{0} noisette", "NUTS#many": "{0} de noisettes"})");
    Write("tr", R"({"HELLO": "Merhaba", "LEVEL_X": "Seviye {0}", "BROKEN": "Seviye {1}", "NUTS": "{0} fındık"})");
    Write("zh", R"({"HELLO": "你好"})");
    Write("az", R"({"HELLO": "Salam"})");
    Write("it", R"({"HELLO": "Ciao"})");
  }
  // The Application, going after this, waits for the loading thread.
  ~StringLookups() override { Release(); }

  // Options that keep the loading thread waiting before the given table until Release.
  LocalizationSettings::Options HoldingBack(const std::string& held) {
    LocalizationSettings::Options options;
    // Called with the code of a table about to be read. Both captures are copies, so the callback
    // refers to neither the caller's string nor a member of the fixture. Once released, the future
    // no longer blocks.
    options.beforeRead = [held, released = released](const std::string& code) {
      if (code == held) released.wait();
    };
    return options;
  }
  // A promise throws when it is given a value twice. The flag lets a test release the thread
  // itself and the destructor call this again.
  void Release() {
    if (!_released) release.set_value();
    _released = true;
  }

  // The temporary stream closes at the end of the statement, so the file is complete before any
  // start reads it.
  void Write(const std::string& code, const std::string& content) {
    std::ofstream(tables / (code + ".json"), std::ios::binary) << content;
  }

  // Starts the facility in French (the system's language) and hands every table over.
  void StartLoaded(LocalizationSettings::Options options = {}) {
    Start(std::move(options));
    // The wait comes first, so that a single update finds all the tables read; without the update
    // lookups would stay open. Options from HoldingBack do not belong here unless Release was
    // called before, as this wait would not end.
    LocalizationSettings::StringDatabase().WaitForLoadingThread();
    Engine::internal::UpdateLocalization();
    // Drops what loading itself reported, such as a missing table, so a test sees only the lines
    // of its lookups.
    log.Clear();
  }
  // Returns without waiting for the tables. The system locale is filled in only when a test gave
  // none, which keeps the result independent of the machine's language.
  void Start(LocalizationSettings::Options options = {}) {
    options.tableFolder = tables.path();
    if (!options.systemLocale) options.systemLocale = "fr_FR.UTF-8";
    LocalizationSettings::Initialize(std::move(options));
  }

  // An empty locale is passed on as null, which means the selected one. A mistyped code has the
  // same effect, because GetLocale gives null for it.
  static StringLookupHandle Lookup(const std::string& key, const std::string& locale = "",
                                   Engine::FormatArguments arguments = {},
                                   FallbackBehavior fallback = FallbackBehavior::UseProjectSettings) {
    return LocalizationSettings::StringDatabase().GetLocalizedStringAsync(
        {key}, locale.empty() ? nullptr : LocalizationSettings::GetLocale(locale), fallback, std::move(arguments));
  }

  ::Test::ScopedAppFolders folders;
  ::Test::TempDir tables;
  Engine::HeadlessBackend backend;
  Engine::Application app{backend, folders.config()};
  Engine::GameObject* owner = app.scene().CreateGameObject("Owner");
  Engine::LogCapture log;
  std::promise<void> release;
  // Taken from the promise, so it is declared after it. The callback has its own share of the
  // state, which remains valid when these members go before the application.
  std::shared_future<void> released = release.get_future().share();

 private:
  bool _released = false;
};

TEST_F(StringLookups, WithTheTablesLoadedALookupIsDoneAtOnce) {
  StartLoaded();
  std::vector<std::string> delivered;
  StringLookupHandle hello = Lookup("HELLO");
  ASSERT_TRUE(hello.isDone());
  EXPECT_EQ(hello.Result(), "Bonjour");
  hello.Completed(owner, [&](const std::string& text) { delivered.push_back(text); });
  EXPECT_EQ(delivered, std::vector<std::string>{"Bonjour"}) << "a callback on a done lookup runs at once";
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(StringLookups, LookupsMadeWhileLoadingCompleteInCallOrderWhenTheTablesArrive) {
  // No update runs until after the release, so all three lookups are made while the tables are
  // still to come, however fast the thread is.
  Start(HoldingBack("en"));
  std::vector<std::string> delivered;
  const auto record = [&](const std::string& text) { delivered.push_back(text); };
  StringLookupHandle first = Lookup("HELLO");
  StringLookupHandle second = Lookup("LEVEL_X", "", {7});
  StringLookupHandle third = Lookup("HELLO", "en");
  first.Completed(owner, record);
  second.Completed(owner, record);
  third.Completed(owner, record);
  EXPECT_FALSE(first.isDone());
  // A lookup still waiting gives an empty text, not its key, so a caller can't take this for a
  // missing entry.
  EXPECT_EQ(first.Result(), "");

  Release();
  LocalizationSettings::StringDatabase().WaitForLoadingThread();
  EXPECT_TRUE(delivered.empty()) << "completions come on the main thread only";
  Engine::internal::UpdateLocalization();
  // The order is that of the calls even across locales: the English lookup was made last and is
  // delivered last.
  EXPECT_EQ(delivered, (std::vector<std::string>{"Bonjour", "Niveau 7", "Hello"}));
  EXPECT_TRUE(second.isDone());
  EXPECT_EQ(second.Result(), "Niveau 7");
  EXPECT_TRUE(LocalizationSettings::StringDatabase().isLoaded());
}

TEST_F(StringLookups, AnExplicitLocaleWinsOverTheSelectedOne) {
  StartLoaded();
  std::vector<std::string> names;
  for (const auto& locale : LocalizationSettings::AvailableLocales())
    names.push_back(Lookup("HELLO", locale.code).Result());
  EXPECT_EQ(names, (std::vector<std::string>{"Salam", "Hello", "Bonjour", "Ciao", "Merhaba", "你好"}));
  // Naming a locale for one lookup leaves the selection as it was.
  EXPECT_EQ(LocalizationSettings::SelectedLocale().code, "fr");
}

TEST_F(StringLookups, ArgumentsFillThePlaceholdersInOrderAndNoArgumentsLeaveTheTextAsWritten) {
  StartLoaded();
  EXPECT_EQ(Lookup("RANGE", "", {25, 30}).Result(), "de 25 à 30");
  // A float without a fraction is shown as "2000", not "2000.0"; 2.5 keeps its fraction.
  EXPECT_EQ(Lookup("LEVEL_X", "en", {2000.0f}).Result(), "Level 2000");
  EXPECT_EQ(Lookup("LEVEL_X", "en", {2.5}).Result(), "Level 2.5");
  EXPECT_EQ(Lookup("LEVEL_X", "en", {std::string("x")}).Result(), "Level x");
  // With no arguments the text is not formatted at all, so the open placeholder is neither filled
  // nor reported.
  EXPECT_EQ(Lookup("LEVEL_X").Result(), "Niveau {0}");
  EXPECT_TRUE(log.lines().empty());

  // A placeholder beyond the arguments: the text as written, reported once.
  EXPECT_EQ(Lookup("BROKEN", "tr", {1}).Result(), "Seviye {1}");
  // The repeat gives the same text but adds no line to the log, which would otherwise fill up when
  // a text is looked up again and again.
  EXPECT_EQ(Lookup("BROKEN", "tr", {1}).Result(), "Seviye {1}");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
  EXPECT_TRUE(log.lines()[0].text.starts_with("Localization: cannot format \"BROKEN\" for tr: "))
      << log.lines()[0].text;
}

TEST_F(StringLookups, AMissingEntryFallsBackToEnglishThenToTheKeyLoggedOncePerKeyAndLocale) {
  StartLoaded();
  EXPECT_EQ(Lookup("ONLY_EN").Result(), "English only");
  EXPECT_EQ(Lookup("ONLY_EN").Result(), "English only");
  EXPECT_EQ(Lookup("ONLY_EN", "tr").Result(), "English only");
  EXPECT_EQ(Lookup("NOWHERE").Result(), "NOWHERE");
  // The same key under another locale is a new pair and gets a line of its own; the repeat below
  // does not.
  EXPECT_EQ(Lookup("NOWHERE", "en").Result(), "NOWHERE");
  EXPECT_EQ(Lookup("NOWHERE", "en").Result(), "NOWHERE");
  // Fallback is refused for this one call, so English is not consulted although it has the key.
  EXPECT_EQ(Lookup("ONLY_EN", "zh", {}, FallbackBehavior::DontUseFallback).Result(), "ONLY_EN");
  // Seven lookups leave five lines, as two of them repeat a pair of key and locale already
  // reported.
  EXPECT_EQ(log.lines(), (std::vector<LogLine>{
                             {LogLevel::Warning, "Localization: no entry \"ONLY_EN\" for fr, using English"},
                             {LogLevel::Warning, "Localization: no entry \"ONLY_EN\" for tr, using English"},
                             {LogLevel::Warning, "Localization: no entry \"NOWHERE\" for fr, showing the key"},
                             {LogLevel::Warning, "Localization: no entry \"NOWHERE\" for en, showing the key"},
                             {LogLevel::Warning, "Localization: no entry \"ONLY_EN\" for zh, showing the key"},
                         }));
}

TEST_F(StringLookups, ACountedTextTakesTheFormOfItsFirstWholeNumberInTheLanguageItIsShownIn) {
  StartLoaded();
  struct Case {
    std::string locale;
    Engine::FormatArguments arguments;
    std::string shown;
  };
  // The count picks the entry first and the placeholders are filled afterwards. In French 2000000
  // falls under "many", so the entry is NUTS#many, "{0} de noisettes", which becomes "2000000 de
  // noisettes". The sign plays no part: -1 takes the English singular. For Chinese, whose own
  // rules have a single form, "1 nut" shows that the rules follow the table the text came from.
  const std::vector<Case> cases = {
      {"en", {1}, "1 nut"},
      {"en", {0}, "0 nuts"},
      {"en", {21}, "21 nuts"},
      {"en", {-1}, "-1 nut"},
      {"en", {1LL}, "1 nut"},
      {"en", {1.0f}, "1 nuts"},  // a measure, not a count
      {"fr", {0}, "0 noisette"},
      {"fr", {1}, "1 noisette"},
      {"fr", {2}, "2 noisettes"},
      {"fr", {2000000}, "2000000 de noisettes"},
      {"fr", {std::string("x"), 1}, "x noisette"},  // counted by its first whole number, shown or not
      {"tr", {1}, "1 fındık"},                      // no form of its own: the text itself
      {"zh", {1}, "1 nut"},                         // shown in English, so counted as English counts
      {"zh", {2}, "2 nuts"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale + " " + c.shown);
    EXPECT_EQ(Lookup("NUTS", c.locale, c.arguments).Result(), c.shown);
  }
  EXPECT_EQ(Lookup("NUTS", "en").Result(), "{0} nuts") << "without arguments the text is as written";
}

// Needs no fixture, because the rules depend on nothing but the language code and the number.
TEST(PluralRules, EachLanguageCountsByItsOwnRules) {
  using Engine::PluralCategory;
  constexpr auto One = PluralCategory::One, Many = PluralCategory::Many, Other = PluralCategory::Other;
  struct Case {
    const char* language;
    // The expected categories stand in the order of the numbers looped over below; a number added
    // there needs a column in each row.
    std::vector<PluralCategory> atZeroOneTwoFiveTwentyOneAMillion;
  };
  // French alone counts 0 as singular, and French and Italian set a million apart. In none of the
  // languages here does 21 go with 1. Chinese has one category for everything.
  const std::vector<Case> cases = {
      {"en", {Other, One, Other, Other, Other, Other}}, {"it", {Other, One, Other, Other, Other, Many}},
      {"fr", {One, One, Other, Other, Other, Many}},    {"tr", {Other, One, Other, Other, Other, Other}},
      {"az", {Other, One, Other, Other, Other, Other}}, {"zh", {Other, Other, Other, Other, Other, Other}},
      {"de", {Other, One, Other, Other, Other, Other}},
  };
  for (const Case& c : cases) {
    std::vector<PluralCategory> selected;
    for (const long long n : {0LL, 1LL, 2LL, 5LL, 21LL, 1000000LL})
      selected.push_back(Engine::PluralRules::Select(c.language, n));
    EXPECT_EQ(selected, c.atZeroOneTwoFiveTwentyOneAMillion) << c.language;
    // Whatever Select returns has to be listed by Categories too, or someone going by that list
    // would miss a form that can be asked for.
    for (const PluralCategory category : selected) {
      const auto used = Engine::PluralRules::Categories(c.language);
      EXPECT_NE(std::find(used.begin(), used.end(), category), used.end()) << c.language;
    }
  }
  // The form for Other has no suffix: the plain key is that form, and it also serves when a
  // language has no variant of its own.
  EXPECT_EQ(Engine::PluralRules::VariantKey("NUTS", One), "NUTS#one");
  EXPECT_EQ(Engine::PluralRules::VariantKey("NUTS", Other), "NUTS");
}

TEST_F(StringLookups, WithoutTheProjectFallbackAMissingEntryShowsItsKey) {
  StartLoaded();
  // This is the setting that UseProjectSettings refers to. A call that asks for UseFallback
  // outright still gets English, as the second lookup shows.
  LocalizationSettings::StringDatabase().useFallback = false;
  EXPECT_EQ(Lookup("ONLY_EN").Result(), "ONLY_EN");
  EXPECT_EQ(Lookup("ONLY_EN", "", {}, FallbackBehavior::UseFallback).Result(), "English only");
}

TEST_F(StringLookups, AFileThatCannotBeUsedIsLoggedWithItsPathAndItsLocaleFallsBackToEnglish) {
  // The first case writes no file, so its content is unused. In the fifth, C3 opens a two-byte
  // UTF-8 character but 28 cannot continue it, so the text is malformed although its quotes and
  // braces match. The last is one byte over the limit, which is refused for its size and not for
  // being blank.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "missing"},
      {"{\"HELLO\": \"Bonj", "not valid JSON"},
      {"[\"HELLO\"]", "not a JSON object"},
      {"{\"HELLO\": 5}", "the value of \"HELLO\" is not a string"},
      {"{\"HELLO\": \"\xC3\x28\"}", "not valid JSON"},
      {std::string(Engine::StringTable::MAX_FILE_BYTES + 1, ' '), "larger than 1048576 bytes"},
  };
  for (const auto& [content, reason] : cases) {
    SCOPED_TRACE(reason);
    // Removes the table of the round before, so the "missing" case really finds none.
    std::filesystem::remove(tables / "fr.json");
    if (reason != "missing") Write("fr", content);
    Start();
    LocalizationSettings::StringDatabase().WaitForLoadingThread();
    // Cleared after the thread has finished and before the update, so the error expected below
    // must come from the update, on the main thread.
    log.Clear();
    Engine::internal::UpdateLocalization();
    EXPECT_EQ(
        log.lines(),
        (std::vector<LogLine>{{LogLevel::Error, "Localization: the string table " + (tables / "fr.json").string() +
                                                    " for fr is " + reason + "; its texts fall back to English"}}));
    log.Clear();
    // HELLO comes from English without a warning of its own, since the line about the unusable
    // table has already covered it.
    EXPECT_EQ(Lookup("HELLO").Result(), "Hello");
    EXPECT_EQ(Lookup("NOWHERE").Result(), "NOWHERE");
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Localization: no entry \"NOWHERE\" for fr, showing the key"})
        << "only the key English lacks too is reported";
    EXPECT_EQ(Lookup("HELLO", "tr").Result(), "Merhaba") << "the other locales are untouched";
  }
}

TEST_F(StringLookups, WithoutAnEnglishTableEveryLocaleStillAnswers) {
  std::filesystem::remove(tables / "en.json");
  StartLoaded();
  EXPECT_EQ(Lookup("HELLO").Result(), "Bonjour");
  // English has nothing further to fall back on, so the key is shown, even though French has a
  // text for it.
  EXPECT_EQ(Lookup("HELLO", "en").Result(), "HELLO");
  EXPECT_EQ(Lookup("ONLY_EN").Result(), "ONLY_EN");
  // The lookup of HELLO in English adds no line, because its whole table is missing and that was
  // reported when it was loaded.
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"Localization: no entry \"ONLY_EN\" for fr, showing the key"});
}

TEST_F(StringLookups, EachLocaleCompletesItsLookupsWhenItsOwnTableArrives) {
  Start(HoldingBack("zh"));
  std::vector<std::string> delivered;
  const auto record = [&](const std::string& text) { delivered.push_back(text); };
  // The handle is a temporary and is gone after this statement. The callback stays registered and
  // still runs when the table arrives.
  Lookup("HELLO", "zh").Completed(owner, record);
  Lookup("HELLO", "fr").Completed(owner, record);

  // Every table before Chinese has been read once Italian, Turkish and Azerbaijani are in.
  while (!LocalizationSettings::StringDatabase().IsTableLoaded("tr")) Engine::internal::UpdateLocalization();
  // The Chinese lookup was made first but holds nobody up: call order does not bind a locale to
  // another whose table is still missing.
  EXPECT_EQ(delivered, std::vector<std::string>{"Bonjour"});
  Lookup("HELLO", "fr").Completed(owner, record);
  EXPECT_EQ(delivered, (std::vector<std::string>{"Bonjour", "Bonjour"})) << "a loaded locale answers at once";
  // True only when all the tables have been handed over, unlike IsTableLoaded, which asks about a
  // single one.
  EXPECT_FALSE(LocalizationSettings::StringDatabase().isLoaded());

  Release();
  LocalizationSettings::StringDatabase().WaitForLoadingThread();
  Engine::internal::UpdateLocalization();
  EXPECT_EQ(delivered, (std::vector<std::string>{"Bonjour", "Bonjour", "你好"}));
}

// Records what a routine saw when its lookup completed.
class Reader : public Engine::Component {
 public:
  std::vector<std::string> seen;
  // The routine notes the state before it waits and the text after, so the test can tell whether
  // it really had to wait.
  Engine::Routine Read() {
    StringLookupHandle lookup = LocalizationSettings::StringDatabase().GetLocalizedStringAsync(
        {"LEVEL_X"}, nullptr, FallbackBehavior::UseProjectSettings, {3});
    seen.push_back(lookup.isDone() ? "done" : "waiting");
    // The condition refers to the lookup by reference. That holds across the wait because a
    // coroutine's locals live in its frame while it is suspended.
    co_await Engine::WaitUntil{[&lookup] { return lookup.isDone(); }};
    seen.push_back(lookup.Result());
  }
};

TEST_F(StringLookups, ARoutineAwaitsALookupThroughThePumpTheFacilityPlacesInTheScene) {
  Start(HoldingBack("en"));
  Reader* reader = app.scene().CreateGameObject("Reader")->AddComponent<Reader>();
  reader->StartCoroutine(reader->Read());
  ASSERT_NE(app.scene().FindObjectOfType<Engine::LocalizationPump>(), nullptr);
  app.RunFrame();
  // The thread is still held, so a whole frame has passed without the routine going on.
  EXPECT_EQ(reader->seen, std::vector<std::string>{"waiting"});
  Release();
  LocalizationSettings::StringDatabase().WaitForLoadingThread();
  // The test makes no update call of its own here. This one frame both hands the tables over,
  // through the pump, and lets the waiting routine see its lookup done.
  app.RunFrame();
  EXPECT_EQ(reader->seen, (std::vector<std::string>{"waiting", "Niveau 3"}));
  // Running frames has not added a second pump to the one placed at the start.
  EXPECT_EQ(app.scene().FindObjectsOfType<Engine::LocalizationPump>().size(), 1u);
}

}  // namespace
