/*
 * Puts a PanelConfirm component on the root of a new panel frame, hands it the labels it fills,
 * and routes the taps of two pills back to its methods.
 */
#include "app/ConfirmPanel.h"

#include "app/ScreenParts.h"
#include "game/screens/PanelConfirm.h"

using namespace ScreenParts;

void BuildConfirm(Scene& scene, Transform* ui) {
  const PanelFrame frame = Panel(scene, "PanelConfirm", ui, 760);
  auto* panel = frame.root->AddComponent<PanelConfirm>();
  panel->mainContainer = frame.mainContainer;
  panel->textTitle =
      LabelAt(scene, "textTitle", frame.card, {820, 120}, 0, 60, Look::TITLE, Color::White(), FontStyle::Bold);
  panel->textDetail = LabelAt(scene, "textDetail", frame.card, {800, 230}, 0, 220, Look::BODY, Look::TEXT_MUTED);
  // Both lambdas copy the pointer, because the local variable is gone by the time of a tap.
  Pill(scene, "UserTappedCancel", frame.card, FOOT_BUTTON, -FOOT_GAP, 540, GREY_BUTTON, "BUTTON_CANCEL", panel,
       [panel] { panel->UserTappedCancel(); });
  Pill(scene, "UserTappedOK", frame.card, FOOT_BUTTON, FOOT_GAP, 540, ACCENT_BUTTON, "BUTTON_OK", panel,
       [panel] { panel->UserTappedOK(); });
}
