/*
 * Tests that Utility delivers the right localized text to UI and world text fields, using the
 * game's own tables in a headless application. A loading thread reads the tables, and a lookup
 * made before its table is ready completes in a later frame. The fixture can hold that thread
 * before a chosen table, so a test decides what is still missing when it asks for a text. Tests
 * without such a hold begin with StartLoaded; the others call Start, then Release,
 * WaitForLoadingThread and RunFrame in that order. Expected texts are read from the JSON files
 * through Entry or written out where the wording matters.
 */
#include <gtest/gtest.h>

#include <future>
#include <set>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/WorldText.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/ui/Text.h"
#include "game/localization/TextType.h"
#include "game/localization/Utility.h"
#include "support/ScopedAppFolders.h"

namespace {

using Engine::LocalizationSettings;

// The game's string tables, French selected, in a scene with one UI and one world text field.
class TextBinding : public ::testing::Test {
 protected:
  TextBinding() {
    text = app.scene().CreateUIObject("Text")->AddComponent<Engine::Text>();
    worldText = app.scene().CreateGameObject("WorldText")->AddComponent<Engine::WorldText>();
  }
  // The Application, going after this, waits for the loading thread.
  ~TextBinding() override { Release(); }

  // Keeps the loading thread waiting before the held table, if any, until Release.
  void Start(const std::string& held = "") {
    LocalizationSettings::Options options;
    options.tableFolder = TABLES;
    // A fixed system locale makes the outcome independent of the language of the machine that runs
    // the test.
    options.systemLocale = "fr_FR.UTF-8";
    // The hook runs on the loading thread, so it captures copies of the code and the shared future
    // instead of reaching into the fixture.
    options.beforeRead = [held, released = released](const std::string& code) {
      if (code == held) released.wait();
    };
    LocalizationSettings::Initialize(std::move(options));
  }
  void Release() {
    // set_value throws on a promise that already has its value, and the destructor calls Release
    // again after a test that has called it.
    if (!_released) release.set_value();
    _released = true;
  }
  void StartLoaded() {
    Start();
    // The wait has to come before the frame: a frame run first could find tables still being read
    // and leave lookups pending.
    LocalizationSettings::StringDatabase().WaitForLoadingThread();
    app.RunFrame();
  }
  // Reads the file itself, whatever locale is selected and however far the loading has come. If
  // the table or key is missing, the returned text names both, and the failed comparison shows it.
  static std::string Entry(const std::string& code, const std::string& key) {
    std::string error;
    const auto table = Engine::StringTable::Read(std::filesystem::path(TABLES) / (code + ".json"), error);
    return table && table->Find(key) ? *table->Find(key) : "(" + key + " missing in " + code + ")";
  }

  static constexpr const char* TABLES = TOLVU_SOURCE_DIR "/assets/strings";
  ::Test::ScopedAppFolders folders;
  // The backend and the folders are used to build app, so both must be declared before it.
  Engine::HeadlessBackend backend;
  Engine::Application app{backend, folders.config()};
  Engine::Text* text = nullptr;
  Engine::WorldText* worldText = nullptr;
  // Must stand before released, whose initializer takes the future from it. The future is shared
  // because the hook keeps a copy, which a plain future does not allow.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  Engine::LogCapture log;

 private:
  bool _released = false;
};

TEST_F(TextBinding, WithTheTableLoadedEveryFormDeliversBeforeItReturnsInCallOrder) {
  StartLoaded();
  std::vector<std::string> delivered;
  // No frame runs between these calls and their checks, so a text that was delivered later would
  // fail them.
  Utility::UpdateText(text, TextType::TITLE_WIN);
  EXPECT_EQ(text->text, Entry("fr", "TITLE_WIN"));
  Utility::UpdateText(text, TextType::LEVEL_X, {12});
  EXPECT_EQ(text->text, "Niveau 12") << "a field written twice keeps the second text";
  Utility::UpdateText(text, TextType::LANG_NAME, *LocalizationSettings::GetLocale("tr"));
  EXPECT_EQ(text->text, Entry("tr", "LANG_NAME"));

  Utility::UpdateText(worldText, TextType::TIME);
  EXPECT_EQ(worldText->text, Entry("fr", "TIME"));
  Utility::UpdateText(worldText, TextType::X_MS, {2000.0f});
  // The float shows without decimals, and the French text has a no-break space before the unit.
  EXPECT_EQ(worldText->text, "2000\u00a0ms");
  Utility::UpdateText(worldText, TextType::LANG_NAME, *LocalizationSettings::GetLocale("en"));
  EXPECT_EQ(worldText->text, "English");

  Utility::CallbackWithText(worldText, TextType::TOTAL, [&](const std::string& s) { delivered.push_back(s); });
  Utility::CallbackWithText(worldText, TextType::DESC_AD_REWARD_NUTS, {25, 30},
                            [&](const std::string& s) { delivered.push_back(s); });
  EXPECT_EQ(delivered,
            (std::vector<std::string>{Entry("fr", "TOTAL"), "Regarde une vidéo et gagne de 25 à 30 noisettes\u00a0!"}));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(TextBinding, EachLanguageRowNamesItsLanguageInThatLanguageWhateverIsSelected) {
  StartLoaded();
  std::set<std::string> names;
  for (const Engine::Locale& locale : LocalizationSettings::AvailableLocales()) {
    Utility::UpdateText(text, TextType::LANG_NAME, locale);
    EXPECT_EQ(text->text, Entry(locale.code, "LANG_NAME"));
    names.insert(text->text);
  }
  // The set drops duplicates, so a language name copied into a second table would leave fewer than
  // six.
  EXPECT_EQ(names.size(), 6u);
}

TEST_F(TextBinding, AnArgumentFreeFormShowsPlaceholdersAsWritten) {
  StartLoaded();
  Utility::UpdateText(text, TextType::LEVEL_X);
  EXPECT_EQ(text->text, Entry("fr", "LEVEL_X"));
  // Gives the comparison above its meaning: if the table's text had no placeholder, an unformatted
  // text could not be told from a formatted one.
  EXPECT_NE(text->text.find("{0}"), std::string::npos);
}

TEST_F(TextBinding, ACallWhileLoadingReturnsAtOnceAndTheFieldChangesWhenItCompletes) {
  // The zh lookup cannot complete before Release. The loop below ends only if the thread reads the
  // it table before it reaches zh, and the check after the loop expects fr to be loaded by then
  // too.
  Start("zh");
  text->text = "before";
  Utility::UpdateText(text, TextType::LANG_NAME, *LocalizationSettings::GetLocale("zh"));
  EXPECT_EQ(text->text, "before");

  while (!LocalizationSettings::StringDatabase().IsTableLoaded("it")) app.RunFrame();
  Utility::UpdateText(text, TextType::WORD_LANG_KEY);
  EXPECT_EQ(text->text, Entry("fr", "WORD_LANG_KEY")) << "the later call completes first";

  // Pending lookups do not cancel one another: the field ends with the text that completes last,
  // not with the one asked for last.
  Release();
  LocalizationSettings::StringDatabase().WaitForLoadingThread();
  app.RunFrame();
  EXPECT_EQ(text->text, Entry("zh", "LANG_NAME")) << "and the earlier one overwrites it when it completes";
}

TEST_F(TextBinding, AFieldDestroyedBeforeItsTextArrivesIsLeftAlone) {
  Start("en");
  std::vector<std::string> delivered;
  Utility::UpdateText(text, TextType::TITLE_LOST);
  Utility::CallbackWithText(worldText, TextType::TITLE_LOST, [&](const std::string& s) { delivered.push_back(s); });
  app.scene().Destroy(text->gameObject());
  // A frame passes between the destruction and the release, so the field is gone before its text
  // can arrive.
  app.RunFrame();
  Release();
  LocalizationSettings::StringDatabase().WaitForLoadingThread();
  app.RunFrame();
  // Only the callback leaves something to compare. For the destroyed field the test is that the
  // frame above completes the lookup without writing to it.
  EXPECT_EQ(delivered, std::vector<std::string>{Entry("fr", "TITLE_LOST")});
}

TEST_F(TextBinding, ChangingTheLocaleLeavesWrittenTextsUntilTheyAreLookedUpAgain) {
  StartLoaded();
  Utility::UpdateText(text, TextType::TITLE_CONTINUE);
  LocalizationSettings::SelectedLocale(*LocalizationSettings::GetLocale("it"));
  // A change of locale sends nothing to fields already written, so code that switches the language
  // must look its texts up again.
  EXPECT_EQ(text->text, Entry("fr", "TITLE_CONTINUE"));
  Utility::UpdateText(text, TextType::TITLE_CONTINUE);
  EXPECT_EQ(text->text, Entry("it", "TITLE_CONTINUE"));
}

// What a player reads for each count, in every language of the game, from the game's own tables.
TEST_F(TextBinding, CountedTextsTakeTheFormOfTheirNumberInEachLanguage) {
  StartLoaded();
  struct Case {
    std::string locale;
    // Entry i is the text for counts[i], so both lists must keep the same order and length.
    std::vector<std::string> atOneTwoFiveTwentyOne;
  };
  const std::vector<Case> required = {
      {"en",
       {"You need 1 more hazelnut!", "You need 2 more hazelnuts!", "You need 5 more hazelnuts!",
        "You need 21 more hazelnuts!"}},
      // French sets a no-break space before "!".
      {"fr",
       {"Il te manque 1 noisette\u00a0!", "Il te manque 2 noisettes\u00a0!", "Il te manque 5 noisettes\u00a0!",
        "Il te manque 21 noisettes\u00a0!"}},
      {"it", {"Ti manca 1 nocciola!", "Ti mancano 2 nocciole!", "Ti mancano 5 nocciole!", "Ti mancano 21 nocciole!"}},
      {"tr",
       {"1 fındık daha gerekiyor!", "2 fındık daha gerekiyor!", "5 fındık daha gerekiyor!",
        "21 fındık daha gerekiyor!"}},
      {"az",
       {"Daha 1 fındıq lazımdır!", "Daha 2 fındıq lazımdır!", "Daha 5 fındıq lazımdır!", "Daha 21 fındıq lazımdır!"}},
      {"zh", {"还差1颗榛子！", "还差2颗榛子！", "还差5颗榛子！", "还差21颗榛子！"}},
  };
  // 21 ends in 1 yet takes the plural in English, French and Italian, so a rule that went by the
  // last digit would fail. In Turkish, Azerbaijani and Chinese the wording is the same for all
  // four counts.
  const int counts[] = {1, 2, 5, 21};
  for (const Case& c : required) {
    const Engine::Locale& locale = *LocalizationSettings::GetLocale(c.locale);
    LocalizationSettings::SelectedLocale(locale);
    for (std::size_t i = 0; i < 4; ++i) {
      Utility::UpdateText(text, TextType::DESC_REQUIRED_NUTS, {counts[i]});
      EXPECT_EQ(text->text, c.atOneTwoFiveTwentyOne[i]) << c.locale;
    }
  }

  // French counts zero as one; the end panel's count of levels agrees with its first number.
  LocalizationSettings::SelectedLocale(*LocalizationSettings::GetLocale("fr"));
  // The second argument is 20 in each row, so a form chosen by it would wrongly show the plural
  // for 0 and 1.
  const std::pair<int, std::string> levels[] = {
      {0, "0 niveau sur 20 terminé"}, {1, "1 niveau sur 20 terminé"}, {2, "2 niveaux sur 20 terminés"}};
  for (const auto& [count, shown] : levels) {
    Utility::UpdateText(text, TextType::LEVELS_COMPLETED_X_OF_Y, {count, 20});
    EXPECT_EQ(text->text, shown);
  }
  LocalizationSettings::SelectedLocale(*LocalizationSettings::GetLocale("en"));
  Utility::UpdateText(text, TextType::DESC_UNLOCK_NEW_CHAPTER, {1});
  EXPECT_EQ(text->text, "Unlock the next chapter for 1 hazelnut?");
  Utility::UpdateText(text, TextType::DESC_AD_REWARD_NUTS, {25, 30});
  EXPECT_EQ(text->text, "Watch a video and get 25–30 hazelnuts!");
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
