/*
 * Builds the retry card from the shared builders and stores its texts, picture and two retry
 * buttons in the PanelRetry component, which also receives the taps of all three buttons.
 */
#include "app/RetryPanel.h"

#include "app/ScreenParts.h"
#include "game/screens/PanelRetry.h"

using namespace ScreenParts;

void BuildRetry(Scene& scene, Transform* ui) {
  const PanelFrame frame = Panel(scene, "PanelRetry", ui, 880);
  auto* panel = frame.root->AddComponent<PanelRetry>();
  panel->mainContainer = frame.mainContainer;
  panel->textInfo =
      LabelAt(scene, "textInfo", frame.card, {820, 120}, 0, 70, Look::HEADLINE, Color::White(), FontStyle::Bold);

  panel->buttonRetryWithNuts = Pill(
      scene, "buttonRetryWithNuts", frame.card, {760, 210}, 0, 250, ACCENT_BUTTON, nullptr, panel,
      [panel] { panel->TappedRetryWithHazelnut(); }, &panel->textRetryInfo);
  Transform* nuts = panel->buttonRetryWithNuts->transform();
  // Insets of 100 below and 14 above in the 210 high button end the caption 110 from the top, just
  // over the hazelnut at 112.
  panel->textRetryInfo->rectTransform()->Stretch(40, 100, 40, 14);
  panel->imageRetryNut = Picture(scene, "Hazelnut", nuts, Art("Images/hazelnut"), {80, 80}, -70, 112);
  panel->textRetryPrice =
      LabelAt(scene, "textRetryPrice", nuts, {200, 86}, 70, 110, Look::TITLE, Look::NUT_TEXT, FontStyle::Bold);
  // The price box starts at 70 - 100 = -30, where the picture ends (-70 + 40), so left alignment
  // keeps the number beside it.
  panel->textRetryPrice->alignment = TextAnchor::MiddleLeft;

  panel->buttonRetryWithAds = Pill(
      scene, "buttonRetryWithAds", frame.card, {760, 170}, 0, 500, ACCENT_BUTTON, nullptr, panel,
      [panel] { panel->TappedRetryWithAd(); }, &panel->textAdInfo);
  Picture(scene, "Video", panel->buttonRetryWithAds->transform(), Art("Images/icon_video"), {76, 76}, -300, 47);
  // The icon ends 118 from the button's left edge (380 - 300 + 38), so the inset of 130 clears it.
  panel->textAdInfo->rectTransform()->Stretch(130, 12, 40, 12);

  Pill(scene, "TappedCancel", frame.card, {460, 140}, 0, 700, GREY_BUTTON, "BUTTON_CANCEL", panel,
       [panel] { panel->TappedCancel(); });
}
