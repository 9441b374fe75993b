#pragma once

#include <functional>
#include <map>

#include "engine/Callback.h"
#include "engine/Math.h"
#include "zv/language/ColorType.h"

namespace Engine {
class RectTransform;
class Scene;
class Text;
struct Sprite;
}  // namespace Engine

namespace ZV::Rate {

class Feedback;

// How the game draws the like, rate and feedback cards.
struct FeedbackStyle {
  float cardWidth = 0;
  // The strip the cards keep clear at the top of the screen.
  float topClearance = 0;
  float margin = 0;
  float bodyFontSize = 0;
  float titleFontSize = 0;
  // The most characters the feedback form takes.
  int feedbackLimit = 0;
  const Engine::Sprite* cardSprite = nullptr;
  const Engine::Sprite* buttonSprite = nullptr;
  Engine::Color inputColor = Engine::Color::White();
  Engine::Color placeholderColor = Engine::Color::White();
  // Every colour the panels require.
  std::map<Multilanguage::ColorType, Engine::Color> colors;
  // Makes a fixed text follow the string table's entry for the key; used while building.
  std::function<void(Engine::Text*, const char* key)> caption;
  // Played by every button of the cards when it acts.
  Engine::Callback<void()> buttonSound;
};

// The like, rate and feedback cards over the whole of `parent`, with their colours from the style.
Feedback* BuildFeedback(Engine::Scene& scene, Engine::RectTransform* parent, const FeedbackStyle& style);

}  // namespace ZV::Rate
