/*
 * Lays out the chapter end card from shared screen parts and stores each picture, label and the
 * right button in the PanelChapterEnd component. The component is created first, because both
 * buttons capture it in their handlers.
 */
#include "app/ChapterEndPanel.h"

#include "app/ScreenParts.h"
#include "game/screens/PanelChapterEnd.h"

using namespace ScreenParts;

void BuildChapterEnd(Scene& scene, Transform* ui) {
  const PanelFrame frame = Panel(scene, "PanelChapterEnd", ui, 1080);
  auto* panel = frame.root->AddComponent<PanelChapterEnd>();
  panel->mainContainer = frame.mainContainer;
  // The two chapter pictures get no sprite here and sit 300 units to either side of the centre.
  panel->imageChapterLeft = Picture(scene, "imageChapterLeft", frame.card, nullptr, {170, 170}, -300, 60);
  panel->imageChapterRight = Picture(scene, "imageChapterRight", frame.card, nullptr, {170, 170}, 300, 60);
  panel->imageMascot = Picture(scene, "imageMascot", frame.card, Art("Images/mascot"), {210, 210}, 0, 30);
  panel->textTitle =
      LabelAt(scene, "textTitle", frame.card, {820, 120}, 0, 250, Look::HEADLINE, Color::White(), FontStyle::Bold);
  panel->textGameComplete =
      LabelAt(scene, "textGameComplete", frame.card, {800, 130}, 0, 380, Look::BODY, Look::NUT_TEXT);
  panel->textLevel = LabelAt(scene, "textLevel", frame.card, {800, 80}, 0, 520, Look::TITLE, Look::TEXT_MUTED);
  panel->textLevelCaption =
      LabelAt(scene, "textLevelCaption", frame.card, {800, 64}, 0, 596, Look::BODY, Look::TEXT_MUTED);
  panel->textScore =
      LabelAt(scene, "textScore", frame.card, {800, 80}, 0, 690, Look::TITLE, Color::White(), FontStyle::Bold);
  // AutoplayBot finds this button as "PanelChapterEnd/TappedCancel" and the next one as
  // "buttonRight", so renaming either object stops the bot from pressing it.
  Pill(scene, "TappedCancel", frame.card, FOOT_BUTTON, -FOOT_GAP, 850, GREY_BUTTON, "BUTTON_MENU", panel,
       [panel] { panel->TappedCancel(); });
  panel->buttonRight = RoundButton(scene, "buttonRight", frame.card, Art("Images/icon_forward"), 200, panel,
                                   [panel] { panel->TappedRetryOrNext(); });
  // RoundButton is given a size but no position, so the button is placed afterwards, mirroring the
  // menu button across the centre.
  FromTop(panel->buttonRight->gameObject(), {200, 200}, FOOT_GAP, 825);
}
