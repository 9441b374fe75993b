/*
 * Follows the player's settings from a tap on their row to the effect in the running game, the
 * saved file and the next start. Most scenarios drive a GameHarness in simulated time, while one
 * runs the game binary twice and compares its output. A table of cases lets one scenario cover the
 * six switches, and small colour helpers measure contrast. The about panel's licences and the
 * layout of the menu bar are checked here too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/services/Haptics.h"
#include "engine/services/SettingsStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/NumberItem.h"
#include "game/progress/ProgressManager.h"
#include "game/screens/MenuController.h"
#include "game/screens/PanelAbout.h"
#include "game/screens/PanelEarnedNuts.h"
#include "game/screens/PanelSettings.h"
#include "game/settings/PlayerSettings.h"
#include "support/GameHarness.h"
#include "support/TempDir.h"
#include "zv/events/EventManager.h"
#include "zv/language/GAME_EVENT.h"
#include "zv/language/PanelLanguageSelection.h"
#include "zv/language/RowChangeLanguage.h"
#include "zv/rating/Feedback.h"

using namespace Engine;
using ZV::Multilanguage::PanelLanguageSelection;

namespace {

// A device with a vibration motor. The default configuration has none, which the vibration
// scenario uses for its refused tap.
Engine::HeadlessBackend::Config Phone() {
  Engine::HeadlessBackend::Config config;
  config.canVibrate = true;
  return config;
}

// The language panel's row of a language that is not selected: its text in the row's own colours.
Color InactiveRowText() {
  // Goes through the children of the scroll content and skips those that are not language rows. It
  // relies on "tr" not being the selected language, since a selected row would not show the
  // inactive colour.
  for (Transform* child : PanelLanguageSelection::Instance()->rectScrollContent->children())
    if (auto* row = child->gameObject()->GetComponent<ZV::Multilanguage::RowChangeLanguage>();
        row && row->lang() == "tr")
      return row->textLanguage->color;
  // ASSERT macros return without a value and cannot be used in a function that returns a colour,
  // so the failure is recorded and a default colour handed back.
  ADD_FAILURE() << "no row for tr";
  return {};
}

// One switch of the settings panel: the row to tap, the key it is saved under, its state in a
// fresh game and where its view is found. `view` is a pointer to member, so the table can exist
// before any panel does.
struct SettingCase {
  const char* row;
  const char* key;
  bool initially;
  PanelSettings::Switch PanelSettings::*view;
  // Whether the game, as it runs now, does what the setting asks for.
  std::function<bool()> applied;
};

const std::vector<SettingCase>& Cases() {
  // Built once and shared by all rounds. The lambdas capture nothing and look their objects up
  // when called, so they still answer correctly after a restart or in a new game.
  static const std::vector<SettingCase> cases = {
      {"TappedSound", "soundOn", true, &PanelSettings::switchSound,
       [] { return AudioManager::Instance()->isSoundOn(); }},
      {"TappedMusic", "musicOn", true, &PanelSettings::switchMusic,
       [] { return AudioManager::Instance()->isMusicOn(); }},
      {"TappedVibration", "vibration", true, &PanelSettings::switchVibration,
       [] { return PlayerSettings::Instance()->vibration(); }},
      {"TappedReducedMotion", "reducedMotion", false, &PanelSettings::switchReducedMotion,
       [] { return Tweens::reducedMotion(); }},
      {"TappedLargerText", "largerText", false, &PanelSettings::switchLargerText,
       [] { return Text::sizeFactor() == PlayerSettings::LARGER_TEXT_FACTOR; }},
      {"TappedHighContrast", "highContrast", false, &PanelSettings::switchHighContrast,
       [] { return InactiveRowText() == Color::White(); }},
  };
  return cases;
}

// The knob stands right of its anchor when on; the middle counts as off.
bool KnobOn(const PanelSettings::Switch& view) { return view.knob->anchoredPosition.x > 0; }

// Relative luminance as WCAG defines it: the sRGB channels, from 0 to 1, are made linear and then
// weighted. Black gives 0 and white 1; alpha is ignored.
float Luminance(Color c) {
  const auto linear = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

// The WCAG contrast ratio. The order of the colours does not matter: equal ones give 1, and black
// with white gives 1.05 / 0.05 = 21.
float Contrast(Color a, Color b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

}  // namespace

TEST(SettingsScenario, EachSwitchAppliesAtOnceAndIsKeptOverARestart) {
  // A new game for each setting, so that one switch cannot affect the check of the next.
  for (const SettingCase& setting : Cases()) {
    SCOPED_TRACE(setting.row);
    ::Test::GameHarness game(1, Phone());
    EXPECT_EQ(setting.applied(), setting.initially);
    game.TapNamed("TappedSettings");
    game.Seconds(0.2);
    const std::string path = std::string("PanelSettings/") + setting.row;
    game.TapNamed(path);
    // Applied and saved in the frame of the tap, before the panel is closed.
    EXPECT_EQ(setting.applied(), !setting.initially);
    // Writes the settings out, so that the second store opened on the same path below reads what a
    // later start would find.
    SettingsStore::Main().Flush();
    // The default of -1 sets a missing key apart from a saved 0.
    EXPECT_EQ(SettingsStore(SettingsStore::Main().path()).GetInt(setting.key, -1), setting.initially ? 0 : 1);
    const PanelSettings::Switch& view = PanelSettings::Instance()->*setting.view;
    EXPECT_EQ(KnobOn(view), !setting.initially) << "the switch shows the new state";

    game.Restart();
    // Checked before any panel opens, so the effect must come from loading the settings at the
    // start.
    EXPECT_EQ(setting.applied(), !setting.initially) << "after a restart, before the panel opens";
    game.TapNamed("TappedSettings");
    game.Seconds(0.2);
    game.TapNamed(path);
    EXPECT_EQ(setting.applied(), setting.initially) << "and back";
  }
}

TEST(SettingsScenario, VibrationBuzzesOnCorrectAndWrongTapsOnlyWhereTheDeviceCanAndThePlayerWants) {
  {
    ::Test::GameHarness game(3, Phone());
    game.StartChapter(0);
    game.PlayLevel();
    // The parentheses make a vector of three equal entries, one buzz for each of the three numbers
    // of the first level.
    EXPECT_EQ(Haptics::vibrations(), (std::vector<int>(3, PlayerSettings::CORRECT_TAP_BUZZ_MS)));
    game.PressOk();
    game.FailLevel();
    EXPECT_EQ(Haptics::vibrations().back(), PlayerSettings::WRONG_TAP_BUZZ_MS);
    // The failed level adds a single buzz to the three before it.
    EXPECT_EQ(Haptics::vibrations().size(), 4u);
  }
  {
    ::Test::GameHarness game(3, Phone());
    // Changes the setting directly, as the row's own tap is covered by the scenario above.
    PlayerSettings::Instance()->vibration(false);
    game.StartChapter(0);
    game.PlayLevel();
    EXPECT_TRUE(Haptics::vibrations().empty()) << "switched off";
  }
  {
    ::Test::GameHarness game(3);
    // The row is dimmed and refuses: the setting stays as it was.
    game.TapNamed("TappedSettings");
    game.Seconds(0.2);
    // Half transparent text marks the row as unavailable.
    EXPECT_EQ(PanelSettings::Instance()->textVibration->color.a, 0.5f);
    game.TakeSounds();
    game.TapNamed("PanelSettings/TappedVibration");
    EXPECT_EQ(game.TakeSounds(), std::vector<std::string>{"Sounds/ButtonLockBlip"});
    // The refused tap must not save anything, not even the value that was already in force.
    EXPECT_FALSE(SettingsStore::Main().HasKey(PlayerSettings::VIBRATION_KEY));
    game.TapNamed("PanelSettings/TappedClose");
    game.StartChapter(0);
    game.PlayLevel();
    EXPECT_TRUE(Haptics::vibrations().empty()) << "no motor";
  }
}

TEST(SettingsScenario, ReducedMotionJumpsSlidesAndDropsSwingsButKeepsFadesAndTimes) {
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced" : "full motion");
    ::Test::GameHarness game(5);
    PlayerSettings::Instance()->reducedMotion(reduced);
    // The language panel slides up over one second and fades its backdrop in over half of one.
    PanelLanguageSelection* language = PanelLanguageSelection::Instance();
    // Read before the panel opens, as the place where the slide must end.
    const float rest = language->movingPanel->localPosition().y;
    ZV::Events::EventManager::TriggerEvent(ZV::Multilanguage::GAME_EVENT::OPEN_LANGUAGE_SELECTION);
    game.Seconds(0.25);
    // One comparison serves both modes: a quarter of the way through the one second slide the
    // panel is at rest exactly when motion is reduced.
    EXPECT_EQ(language->movingPanel->localPosition().y == rest, reduced);
    EXPECT_GT(language->imageBackground->color.a, 0.0f);
    EXPECT_LT(language->imageBackground->color.a, 0.8f) << "the fade runs as ever";
    language->Hide();
    game.Seconds(0.75);
    // Counted from Hide: still there at 0.75 s and gone at 0.75 + 0.8 = 1.55 s, in both modes.
    EXPECT_TRUE(language->mainContainer->activeSelf()) << "hidden after 1.5 s, not sooner";
    game.Seconds(0.8);
    EXPECT_FALSE(language->mainContainer->activeSelf());

    // The earned hazelnuts land after their flight's time, whether they fly or jump.
    PanelEarnedNuts::Instance()->SendNuts(3);
    // Brackets the landing between 2.15 s and 2.22 s. The count must still be 0 at the first
    // moment and 3 at the second, so a jump may not pay out earlier than a flight.
    game.Seconds(2.15);
    EXPECT_EQ(ProgressManager::Instance()->hazelnuts(), 0);
    game.Seconds(0.07);
    EXPECT_EQ(ProgressManager::Instance()->hazelnuts(), 3);

    // A wrong tap shakes its square, unless motion is reduced.
    game.StartChapter(0);
    // Just past the 2 s memorize time of chapter 0, after which taps count. Tapping 2 before 1 is
    // the wrong tap.
    game.Seconds(2.1);
    NumberItem* wrong = game.CellShowing(2);
    game.Tap(wrong);
    game.Seconds(0.1);
    // Looked at 0.1 s after the tap, while the swing is still under way; once it has ended the two
    // modes could look alike.
    EXPECT_EQ(wrong->transform()->localRotationZ() == 0, reduced);
  }
}

namespace {

// The standard output of the game binary run headless with these arguments on a fresh folder whose
// settings file holds `settings`.
std::string RunGame(const std::string& arguments, const std::string& settings) {
  const ::Test::TempDir folder;
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // game starts and reads it.
  std::ofstream(folder.path() / "settings.json") << settings;
  // Data and settings share the one folder, and the error stream is dropped so that the result
  // holds standard output alone.
  const std::string command = std::string(TOLVU_BIN_DIR) + "/tolvu --headless --assets " + TOLVU_TEST_ASSET_DIR +
                              " --data-dir " + folder.path().string() + " --config-dir " + folder.path().string() +
                              " " + arguments + " 2>/dev/null";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    // pclose waits for the game to end and returns its status, so a crash or an error exit fails
    // here with the command shown.
    EXPECT_EQ(pclose(pipe), 0) << command;
  }
  // Empty if the command could not be started.
  return out;
}

}  // namespace

TEST(SettingsScenario, ReducedMotionLeavesTheFlowsTimingsAndLoggedLinesUnchanged) {
  // Both runs share the seed and the plan, which includes a failed level and a paid retry, so
  // reduced motion is the one thing that differs.
  const std::string plan = "--seed 7 --autoplay chapter=0,levels=4,failAt=2,retry=nuts,end=menu --ads fill";
  const std::string full = RunGame(plan, "{}");
  const std::string reduced = RunGame(plan, R"({"reducedMotion": {"type": "int", "value": 1}})");
  // Makes sure that levels were really played and logged, since two empty outputs would also
  // compare equal.
  ASSERT_NE(full.find(R"("event":"level")"), std::string::npos) << full;
  EXPECT_EQ(reduced, full);
}

TEST(SettingsScenario, AboutListsEveryLibraryOfTheBuildAndShowsItsWholeLicence) {
  ::Test::GameHarness game(1);
  PanelAbout* about = PanelAbout::Instance();
  std::vector<std::string> names;
  for (const PanelAbout::Library& library : about->libraries) names.push_back(library.name);
  // The list is a minimum: the panel may name more libraries, but none of these may be absent.
  for (const char* required : {"SDL2", "SDL2_mixer", "FreeType", "Fontconfig", "libcurl", "FFmpeg", "stb", "{fmt}",
                               "spdlog", "libunibreak", "libjpeg-turbo"})
    EXPECT_NE(std::find(names.begin(), names.end(), required), names.end()) << required;
  // Matched by a part of the name, so the exact wording of this entry may vary.
  EXPECT_TRUE(
      std::any_of(names.begin(), names.end(), [](const std::string& n) { return n.find("nlohmann") != n.npos; }));

  game.TapNamed("TappedSettings");
  game.Seconds(0.2);
  game.TapNamed("PanelSettings/TappedAbout");
  game.Seconds(0.2);
  game.TapNamed("PanelAbout/Licence_ffmpeg");
  ASSERT_TRUE(about->showsLicence());
  // Every character of the file is on the panel, in order; only the line breaks may differ.
  std::ifstream in(Resources::root() / "Licences/ffmpeg.txt");
  std::stringstream file;
  file << in.rdbuf();
  // Spaces are dropped along with line breaks, because a line wrapped at a space may lose it. Any
  // other lost, added or reordered character still shows.
  const auto squeeze = [](const std::string& text) {
    std::string kept;
    for (char c : text)
      if (c != '\n' && c != ' ' && c != '\r') kept += c;
    return kept;
  };
  std::string shown;
  // Inactive children are not on screen, so their text does not count as shown.
  for (Transform* child : about->detailContent->children())
    if (child->gameObject()->activeSelf()) shown += child->gameObject()->GetComponent<Text>()->text + "\n";
  // A file that failed to open would read as empty and could match an empty panel; the size rules
  // that out.
  ASSERT_GT(file.str().size(), 10000u);
  EXPECT_EQ(squeeze(shown), squeeze(file.str()));
  EXPECT_GT(about->detailContent->children().size(), 2u) << "in blocks";

  // Back, the button or the phone's, goes from the licence to the list, then to the settings, then
  // to the menu.
  game.TapNamed("PanelAbout/TappedBack");
  EXPECT_TRUE(about->isShown());
  EXPECT_FALSE(about->showsLicence());
  // The press is queued as input and takes effect in the frame that follows.
  Input::PushBack();
  game.Frames(1);
  EXPECT_FALSE(about->isShown());
  EXPECT_TRUE(PanelSettings::Instance()->isShown());
  Input::PushBack();
  game.Frames(1);
  EXPECT_FALSE(PanelSettings::Instance()->isShown());
  EXPECT_TRUE(MenuController::Instance()->isShown());
}

TEST(SettingsScenario, HighContrastLiftsTheLanguageRowsAndTheSecondButtonsToAtLeast4Point5) {
  using ZV::Multilanguage::ColorType;
  using ZV::Rate::Feedback;
  ::Test::GameHarness game(1);
  // Asks for the colours anew at each call, so the same lambda measures them before, during and
  // after high contrast.
  const auto pairs = [] {
    return std::array{
        Contrast(PanelLanguageSelection::GetColor(ColorType::TextLanguageInactive),
                 PanelLanguageSelection::GetColor(ColorType::ButtonBackInactive)),
        Contrast(Feedback::GetColor(ColorType::ButtonTextNo), Feedback::GetColor(ColorType::ButtonBackNo)),
    };
  };
  // 4.5 is the least contrast WCAG level AA asks for in normal text. Falling short here proves
  // that the setting is what lifts the colours.
  for (const float ratio : pairs()) EXPECT_LT(ratio, 4.5f) << "the panels' own colours";
  PlayerSettings::Instance()->highContrast(true);
  for (const float ratio : pairs()) EXPECT_GE(ratio, 4.5f);
  EXPECT_EQ(Feedback::Instance()->textLikeNo->color, Feedback::GetColor(ColorType::ButtonTextNo))
      << "the panel took the lifted colour at once";
  PlayerSettings::Instance()->highContrast(false);
  for (const float ratio : pairs()) EXPECT_LT(ratio, 4.5f) << "and gives it back";
}

TEST(SettingsScenario, TheMenuBarSpreadsItsButtonsEvenlyInsideTheScreenWhateverTheirCount) {
  // A tall, a wide and a very small screen, so that the bar has to fit different widths.
  for (const Vector2Int screen : {Vector2Int{1080, 1920}, Vector2Int{1280, 720}, Vector2Int{180, 320}}) {
    SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
    Engine::HeadlessBackend::Config config;
    config.screenSize = screen;
    ::Test::GameHarness game(1, config);
    const GameObject* gear = game.FindActive("TappedSettings");
    ASSERT_NE(gear, nullptr);
    // Two more, as the bar is to get (music, statistics): eight in all with the flag.
    for (const char* name : {"Extra1", "Extra2"})
      game.scene().CreateUIObject(name, gear->transform()->parent())->rectTransform()->sizeDelta = {150, 150};
    // Gives the layout a frame to place the two added buttons before their corners are read.
    game.Frames(1);
    std::vector<std::array<Vector3, 4>> shown;
    for (const Transform* child : gear->transform()->parent()->children())
      if (child->gameObject()->activeInHierarchy())
        shown.push_back(child->gameObject()->rectTransform()->GetWorldCorners());
    // Hidden children were left out above, so the number may vary; at least seven keeps the
    // comparisons below meaningful.
    ASSERT_GE(shown.size(), 7u);
    // Corner 0 is on the left edge and corner 2, diagonally opposite, on the right.
    const auto width = [](const std::array<Vector3, 4>& c) { return c[2].x - c[0].x; };
    const auto screenArea = game.FindActive("ScreenLayout")->rectTransform()->GetWorldCorners();
    for (std::size_t i = 0; i < shown.size(); ++i) {
      // The tolerance absorbs rounding in the layout, here and at the screen edges.
      EXPECT_NEAR(width(shown[i]), width(shown[0]), 1e-3f) << "button " << i;
      EXPECT_GE(shown[i][0].x, screenArea[0].x - 1e-3f) << "button " << i;
      EXPECT_LE(shown[i][2].x, screenArea[2].x + 1e-3f) << "button " << i;
      // The first button has no neighbour to its left. For the others the children must be in
      // order from left to right, with a gap between them, as touching edges fail too.
      if (i > 0) {
        EXPECT_GT(shown[i][0].x, shown[i - 1][2].x) << "button " << i << " overlaps the one before";
      }
    }
  }
}
