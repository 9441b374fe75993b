#include "app/PausePanel.h"

#include "app/ScreenParts.h"
#include "game/screens/PanelPause.h"

using namespace ScreenParts;

namespace {
constexpr float BUTTON = 120;
}  // namespace

void BuildPause(Scene& scene, Transform* ui) {
  GameObject* root = Node(scene, "PanelPause", ui);
  root->rectTransform()->Stretch();
  auto* panel = root->AddComponent<PanelPause>();
  // In the bar below the board, at the thumb's side: clear of the banner at the top of the screen
  // and of the counter, in every window shape.
  Button* button = RoundButton(scene, "TappedPause", ui, Art("Images/button_pause"), BUTTON, panel,
                               [panel] { panel->TappedPause(); });
  button->rectTransform()->Place({1, 0}, {BUTTON, BUTTON}, {-Style::MARGIN, (Style::BOTTOM_BAR_HEIGHT - BUTTON) / 2},
                                 {1, 0});
  panel->buttonPause = button->gameObject();

  const PanelFrame frame = Panel(scene, "PauseFrame", root->transform(), 460);
  panel->mainContainer = frame.mainContainer;
  Caption(LabelAt(scene, "textTitle", frame.card, {820, 120}, 0, 60, Look::HEADLINE, Color::White(), FontStyle::Bold),
          "TITLE_PAUSED");
  Pill(scene, "TappedMenu", frame.card, FOOT_BUTTON, -FOOT_GAP, 250, GREY_BUTTON, "BUTTON_MENU", panel,
       [panel] { panel->TappedMenu(); });
  Pill(scene, "TappedResume", frame.card, FOOT_BUTTON, FOOT_GAP, 250, ACCENT_BUTTON, "BUTTON_RESUME", panel,
       [panel] { panel->TappedResume(); });
}
