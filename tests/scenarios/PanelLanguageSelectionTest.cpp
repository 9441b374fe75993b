/*
 * Tests the language panel through real taps and game time: how its rows are built, how it opens
 * and closes, and what changes when a row is chosen. A fixture holds one fresh game per test and
 * reads the panel's position and dimmer directly. Begin marks a moment and At runs frames up to a
 * time counted from it, so Begin has to come before the first At. Sprites are compared by address,
 * which relies on a repeated load giving the same object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/GameHarness.h"
#include "support/UiTaps.h"
#include "zv/language/ButtonChangeLanguage.h"
#include "zv/language/PanelLanguageSelection.h"
#include "zv/language/RowChangeLanguage.h"

using namespace Engine;
using namespace ZV::Multilanguage;

namespace {

constexpr Color SELECTED_BACK{0.4f, 0.4f, 0.8f, 1};
constexpr Color INACTIVE_BACK{0.4f, 0.4f, 0.4f, 1};
constexpr Color SELECTED_TEXT{1, 1, 1, 1};
constexpr Color INACTIVE_TEXT{0.7f, 0.7f, 0.7f, 1};

class LanguagePanel : public testing::Test {
 protected:
  PanelLanguageSelection* panel() { return PanelLanguageSelection::Instance(); }
  // The order of the result matters, since the first test pairs row i with locale i.
  std::vector<RowChangeLanguage*> Rows() {
    std::vector<RowChangeLanguage*> rows;
    panel()->rectScrollContent->gameObject()->GetComponentsInChildren(rows, true);
    return rows;
  }
  void Begin() { _start = Time::timeAsDouble(); }
  // Times count from Begin, not from the previous call: At(0.25) and then At(0.5) advance a
  // quarter of a second each. The small tolerance absorbs rounding in the summed frame times,
  // which could otherwise cost one frame too many.
  void At(double seconds) {
    while (Time::timeAsDouble() - _start < seconds - 1e-6) game.Frames(1);
  }
  float PanelY() { return panel()->movingPanel->localPosition().y; }
  float DimmerAlpha() { return panel()->imageBackground->color.a; }
  // A failed ASSERT leaves only this helper, so the calling test goes on after the message.
  void Tap(const char* name, const char* parent = "") { ASSERT_TRUE(::Test::TapUi(game.app(), name, parent)) << name; }
  const Sprite* Flag(const std::string& code) { return Resources::Load<Sprite>("Flags/" + code); }
  const Sprite* ButtonFlag() { return game.scene().FindObjectOfType<ButtonChangeLanguage>()->imageFlag->sprite; }

  ::Test::GameHarness game;
  double _start = 0;
};

TEST_F(LanguagePanel, OneRowPerLocaleWithItsFlagAndOwnNameAndTheSelectedOneHighlighted) {
  EXPECT_FALSE(panel()->mainContainer->activeSelf()) << "hidden from its start";
  game.Frames(1);  // the flag button sits in the menu's row, which opens in the first frame
  EXPECT_EQ(ButtonFlag(), Flag("en"));
  Tap("ButtonChangeLanguage");
  game.Frames(1);
  const std::vector<RowChangeLanguage*> rows = Rows();
  // Listed in the order of AvailableLocales and indexed by row, so a new locale needs its name
  // added here at the same place.
  const std::vector<std::string> names{"Azərbaycanca", "English", "Français", "Italiano", "Türkçe", "中文"};
  ASSERT_EQ(rows.size(), LocalizationSettings::AvailableLocales().size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string& code = LocalizationSettings::AvailableLocales()[i].code;
    EXPECT_EQ(rows[i]->lang(), code);
    EXPECT_EQ(rows[i]->gameObject()->name(), code) << "scripts tap a row by its language";
    EXPECT_EQ(rows[i]->imageFlag->sprite, Flag(code));
    EXPECT_EQ(rows[i]->textLanguage->text, names[i]);
    const bool selected = code == "en";
    EXPECT_EQ(rows[i]->background->color, selected ? SELECTED_BACK : INACTIVE_BACK) << code;
    EXPECT_EQ(rows[i]->textLanguage->color, selected ? SELECTED_TEXT : INACTIVE_TEXT) << code;
  }
  // Six rows 800 wide at a ratio of 4 with a spacing of 10 and no padding.
  EXPECT_EQ(panel()->rectScrollContent->sizeDelta, (Vector2{800, 1250}));
  // A width of 800 at a ratio of 4 gives rows 200 high, so the content is 6 * 200 + 5 * 10 = 1250
  // high.
  EXPECT_FLOAT_EQ(rows[1]->rectTransform()->rect().height, 200);
}

TEST_F(LanguagePanel, TheButtonOpensItTheDimmerFadesInHalfASecondThePanelRisesInOne) {
  // Read before the tap, while the panel still lies in its resting place; opening moves it down
  // first.
  const float rest = PanelY();
  Tap("ButtonChangeLanguage");
  Begin();
  EXPECT_TRUE(panel()->mainContainer->activeSelf());
  game.Frames(1);
  // One frame of the rise has already run, hence the wide tolerance.
  EXPECT_NEAR(PanelY(), rest - static_cast<float>(Screen::height()), 200) << "starts a screen height below";
  At(0.25);
  // Loose bounds around the middle of the fade leave the easing curve free; 0.8 is the full
  // strength.
  EXPECT_GT(DimmerAlpha(), 0.3f);
  EXPECT_LT(DimmerAlpha(), 0.8f);
  At(0.5);
  EXPECT_FLOAT_EQ(DimmerAlpha(), 0.8f);
  EXPECT_LT(PanelY(), rest);
  At(1.0);
  EXPECT_FLOAT_EQ(PanelY(), rest);
}

TEST_F(LanguagePanel, ARowSelectsItsLanguageAtOnceThenThePanelSlidesDownAndHides) {
  const float rest = PanelY();
  Tap("ButtonChangeLanguage");
  // Waits out the one-second rise, so that the tap meets a row that stands still.
  game.Seconds(1.1);
  Tap("fr", "rectScrollContent");
  Begin();
  EXPECT_EQ(LocalizationSettings::SelectedLocale().code, "fr");
  EXPECT_EQ(panel()->textTitle->text, "Langue");
  EXPECT_EQ(ButtonFlag(), Flag("fr"));
  for (RowChangeLanguage* row : Rows())
    EXPECT_EQ(row->background->color, row->lang() == "fr" ? SELECTED_BACK : INACTIVE_BACK) << row->lang();

  // From the tap the panel holds until 0.5 and slides until 1.5. The dimmer is still full at 1.0
  // and fades only in the last half second, so both end together and the container can be switched
  // off.
  At(0.45);
  EXPECT_FLOAT_EQ(PanelY(), rest) << "holds still for half a second";
  At(1.0);
  EXPECT_FLOAT_EQ(DimmerAlpha(), 0.8f);
  EXPECT_LT(PanelY(), rest);
  At(1.45);
  EXPECT_TRUE(panel()->mainContainer->activeSelf());
  EXPECT_LT(DimmerAlpha(), 0.8f);
  At(1.5);
  EXPECT_FLOAT_EQ(PanelY(), rest - static_cast<float>(Screen::height()));
  EXPECT_FALSE(panel()->mainContainer->activeSelf());
}

TEST_F(LanguagePanel, ALanguageWithoutAFlagIsWarnedAboutEachTime) {
  LogCapture log;
  EXPECT_EQ(PanelLanguageSelection::GetFlagByLang("de"), nullptr);
  EXPECT_EQ(PanelLanguageSelection::GetFlagByLang("de"), nullptr);
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Flag does not exist for language [de]",
                                                   "Flag does not exist for language [de]"}));
}

}  // namespace
