/*
 * Anchors a pill to the top left corner, with the icon at its left and the balance text in the
 * rest, and returns pointers to both.
 */
#include "app/HazelnutCounter.h"

#include "app/ScreenParts.h"

using namespace ScreenParts;

HazelnutCounter BuildHazelnutCounter(Scene& scene, Transform* ui) {
  HazelnutCounter counter;
  GameObject* pill = Node(scene, "HazelnutCounter", ui);
  pill->rectTransform()->Place({0, 1}, {330, 120}, {Style::MARGIN, -45}, {0, 1});
  AddSliced(pill, Art("Images/button_back"), Look::CARD)->raycastTarget = false;
  counter.icon = Picture(scene, "imageHazelnut", pill->transform(), Art("Images/hazelnut"), {96, 96}, 0, 0);
  counter.icon->rectTransform()->Place({0, 0.5f}, {96, 96}, {20, 0}, {0, 0.5f});
  counter.balance = Label(scene, "textHazelnuts", pill->transform(), Look::TITLE, Look::NUT_TEXT, FontStyle::Bold,
                          TextAnchor::MiddleLeft);
  // The icon ends at 20 + 96 = 116, so the left inset of 134 leaves 18 between them.
  counter.balance->rectTransform()->Stretch(134, 8, 24, 8);
  return counter;
}
