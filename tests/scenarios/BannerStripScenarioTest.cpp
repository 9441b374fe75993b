/*
 * Runs the whole game headless in three window shapes and compares where named objects land on
 * screen with the place of the advertising banner. Locate turns an object's name into a Place by
 * parsing the JSON line that ScriptPlayer produces, so the checks rest on the same numbers a
 * script would see. The banner arrives some frames after the start, so WithBanner has to run
 * before the banner is located. A last test switches banners off and expects the counter up in the
 * strip.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/ScriptPlayer.h"
#include "engine/GameObject.h"
#include "game/progress/ProgressManager.h"
#include "game/screens/MenuController.h"
#include "game/screens/MenuLevelItem.h"
#include "game/screens/PanelConfirm.h"
#include "game/screens/PanelNeedNuts.h"
#include "game/screens/PanelRetry.h"
#include "support/GameHarness.h"

namespace {

// Screen rectangle whose y is the lower edge and grows upward, so "a lies below b" is written
// a.top() <= b.y. The defaulted comparison covers all five fields, visibility included.
struct Place {
  int x = 0, y = 0, w = 0, h = 0;
  bool visible = false;
  int top() const { return y + h; }
  bool operator==(const Place&) const = default;
};

// What the script's locate step prints for the active object of that name.
Place Locate(::Test::GameHarness& game, const std::string& name) {
  const Engine::GameObject* object = game.FindActive(name);
  EXPECT_NE(object, nullptr) << name;
  // EXPECT_NE records the failure but lets the function go on, so this return keeps a null object
  // from being dereferenced below.
  if (!object) return {};
  const nlohmann::json line = nlohmann::json::parse(ScriptPlayer::RectLine(game.app().scene(), *object, name));
  EXPECT_EQ(line.at("event"), "rect");
  EXPECT_EQ(line.at("name"), name);
  return {line.at("x"), line.at("y"), line.at("w"), line.at("h"), line.at("visible")};
}

::Test::GameHarness& WithBanner(::Test::GameHarness& game) {
  // Polls frame by frame and stops as soon as the banner is active. The limit of 300 frames turns
  // a banner that never comes into a failed check instead of an endless loop.
  for (int frame = 0; frame < 300 && !game.FindActive("AdBanner"); ++frame) game.Frames(1);
  EXPECT_NE(game.FindActive("AdBanner"), nullptr) << "the simulated network fills its banner";
  return game;
}

struct Shape {
  const char* name;
  Engine::Vector2Int screen;
};

// GoogleTest finds this by argument lookup and prints the shape's name for a failing parameter
// instead of its raw bytes.
void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.name; }

class BannerStrip : public ::testing::TestWithParam<Shape> {
 protected:
  Engine::HeadlessBackend::Config Screen() const { return {GetParam().screen, {}, 1.0 / 60}; }
};

}  // namespace

// On every screen the player meets, in every window shape, the counter lies below the banner and
// nothing is drawn over it, and a panel's card starts below the counter.
TEST_P(BannerStrip, TheCounterIsInViewBelowTheBannerOnTheMenuTheBoardAndEveryPanel) {
  ::Test::GameHarness game(1, Screen(), Engine::AdSimulation{});
  ProgressManager* progress = ProgressManager::Instance();
  MenuController* menu = MenuController::Instance();
  // The balance is set before the tap because it decides which panel opens: 10 hazelnuts lead to
  // PanelNeedNuts, 1000 to PanelConfirm.
  const auto openLockedChapter = [&](int hazelnuts) {
    progress->hazelnuts(hazelnuts);
    menu->ShowMenu();
    menu->menuLevelItems[1]->UserTapped();
  };
  // The order matters, as each entry starts from the screen the one before left open: OK on the
  // level panel gives the board, failing that board gives the retry panel, and cancelling there
  // ends the chapter. A null card marks a screen without a panel to measure.
  const std::vector<std::tuple<const char*, std::function<void()>, const char*>> screens = {
      {"menu", [] {}, nullptr},
      {"level panel", [&] { menu->StartChapter(0); }, "PanelLevelStart/Card"},
      {"board",
       [&] {
         game.PressOk();
         game.Seconds(0.5);
       },
       nullptr},
      {"retry panel",
       [&] {
         progress->hazelnuts(100);
         game.FailLevel();
       },
       "PanelRetry/Card"},
      {"chapter end panel", [&] { game.scene().FindObjectOfType<PanelRetry>()->TappedCancel(); },
       "PanelChapterEnd/Card"},
      {"missing hazelnuts panel", [&] { openLockedChapter(10); }, "PanelNeedNuts/Card"},
      {"confirmation panel",
       [&] {
         PanelNeedNuts::Instance()->TappedCancel();
         openLockedChapter(1000);
       },
       "PanelConfirm/Card"},
  };
  WithBanner(game);
  const Place banner = Locate(game, "AdBanner");
  EXPECT_TRUE(banner.visible);
  for (const auto& [screen, open, card] : screens) {
    open();
    game.Frames(2);
    const Place counter = Locate(game, "imageHazelnut");
    EXPECT_TRUE(counter.visible) << screen;
    // Touching edges pass: the counter's top may equal the banner's lower edge.
    EXPECT_LE(counter.top(), banner.y) << screen;
    EXPECT_GT(counter.y, 0) << screen;
    if (card) {
      EXPECT_LE(Locate(game, card).top(), counter.y) << screen;
    }
  }
}

// The strip is kept from the first frame: the banner's arrival moves nothing.
TEST_P(BannerStrip, TheMenuDoesNotMoveWhenTheBannerArrives) {
  ::Test::GameHarness game(1, Screen(), Engine::AdSimulation{});
  // Without this precondition both measurements could be taken with the banner present, and the
  // comparison would prove nothing.
  ASSERT_EQ(game.FindActive("AdBanner"), nullptr) << "the first frame comes before the banner's fill";
  const Place counter = Locate(game, "imageHazelnut");
  const Place tile = Locate(game, "MenuLevelItem");
  WithBanner(game);
  EXPECT_EQ(Locate(game, "imageHazelnut"), counter);
  EXPECT_EQ(Locate(game, "MenuLevelItem"), tile);
}

// The lambda supplies the last part of each test's name, so the shape names must be unique and
// contain no spaces.
INSTANTIATE_TEST_SUITE_P(WindowShapes, BannerStrip,
                         ::testing::Values(Shape{"Portrait", {540, 960}}, Shape{"Landscape", {1280, 720}},
                                           Shape{"Square", {800, 800}}),
                         [](const auto& shape) { return std::string(shape.param.name); });

// Without banners (an unsupported device, or banners switched off for a film) the screens take the
// whole safe area, and a board cell under a panel's backdrop is not in view.
TEST(BannerStripOff, WithoutBannersTheScreensReachTheTopAndACoveredCellIsNotInView) {
  Engine::AdSimulation noBanner;
  noBanner.banner = false;
  ::Test::GameHarness game(1, {{540, 960}, {}, 1.0 / 60}, noBanner);
  game.Seconds(2);
  EXPECT_EQ(game.FindActive("AdBanner"), nullptr);
  const Place counter = Locate(game, "imageHazelnut");
  EXPECT_TRUE(counter.visible);
  // On a screen 960 high the counter's top must lie above 885.
  EXPECT_GT(counter.top(), 960 - 75) << "the counter sits in the top strip a banner would take";

  MenuController::Instance()->StartChapter(0);
  game.Frames(2);
  EXPECT_FALSE(Locate(game, "NumberItem_0_0").visible) << "under the level panel's backdrop";
  game.PressOk();
  game.Frames(2);
  const Place cell = Locate(game, "NumberItem_0_0");
  EXPECT_TRUE(cell.visible);
  EXPECT_GT(cell.w, 0);
  // The sides are whole pixels, so rounding may make them differ by one.
  EXPECT_NEAR(cell.w, cell.h, 1) << "a square cell";
}
