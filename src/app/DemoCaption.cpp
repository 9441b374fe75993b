#include "app/DemoCaption.h"

#include <algorithm>

#include "app/Style.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localization/Utility.h"

using namespace Engine;

namespace {

// Two lines of the caption's size, in the strip below the board (its bar and the safe area's strip).
constexpr float BAND_HEIGHT = 250;
constexpr float BAND_BOTTOM = 0;
constexpr Color BAND{0.06f, 0.06f, 0.08f, 0.82f};

DemoCaption* Make(Scene& scene) {
  auto* canvas = scene.FindObjectOfType<Canvas>();
  if (!canvas) return nullptr;
  GameObject* band = scene.CreateUIObject("DemoCaption", canvas->transform());
  RectTransform* rect = band->rectTransform();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 0};
  rect->pivot = {0.5f, 0};
  rect->sizeDelta = {0, BAND_HEIGHT};
  rect->anchoredPosition = {0, BAND_BOTTOM};
  auto* caption = band->AddComponent<DemoCaption>();
  caption->band = band->AddComponent<Image>();
  caption->band->raycastTarget = false;

  GameObject* label = scene.CreateUIObject("DemoCaptionText", band->transform());
  RectTransform* labelRect = label->rectTransform();
  labelRect->anchorMin = {0, 0};
  labelRect->anchorMax = {1, 1};
  labelRect->sizeDelta = {-2 * Style::MARGIN, -Style::MARGIN};
  caption->text = label->AddComponent<Text>();
  caption->text->fontSize = 60;
  caption->text->fontStyle = FontStyle::Bold;
  caption->text->color = Color::White();
  return caption;
}

}  // namespace

void DemoCaption::LateUpdate() {
  const auto* canvas = dynamic_cast<const RectTransform*>(transform()->parent());
  if (!canvas || !band || band->color.a <= 0) return;
  // The band's span at the foot of the canvas, in world units: both canvases share one camera.
  const auto area = canvas->GetWorldCorners();
  const float unit = (area[2].y - area[0].y) / std::max(canvas->rect().height, 1.0f);
  const float low = area[0].y + BAND_BOTTOM * unit, high = low + BAND_HEIGHT * unit;
  const float middle = (area[0].x + area[2].x) / 2;
  // A button at a side of the foot (the board's pause) narrows the band; one across its middle,
  // or sides that leave less than half the width, send it to the head of the screen.
  float left = 0, right = 0;
  bool covers = false;
  for (const Button* button : scene().FindObjectsOfType<Button>()) {
    const RectTransform* rect = button->rectTransform();
    if (!rect || button->gameObject() == gameObject()) continue;
    const auto corners = rect->GetWorldCorners();
    if (corners[0].y >= high || corners[2].y <= low) continue;
    if (corners[0].x > middle) {
      right = std::max(right, (area[2].x - corners[0].x) / unit + Style::SPACING);
    } else if (corners[2].x < middle) {
      left = std::max(left, (corners[2].x - area[0].x) / unit + Style::SPACING);
    } else {
      covers = true;
    }
  }
  if (left + right > canvas->rect().width / 2) covers = true;
  if (covers) left = right = 0;
  RectTransform* own = rectTransform();
  const float y = covers ? 1.0f : 0.0f;
  own->anchorMin = {0, y};
  own->anchorMax = {1, y};
  own->pivot = {0.5f, y};
  own->sizeDelta = {-(left + right), BAND_HEIGHT};
  own->anchoredPosition = {(left - right) / 2, covers ? -BAND_BOTTOM : BAND_BOTTOM};
}

void DemoCaption::Show(Scene& scene, std::string_view textKey) {
  DemoCaption* caption = nullptr;
  if (GameObject* found = scene.Find("DemoCaption")) caption = found->GetComponent<DemoCaption>();
  // Hiding a caption that was never made must not create one.
  if (!caption && textKey.empty()) return;
  if (!caption && !(caption = Make(scene))) return;
  // Hidden by clearing it rather than deactivating it, so the next caption finds it again.
  caption->band->color = textKey.empty() ? Color{0, 0, 0, 0} : BAND;
  caption->text->text.clear();
  if (!textKey.empty()) Utility::UpdateText(caption->text, textKey);
}
