/*
 * Checks the animations laid over the number board: the pop and burst of a correct tap, the wave
 * and swelling progress square of a won level, and the ring and wobble of a wrong tap. The helpers
 * reach the animated parts through each cell's named children and through the GameController
 * instance, so a harness must exist before they are called. Since the frame of a peak is not
 * fixed, the tests sample frame by frame and keep the largest value seen. ExpectAtRest then
 * confirms that the board has returned to its resting look.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "app/Style.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/gameplay/BoardFeedback.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/NumberItem.h"
#include "support/GameHarness.h"

using namespace Engine;
using State = NumberItem::State;

namespace {

// Searches direct children only and returns the first match, or null when no child carries the
// name.
GameObject* Part(const NumberItem* cell, const std::string& name) {
  for (Transform* child : cell->transform()->children())
    if (child->gameObject()->name() == name) return child->gameObject();
  return nullptr;
}

float SlotScale(const NumberItem* cell) { return Part(cell, "Slot")->transform()->localScale().x; }
Color SlotColor(const NumberItem* cell) { return Part(cell, "Slot")->GetComponent<SpriteRenderer>()->color; }

BoardFeedback* Feedback() { return GameController::Instance()->GetComponent<BoardFeedback>(); }

Image* ProgressSquare(int level) {
  return GameController::Instance()->levelProgressSprites[static_cast<std::size_t>(level)];
}
// The outline is found by position, not by name: it has to stay the first child of its progress
// square.
Image* Outline(int level) {
  return ProgressSquare(level)->transform()->GetChild(0)->gameObject()->GetComponent<Image>();
}

// Every cell at rest: tiles at their size and colour, nothing turned, no burst.
void ExpectAtRest() {
  EXPECT_FALSE(Feedback()->animating());
  for (auto& column : GameController::Instance()->numberGrid) {
    for (const NumberItem* cell : column) {
      // The comparison is exact, so an animation has to end by setting the resting value itself;
      // stopping at 1.001 would fail here.
      EXPECT_EQ(SlotScale(cell), 1.0f);
      EXPECT_EQ(SlotColor(cell), Style::SLOT);
      EXPECT_EQ(cell->transform()->localRotationZ(), 0.0f);
      EXPECT_FALSE(Part(cell, "Flash")->activeSelf());
    }
  }
}

}  // namespace

TEST(BoardFeedback, ACorrectTapPopsItsTileAndBurstsWhileTheCellLooksAsTheRulesSay) {
  ::Test::GameHarness game;
  game.StartChapter(0);
  game.Seconds(2);
  NumberItem* one = game.CellShowing(1);
  game.Tap(one);
  ASSERT_EQ(one->state, State::hidden);
  // The cell's own image is already clear while the pop plays on the Slot child, so the animation
  // does not delay what the rules show.
  EXPECT_EQ(one->image->color, Color::Clear());
  EXPECT_TRUE(Part(one, "Flash")->activeSelf());
  float largest = SlotScale(one);
  for (int frame = 0; frame < 10; ++frame) {
    game.Frames(1);
    largest = std::max(largest, SlotScale(one));
  }
  EXPECT_GT(largest, 1.08f);
  // Ten frames of the pop have already run, so waiting its full length again is sure to pass its
  // end.
  game.Seconds(BoardFeedback::POP_TIME);
  ExpectAtRest();
  EXPECT_EQ(GameController::Instance()->tappedNumbers, std::vector<int>{1});
}

TEST(BoardFeedback, AWonLevelSendsAWaveOverTheBoardAndPopsItsFramedProgressSquare) {
  ::Test::GameHarness game;
  game.StartChapter(0);
  EXPECT_EQ(Outline(0)->color, Style::PROGRESS_OUTLINE);
  game.PlayLevel();
  // Level 0 is now won, so square 0 must carry the done outline while square 1, the level to play
  // next, is still pending.
  ASSERT_EQ(GameController::Instance()->currentLevel, 1);
  EXPECT_EQ(Outline(0)->color, Style::PROGRESS_OUTLINE_DONE);
  EXPECT_EQ(Outline(1)->color, Style::PROGRESS_OUTLINE);

  // Every tile takes the accent colour once, the nearest first, and the square swells.
  int tinted = 0;
  float squareLargest = 1;
  for (int frame = 0; frame < 60; ++frame) {
    game.Frames(1);
    squareLargest = std::max(squareLargest, ProgressSquare(0)->transform()->localScale().x);
    for (auto& column : GameController::Instance()->numberGrid)
      for (const NumberItem* cell : column) tinted += SlotColor(cell) != Style::SLOT ? 1 : 0;
  }
  // The sum counts cells per frame, not distinct cells: one tile tinted for six frames adds 6.
  // More than 90 such hits are needed over the 60 frames.
  EXPECT_GT(tinted, 18 * 5);
  EXPECT_GT(squareLargest, 1.2f);
  ExpectAtRest();
  EXPECT_EQ(ProgressSquare(0)->transform()->localScale().x, 1.0f);
  EXPECT_EQ(ProgressSquare(0)->color, GameController::PROGRESS_DONE);

  game.StartChapter(0);
  game.Frames(1);
  EXPECT_EQ(Outline(0)->color, Style::PROGRESS_OUTLINE) << "a new run frames every square as pending again";
}

TEST(BoardFeedback, AWrongTapRingsAndShakesOnlyThatSquareUntilTheBoardIsCleared) {
  ::Test::GameHarness game;
  game.StartChapter(0);
  game.Seconds(2);
  NumberItem* two = game.CellShowing(2);
  game.Tap(two);
  ASSERT_EQ(two->state, State::failedNumber);
  EXPECT_EQ(two->image->color, (Color{0.5f, 0.5f, 0.75f, 1})) << "the tint stays as the rules give it";
  // Counting over the whole board catches a ring on a wrong cell, which a look at the tapped cell
  // alone would miss.
  int rings = 0;
  for (auto& column : GameController::Instance()->numberGrid)
    for (const NumberItem* cell : column) rings += Part(cell, "Mark")->activeSelf() ? 1 : 0;
  EXPECT_EQ(rings, 1);
  EXPECT_TRUE(Part(two, "Mark")->activeSelf());

  float turned = 0;
  for (int frame = 0; frame < 30; ++frame) {
    game.Frames(1);
    // The tile may turn either way, so the angle is compared without its sign.
    turned = std::max(turned, std::fabs(two->transform()->localRotationZ()));
  }
  EXPECT_GT(turned, 5.0f);
  game.Seconds(BoardFeedback::WOBBLE_TIME);
  ExpectAtRest();
  EXPECT_TRUE(Part(two, "Mark")->activeSelf()) << "the ring stays while the numbers are shown";

  // Once the numbers are hidden again the ring has to go too, although the wobble ended long
  // before.
  game.Seconds(2);
  ASSERT_EQ(two->state, State::hidden);
  EXPECT_FALSE(Part(two, "Mark")->activeSelf());
}

TEST(BoardFeedback, ARunOnTheGridOfANewWindowShapeGetsItsFeedbackOnEveryNewCell) {
  ::Test::GameHarness game;
  game.StartChapter(0);
  game.Seconds(2);
  // This wrong tap makes the feedback run on the first grid's cells, so the later checks also
  // cover the change from used cells to new ones.
  game.Tap(game.CellShowing(2));
  game.Seconds(2.5);
  ASSERT_EQ(GameController::Instance()->col * GameController::Instance()->row, 20);

  game.backend().config().screenSize = {1200, 1200};
  game.Frames(2);
  game.StartChapter(0);
  ASSERT_EQ(GameController::Instance()->col * GameController::Instance()->row, 18) << "a square grid of another shape";
  game.PlayLevel();
  // A set holds each cell once however many frames it stays tinted, so its size can be compared
  // directly with the 18 cells of the grid.
  std::set<const NumberItem*> tinted;
  for (int frame = 0; frame < 60; ++frame) {
    game.Frames(1);
    for (auto& column : GameController::Instance()->numberGrid)
      for (const NumberItem* cell : column)
        if (SlotColor(cell) != Style::SLOT) tinted.insert(cell);
  }
  EXPECT_EQ(tinted.size(), 18u) << "the wave reaches every cell of the new grid";
  ExpectAtRest();
}
