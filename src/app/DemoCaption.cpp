/*
 * Draws a dark band with one localized text over the scene and reuses it from call to call. Show
 * looks the band up by its object name, has Make build it under the canvas if it is not there, and
 * then sets the band's colour and the text together. An empty key leaves an existing band in place
 * but transparent and without words.
 */
#include "app/DemoCaption.h"

#include "app/Style.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localization/Utility.h"

using namespace Engine;

namespace {

constexpr float BAND_HEIGHT = 300;
// In the strip below the board.
constexpr float BAND_BOTTOM = 40;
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

  GameObject* label = scene.CreateUIObject("DemoCaptionText", band->transform());
  RectTransform* labelRect = label->rectTransform();
  labelRect->anchorMin = {0, 0};
  labelRect->anchorMax = {1, 1};
  // With the anchors stretched over the band, a negative size is an inset: one margin at each
  // side, half a margin above and below.
  labelRect->sizeDelta = {-2 * Style::MARGIN, -Style::MARGIN};
  caption->text = label->AddComponent<Text>();
  caption->text->fontSize = 60;
  caption->text->fontStyle = FontStyle::Bold;
  caption->text->color = Color::White();
  return caption;
}

}  // namespace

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
