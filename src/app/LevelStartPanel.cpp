/*
 * Stacks an emblem, name, time and score over a middle area used by a hint and a table of rows,
 * with two buttons at the foot. The PanelLevelStart component is created first, because its fields
 * take the widgets as they are made and the buttons call back into it.
 */
#include "app/LevelStartPanel.h"

#include <fmt/format.h>

#include "app/ScreenParts.h"
#include "game/screens/LevelInfoPointRow.h"
#include "game/screens/PanelLevelStart.h"

using namespace ScreenParts;

void BuildLevelStart(Scene& scene, Transform* ui) {
  // The rows take 13 * 56 = 728, from 506 to 1234, and so end 56 above the foot buttons at 1290.
  // One more row would just touch them.
  constexpr int ROWS = 13;
  constexpr float ROW_HEIGHT = 56;
  const PanelFrame frame = Panel(scene, "PanelLevelStart", ui, 1470);
  auto* panel = frame.root->AddComponent<PanelLevelStart>();
  panel->mainContainer = frame.mainContainer;
  panel->imageLevel = Picture(scene, "imageLevel", frame.card, nullptr, {190, 190}, 0, 56);
  // Tolvi beside the chapter's emblem, there when a level starts and when one is won.
  Picture(scene, "Mascot", frame.card, Art("Images/mascot"), {170, 170}, -320, 46);
  panel->textLevelName =
      LabelAt(scene, "textLevelName", frame.card, {820, 110}, 0, 258, Look::HEADLINE, Color::White(), FontStyle::Bold);
  Picture(scene, "Clock", frame.card, Art("Images/icon_time"), {44, 44}, -340, 388, Look::TEXT_MUTED);
  panel->textLevelTime =
      LabelAt(scene, "textLevelTime", frame.card, {330, 60}, -145, 380, Look::BODY, Look::TEXT_MUTED);
  panel->textLevelTime->alignment = TextAnchor::MiddleLeft;
  panel->textScore =
      LabelAt(scene, "textScore", frame.card, {380, 60}, 200, 380, Look::BODY, Color::White(), FontStyle::Bold);
  panel->textScore->alignment = TextAnchor::MiddleRight;

  // The hint covers 560 to 980, inside the rows' area of 506 to 1234, so hint and rows would
  // overlap if both had something to show.
  panel->textHint = LabelAt(scene, "textHint", frame.card, {760, 420}, 0, 560, Look::BODY, Look::TEXT_MUTED);
  panel->textListCaption =
      LabelAt(scene, "textListCaption", frame.card, {820, 56}, 0, 444, Look::SMALL + 4, Look::NUT_TEXT);
  GameObject* list = Node(scene, "Rows", frame.card);
  FromTop(list, {820, ROWS * ROW_HEIGHT}, 0, 506);
  for (int i = 0; i < ROWS; ++i) {
    GameObject* object = Node(scene, fmt::format("LevelInfoPointRow_{}", i), list->transform());
    FromTop(object, {820, ROW_HEIGHT}, 0, static_cast<float>(i) * ROW_HEIGHT);
    auto* row = object->AddComponent<LevelInfoPointRow>();
    // Pushed from top to bottom, so the index in rowPointElements is the row's number; index 0 is
    // the heading, which leaves 12 rows for data.
    panel->rowPointElements.push_back(row);
    const bool heading = i == 0;
    const Color color = heading ? Look::TEXT_MUTED : Color::White();
    row->textNumber = LabelAt(scene, "textNumber", object->transform(), {200, ROW_HEIGHT}, -300, 0, Look::BODY, color,
                              FontStyle::Bold);
    row->textTime = LabelAt(scene, "textTime", object->transform(), {300, ROW_HEIGHT}, -20, 0, Look::BODY, color);
    row->textPoint =
        LabelAt(scene, "textPoint", object->transform(), {250, ROW_HEIGHT}, 285, 0, Look::BODY, color, FontStyle::Bold);
    row->textPoint->alignment = TextAnchor::MiddleRight;
    // From 27 to 30 down a row of 56, the rule crosses the row's middle, not its edge.
    row->imageLine =
        Picture(scene, "imageLine", object->transform(), nullptr, {820, 3}, 0, ROW_HEIGHT / 2 - 1, Look::RULE);
    row->imageLine->preserveAspect = false;
  }
  Pill(scene, "UserTappedCancel", frame.card, FOOT_BUTTON, -FOOT_GAP, 1290, GREY_BUTTON, "BUTTON_MENU", panel,
       [panel] { panel->UserTappedCancel(); });
  Pill(scene, "UserTappedOK", frame.card, FOOT_BUTTON, FOOT_GAP, 1290, ACCENT_BUTTON, "BUTTON_PLAY", panel,
       [panel] { panel->UserTappedOK(); });
}
