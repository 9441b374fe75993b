#include "app/PausePanel.h"

#include "app/ScreenParts.h"
#include "game/screens/PanelPause.h"

using namespace ScreenParts;

RectTransform* BuildPause(Scene& scene, Transform* ui) {
  GameObject* root = Node(scene, "PanelPause", ui);
  root->rectTransform()->Stretch();
  auto* panel = root->AddComponent<PanelPause>();
  // In the counter's row at the other side, where the menu's video button is while the menu shows.
  Button* button =
      RoundButton(scene, "TappedPause", ui, Art("Images/button_pause"), 120, panel, [panel] { panel->TappedPause(); });
  RectTransform* place = button->rectTransform();
  place->anchorMin = place->anchorMax = place->pivot = {1, 1};
  place->anchoredPosition = {-Style::MARGIN, -45};
  panel->buttonPause = button->gameObject();

  const PanelFrame frame = Panel(scene, "PauseFrame", root->transform(), 560);
  panel->mainContainer = frame.mainContainer;
  Caption(LabelAt(scene, "textTitle", frame.card, {820, 120}, 0, 80, Look::HEADLINE, Color::White(), FontStyle::Bold),
          "TITLE_PAUSED");
  Pill(scene, "TappedMenu", frame.card, FOOT_BUTTON, -FOOT_GAP, 330, GREY_BUTTON, "BUTTON_MENU", panel,
       [panel] { panel->TappedMenu(); });
  Pill(scene, "TappedResume", frame.card, FOOT_BUTTON, FOOT_GAP, 330, ACCENT_BUTTON, "BUTTON_RESUME", panel,
       [panel] { panel->TappedResume(); });
  return place;
}
