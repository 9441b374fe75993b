/*
 * Plays a level, switches the language and fails the next level, then compares everything the
 * screen reader was given with texts looked up in the string tables. No wording is fixed here, so
 * translations can change freely. The comparison covers the full list in order, so an extra or
 * repeated announcement fails too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/localization/LocalizationSettings.h"
#include "engine/services/ScreenReader.h"
#include "game/gameplay/GameController.h"
#include "support/GameHarness.h"
#include "zv/language/PanelLanguageSelection.h"

using namespace Engine;

namespace {

// The result is read right after the request, so the lookup must already be finished.
std::string Entry(const std::string& key, const std::string& code, FormatArguments arguments = {}) {
  const StringLookupHandle lookup = LocalizationSettings::StringDatabase().GetLocalizedStringAsync(
      TableEntryReference{key}, LocalizationSettings::GetLocale(code), FallbackBehavior::UseProjectSettings,
      std::move(arguments));
  EXPECT_TRUE(lookup.isDone());
  return lookup.Result();
}

}  // namespace

TEST(ScreenReaderScenario, TheLevelTheScoreAndEachResultAreSaidInTheGamesLanguage) {
  ::Test::GameHarness game(11);
  game.StartChapter(0);
  game.PlayLevel();
  const int score = GameController::Instance()->chapterScore;
  // A score above zero makes sure that the second announcement cannot pass with the first one's 0.
  ASSERT_GT(score, 0);
  // Level 2 was announced as level 1 ended, before this change, so it is expected in English; only
  // the retry question follows in Chinese.
  ZV::Multilanguage::PanelLanguageSelection::Instance()->ChangeLanguage("zh");
  game.PressOk();
  game.FailLevel();
  game.Seconds(0.5);

  const std::vector<std::string> expected = {
      Entry("LEVEL_X", "en", {1}) + ". " + Entry("SCORE_X", "en", {0}),
      Entry("LEVEL_X", "en", {2}) + ". " + Entry("SCORE_X", "en", {score}),
      // The retry question after the wrong tap, in the language chosen since.
      Entry("TITLE_CONTINUE", "zh") + " " + Entry("DESC_RETRY", "zh"),
  };
  EXPECT_EQ(ScreenReader::announcements(), expected);
}
