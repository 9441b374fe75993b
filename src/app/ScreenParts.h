#pragma once

#include <functional>
#include <string>
#include <utility>

#include "app/Style.h"
#include "app/UiParts.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The builders and the look the game's screens share, on top of the shared palette.
namespace ScreenParts {

using namespace Engine;
using namespace UiParts;

namespace Look {
constexpr Color TEXT_DARK = Style::TEXT_DARK;
constexpr Color TEXT_MUTED = Style::TEXT_MUTED;
constexpr Color TEXT_ON_TILE_MUTED = Style::TEXT_ON_TILE_MUTED;
constexpr Color BAR_BACK{0.88f, 0.84f, 0.8f, 1};
constexpr Color RULE{1, 1, 1, 0.14f};
constexpr Color DIM{0, 0, 0, 0.62f};
constexpr Color CARD = Style::PANEL;
constexpr Color NUT_TEXT = Style::NUT_TEXT;
constexpr float SMALL = Style::SMALL;
constexpr float LABEL = Style::LABEL;
constexpr float BODY = Style::BODY;
constexpr float TITLE = Style::TITLE;
constexpr float HEADLINE = Style::HEADLINE;
constexpr float CARD_WIDTH = Style::CARD_WIDTH;
}  // namespace Look

inline Image* Picture(Scene& scene, std::string name, Transform* parent, const Sprite* sprite, Vector2 size, float x,
                      float y, Color color = Color::White()) {
  GameObject* object = Node(scene, std::move(name), parent);
  FromTop(object, size, x, y);
  Image* image = AddImage(object, sprite, color);
  image->raycastTarget = false;
  return image;
}

inline Text* Label(Scene& scene, std::string name, Transform* parent, float size, Color color,
                   FontStyle style = FontStyle::Normal, TextAnchor alignment = TextAnchor::MiddleCenter) {
  GameObject* object = Node(scene, std::move(name), parent);
  auto* text = object->AddComponent<Text>();
  text->fontSize = size;
  text->color = color;
  text->fontStyle = style;
  text->alignment = alignment;
  text->resizeTextForBestFit = true;
  text->minFontSize = size * 0.5f;
  return text;
}

inline Text* LabelAt(Scene& scene, std::string name, Transform* parent, Vector2 box, float x, float y, float size,
                     Color color, FontStyle style = FontStyle::Normal) {
  Text* text = Label(scene, std::move(name), parent, size, color, style);
  FromTop(text->gameObject(), box, x, y);
  return text;
}

// A rounded button with a caption; the caption is returned through `caption` when asked for.
// `receiver` is what onTap calls.
inline Button* Pill(Scene& scene, std::string name, Transform* parent, Vector2 size, float x, float y, const char* art,
                    const char* captionKey, const Object* receiver, std::function<void()> onTap,
                    Text** caption = nullptr) {
  GameObject* object = Node(scene, std::move(name), parent);
  FromTop(object, size, x, y);
  AddSliced(object, Art(art), Color::White());
  auto* button = object->AddComponent<Button>();
  button->AddListener(receiver, std::move(onTap));
  Text* text = Label(scene, "Caption", object->transform(), Look::BODY, Color::White(), FontStyle::Bold);
  text->rectTransform()->Stretch(28, 12, 28, 12);
  if (captionKey) Caption(text, captionKey);
  if (caption) *caption = text;
  return button;
}

// A round picture button (the picture is the whole button) that calls `receiver`.
inline Button* RoundButton(Scene& scene, std::string name, Transform* parent, const Sprite* sprite, float size,
                           const Object* receiver, std::function<void()> onTap) {
  GameObject* object = Node(scene, std::move(name), parent);
  object->rectTransform()->sizeDelta = {size, size};
  AddImage(object, sprite, Color::White());
  auto* button = object->AddComponent<Button>();
  button->AddListener(receiver, std::move(onTap));
  return button;
}

// A modal panel: the root named after its class, its content (hidden by the panel at creation) with
// a dimmed backdrop that takes every touch, and a card of fixed design size scaled to fit the screen.
struct PanelFrame {
  GameObject* root = nullptr;
  GameObject* mainContainer = nullptr;
  Transform* card = nullptr;
};

inline PanelFrame Panel(Scene& scene, const char* className, Transform* ui, float height) {
  PanelFrame frame;
  frame.root = Node(scene, className, ui);
  frame.root->rectTransform()->Stretch();
  frame.mainContainer = Node(scene, "mainContainer", frame.root->transform());
  frame.mainContainer->rectTransform()->Stretch();
  // The backdrop reaches past the safe area to the screen's edges.
  GameObject* backdrop = Node(scene, "Backdrop", frame.mainContainer->transform());
  backdrop->rectTransform()->Stretch(-4000, -4000, -4000, -4000);
  AddImage(backdrop, nullptr, Look::DIM);
  GameObject* card = Node(scene, "Card", frame.mainContainer->transform());
  card->rectTransform()->Place({0.5f, 0.5f}, {Look::CARD_WIDTH, height});
  AddSliced(card, Art("Images/panel_back"), Look::CARD);
  card->AddComponent<ContentScaler>()->margin = 24;
  frame.card = card->transform();
  return frame;
}

constexpr const char* ACCENT_BUTTON = "Images/button_accent";
constexpr const char* GREY_BUTTON = "Images/button_grey";

// Two buttons side by side at the foot of a card: a grey one that goes back and an accent one.
constexpr Vector2 FOOT_BUTTON{400, 150};
constexpr float FOOT_GAP = 230;

}  // namespace ScreenParts
