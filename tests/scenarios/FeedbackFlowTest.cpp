/*
 * Drives the rating dialog through real frames and button taps and checks panel positions, fades
 * and texts at set moments. Show opens the like panel; its OK leads to the rate panel and its No
 * to the feedback form, and each of those closes the whole dialog after showing a result. The
 * fixture owns the harness, so each test starts with a new game and a closed dialog. Begin starts
 * the clock that At measures against.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/services/UrlOpener.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/progress/ProgressManager.h"
#include "support/GameHarness.h"
#include "support/UiTaps.h"
#include "zv/core/Params.h"
#include "zv/rating/Feedback.h"

using namespace Engine;
using ZV::Rate::Feedback;

namespace {

// The sequence driven through the frame loop, its moments read against a clock started by Begin.
class FeedbackFlow : public testing::Test {
 protected:
  Feedback* feedback() { return Feedback::Instance(); }
  // Offsets passed to At count from here, not from the previous At: At(0.2) followed by At(0.3)
  // runs only 0.1 s more, and an offset already passed runs no frame. The small slack in At keeps
  // rounding in the summed frame times from costing an extra frame.
  void Begin() { _start = Time::timeAsDouble(); }
  // Runs frames until `seconds` have passed since Begin.
  void At(double seconds) {
    while (Time::timeAsDouble() - _start < seconds - 1e-6) game.Frames(1);
  }
  // A failed ASSERT returns from this helper only; the test itself goes on with its next line.
  void Tap(const char* name) { ASSERT_TRUE(::Test::TapUi(game.app(), name)) << name; }

  float Y(const RectTransform* panel) const { return panel->localPosition().y; }
  // The place above the screen where a panel waits: the centre at 0, plus the canvas height, plus
  // the panel's own height. A canvas of 1000 and a panel of 400 give 1400.
  float WaitingY(const RectTransform* panel) const {
    return 0 + ZV::Core::Params::Instance()->CANVAS_HEIGHT + panel->rect().height;
  }
  float DimmerAlpha() { return feedback()->imageBackground->color.a; }

  ::Test::GameHarness game;
  double _start = 0;
};

TEST_F(FeedbackFlow, ShowFadesTheDimmerInAndSlidesTheLikePanelDownAfterAQuarterSecond) {
  ASSERT_FALSE(feedback()->mainContainer->activeSelf()) << "closed from the start";
  Begin();
  feedback()->Show();
  EXPECT_TRUE(feedback()->mainContainer->activeSelf());
  EXPECT_FALSE(feedback()->containerRate->gameObject()->activeSelf());
  EXPECT_FALSE(feedback()->containerFeedback->gameObject()->activeSelf());
  At(0.2);
  // Only a range is checked in mid-fade, which leaves the curve free; the final 0.8 has to be
  // reached by 0.3 s.
  EXPECT_GT(DimmerAlpha(), 0.3f);
  EXPECT_LT(DimmerAlpha(), 0.8f);
  EXPECT_FLOAT_EQ(Y(feedback()->containerLike), WaitingY(feedback()->containerLike)) << "waits out the delay";
  At(0.3);
  EXPECT_FLOAT_EQ(DimmerAlpha(), 0.8f);
  EXPECT_LT(Y(feedback()->containerLike), WaitingY(feedback()->containerLike));
  At(0.5);
  EXPECT_FLOAT_EQ(Y(feedback()->containerLike), 0);
}

TEST_F(FeedbackFlow, RateNoShowsTheResultWaitsASecondSlidesOutAndCloses) {
  feedback()->Show();
  // The slide-in is over after 0.5 s, so the panel is at rest when its button is tapped.
  game.Seconds(0.6);
  Tap("buttonLikeOK");
  game.Seconds(0.6);
  // Kept to show that the text changes while it is faded: at 0.2 s the old message is still there
  // at under half opacity, at 0.3 s the new one has replaced it, and by 0.5 s it is opaque.
  const std::string message = feedback()->textRateInfo->text;
  EXPECT_FALSE(message.empty());
  Tap("buttonRateNo");
  Begin();
  At(0.2);
  EXPECT_LT(feedback()->textRateInfo->color.a, 0.5f);
  EXPECT_EQ(feedback()->textRateInfo->text, message);
  At(0.3);
  EXPECT_EQ(feedback()->textRateInfo->text, "Thank you! Enjoy the game.");
  At(0.5);
  EXPECT_FLOAT_EQ(feedback()->textRateInfo->color.a, 1);
  // From here the closing runs in steps: the panel rests until about 1.5 s, is out by 1.75 s, the
  // dimmer is still full at 2.0 s, and everything is closed at 2.25 s.
  At(1.45);
  EXPECT_FLOAT_EQ(Y(feedback()->containerRate), 0) << "rests a second with the result";
  At(1.75);
  EXPECT_FLOAT_EQ(Y(feedback()->containerRate), WaitingY(feedback()->containerRate));
  At(2.0);
  EXPECT_FLOAT_EQ(DimmerAlpha(), 0.8f);
  EXPECT_TRUE(feedback()->mainContainer->activeSelf());
  At(2.25);
  EXPECT_FALSE(feedback()->mainContainer->activeSelf());
  EXPECT_FALSE(ProgressManager::Instance()->rateRequestConfirmed());
}

TEST_F(FeedbackFlow, RateYesOpensTheStoreLinkRecordsTheRatingAndClosesHalfASecondLater) {
  feedback()->Show();
  game.Seconds(0.6);
  Tap("buttonLikeOK");
  game.Seconds(0.6);
  Tap("buttonRateOK");
  Begin();
  // Comparing the whole list also rules out a second opening of the link.
  EXPECT_EQ(UrlOpener::openedUrls(), std::vector<std::string>{"market://details?id=org.tolvu.game"});
  EXPECT_TRUE(ProgressManager::Instance()->rateRequestConfirmed()) << "RATE_COMPLETED went out at once";
  At(0.45);
  EXPECT_TRUE(feedback()->mainContainer->activeSelf());
  At(0.5);
  EXPECT_FALSE(feedback()->mainContainer->activeSelf());
  // The rate panel's own closing still runs to its end and closes once more.
  At(2.5);
  EXPECT_FALSE(feedback()->mainContainer->activeSelf());
  EXPECT_EQ(feedback()->textRateInfo->text, "Thank you! Enjoy the game.");
}

TEST_F(FeedbackFlow, LikeNoOpensAnEmptyFormAndNoClosesWithTheResultMessage) {
  feedback()->Show();
  game.Seconds(0.6);
  Tap("buttonLikeNo");
  // Planted so that the empty field at the second opening proves the form was cleared and not
  // merely never filled.
  feedback()->inputFeedback->text("left over");
  game.Seconds(0.6);
  Tap("buttonFeedbackNo");
  // Longer than the 2.0 s within which the form closes, so the next Show starts from a closed
  // dialog.
  game.Seconds(2.1);
  feedback()->Show();
  game.Seconds(0.6);
  Tap("buttonLikeNo");
  EXPECT_EQ(feedback()->inputFeedback->text(), "") << "emptied each time the form is shown";
  EXPECT_TRUE(feedback()->inputFeedback->gameObject()->activeSelf());
  EXPECT_FALSE(feedback()->textFeedbackResult->gameObject()->activeSelf());
  game.Seconds(0.6);
  Tap("buttonFeedbackNo");
  Begin();
  // The field and the result text swap at the tap itself; the result starts fully transparent and
  // fades in by 0.25 s.
  EXPECT_FALSE(feedback()->inputFeedback->gameObject()->activeSelf());
  EXPECT_TRUE(feedback()->textFeedbackResult->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(feedback()->textFeedbackResult->color.a, 0);
  At(0.25);
  EXPECT_FLOAT_EQ(feedback()->textFeedbackResult->color.a, 1);
  At(1.2);
  EXPECT_FLOAT_EQ(Y(feedback()->containerFeedback), 0);
  At(1.5);
  EXPECT_FLOAT_EQ(Y(feedback()->containerFeedback), WaitingY(feedback()->containerFeedback));
  At(2.0);
  EXPECT_FALSE(feedback()->mainContainer->activeSelf());
}

TEST_F(FeedbackFlow, ASecondShowHidesTheOtherPanelsAndBringsTheLikePanelBack) {
  feedback()->Show();
  game.Seconds(0.6);
  Tap("buttonLikeNo");
  game.Seconds(0.6);
  ASSERT_TRUE(feedback()->containerFeedback->gameObject()->activeSelf());
  feedback()->Show();
  EXPECT_FALSE(feedback()->containerFeedback->gameObject()->activeSelf());
  EXPECT_FALSE(feedback()->containerRate->gameObject()->activeSelf());
  EXPECT_TRUE(feedback()->containerLike->gameObject()->activeSelf());
  // No frame has run since Show, so the panel must jump back to its waiting place at once rather
  // than on the next update.
  EXPECT_FLOAT_EQ(Y(feedback()->containerLike), WaitingY(feedback()->containerLike));
  game.Seconds(0.6);
  EXPECT_FLOAT_EQ(Y(feedback()->containerLike), 0);
}

}  // namespace
