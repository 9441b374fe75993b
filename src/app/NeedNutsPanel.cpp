/*
 * Builds a dialog with a title, a detail text and two buttons, one to cancel and one to watch an
 * ad; PanelNeedNuts receives the texts to fill and the taps.
 */
#include "app/NeedNutsPanel.h"

#include "app/ScreenParts.h"
#include "game/screens/PanelNeedNuts.h"

using namespace ScreenParts;

void BuildNeedNuts(Scene& scene, Transform* ui) {
  const PanelFrame frame = Panel(scene, "PanelNeedNuts", ui, 940);
  auto* panel = frame.root->AddComponent<PanelNeedNuts>();
  panel->mainContainer = frame.mainContainer;
  Picture(scene, "Hazelnut", frame.card, Art("Images/hazelnut"), {170, 170}, 0, 50);
  panel->textTitle =
      LabelAt(scene, "textTitle", frame.card, {820, 170}, 0, 240, Look::TITLE, Color::White(), FontStyle::Bold);
  panel->textDetail = LabelAt(scene, "textDetail", frame.card, {800, 190}, 0, 420, Look::BODY, Look::TEXT_MUTED);
  Pill(scene, "TappedCancel", frame.card, FOOT_BUTTON, -FOOT_GAP, 700, GREY_BUTTON, "BUTTON_CANCEL", panel,
       [panel] { panel->TappedCancel(); });
  // Filled by Pill through its last argument, so it can be used only after that call.
  Text* caption = nullptr;
  panel->buttonWatchAds = Pill(
      scene, "buttonWatchAds", frame.card, FOOT_BUTTON, FOOT_GAP, 700, ACCENT_BUTTON, "BUTTON_INFO_RETRY_WITH_AD",
      panel, [panel] { panel->TappedWatchAd(); }, &caption);
  Picture(scene, "Video", panel->buttonWatchAds->transform(), Art("Images/icon_video"), {64, 64}, -140, 43);
  // The left inset is wider to keep the caption off the video picture.
  caption->rectTransform()->Stretch(100, 12, 24, 12);
}
