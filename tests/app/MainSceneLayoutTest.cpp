#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/GameParams.h"
#include "game/gameplay/NumberItem.h"
#include "support/GameHarness.h"
#include "zv/language/PanelLanguageSelection.h"

namespace {

struct Fit {
  int cols, rows;
  float pitch;   // world units between cell centres
  float boardY;  // world height of the board's centre
};

void ExpectFit(const GameController* game, const Fit& fit) {
  ASSERT_EQ(game->col, fit.cols);
  ASSERT_EQ(game->row, fit.rows);
  const Engine::Transform* first = game->numberGrid[0][0]->transform();
  EXPECT_NEAR(first->localScale().x, 0.85f * fit.pitch, 1e-5);
  EXPECT_NEAR(first->localPosition().x, -fit.pitch * static_cast<float>(fit.cols - 1) / 2, 1e-5);
  EXPECT_NEAR(first->localPosition().y, fit.pitch * static_cast<float>(fit.rows - 1) / 2, 1e-5);
  EXPECT_NEAR(game->transform()->position().x, 0, 1e-6);
  EXPECT_NEAR(game->transform()->position().y, fit.boardY, 1e-6);
}

}  // namespace

// A 1080x1920 screen: 192 canvas units a world unit. The safe area's strip takes the bottom 50
// pixels and the banner's the top 150 units, so the band between the bars (48 units in from the
// sides, 160 from the bottom, 220 from the top) is 984 x 1340 with its centre 80 units below the
// screen's. Its 5 rows of 4 are 984 / (4 x 192) apart. Fitted under the banner, the board was 6 rows
// of 3 reaching 150 units higher, its top row under the banner.
TEST(MainSceneLayout, TheBoardIsFittedToTheGameAreaLeftAfterTheBannerStrip) {
  ::Test::GameHarness game;
  ExpectFit(GameController::Instance(), {4, 5, 1.28125f, -0.4166667f});
}

// 1280x720: the canvas is 1080 units high, 108 a world unit, the safe area's strip is 75 units and
// the banner's 150. The band is 1824 x 475, its centre 67.5 units below the screen's.
TEST(MainSceneLayout, TheBoardFollowsAResizedWindowAndTheNextRunTakesTheGridOfItsShape) {
  ::Test::GameHarness game;
  game.backend().config().screenSize = {1280, 720};
  game.backend().config().safeArea = {0, 0, 1280, 720};
  game.Frames(1);
  EXPECT_FLOAT_EQ(GameParams::Instance()->CANVAS_CONVERT, 108);
  // The run in progress keeps its 5 rows of 4, now 475 / (5 x 108) apart.
  ExpectFit(GameController::Instance(), {4, 5, 0.8796296f, -0.625f});

  game.StartChapter(0);
  ExpectFit(GameController::Instance(), {6, 3, 1.4660494f, -0.625f});
  game.PlayLevel();
  EXPECT_EQ(GameController::Instance()->currentLevel, 1);
}

// The menu is shown during the first frame's starts; its flag must be there in that frame's picture,
// not a blank square until the next.
TEST(MainSceneLayout, TheFirstFrameShowsTheMenuWithTheFlagOfItsLanguage) {
  ::Test::GameHarness game;  // one frame run
  const Engine::GameObject* flag = game.FindActive("ButtonChangeLanguage/imageFlag");
  ASSERT_NE(flag, nullptr);
  const Engine::Image* image = flag->GetComponent<Engine::Image>();
  ASSERT_NE(image->sprite, nullptr);
  EXPECT_EQ(image->sprite, ZV::Multilanguage::PanelLanguageSelection::GetFlagByLang("en"));
  EXPECT_EQ(game.log().Count("Flag does not exist"), 0);
}
