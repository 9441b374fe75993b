#pragma once

#include <map>
#include <string>

#include "engine/Callback.h"
#include "engine/Math.h"
#include "zv/language/ColorType.h"

namespace Engine {
class RectTransform;
class Scene;
class Transform;
struct Sprite;
}  // namespace Engine

namespace ZV::Multilanguage {

class ButtonChangeLanguage;
class PanelLanguageSelection;

// How the game draws the language panel and its flag button.
struct LanguageSelectionStyle {
  // The panel's width, and the strip it keeps clear at the top of the screen.
  float panelWidth = 0;
  float topClearance = 0;
  float margin = 0;
  float titleFontSize = 0;
  float languageFontSize = 0;
  const Engine::Sprite* panelSprite = nullptr;
  const Engine::Sprite* frameSprite = nullptr;
  const Engine::Sprite* rowSprite = nullptr;
  const Engine::Sprite* closeSprite = nullptr;
  // Language code to flag picture.
  std::map<std::string, const Engine::Sprite*> flags;
  // The frame of the flag button, and its side.
  Engine::Color buttonFrameColor = Engine::Color::White();
  float buttonSize = 150;
  // Every colour the panel requires.
  std::map<ColorType, Engine::Color> colors;
  // Played by every button of the panel when it acts.
  Engine::Callback<void()> buttonSound;
};

// The language panel over the whole of `parent`, its rows made from a template of the style. Its
// colours are set from the style.
PanelLanguageSelection* BuildPanelLanguageSelection(Engine::Scene& scene, Engine::RectTransform* parent,
                                                    const LanguageSelectionStyle& style);

// The flag of the selected language that opens the panel, as the last child of `parent`. Build it
// after the panel, which it starts after so that the panel has its flags.
ButtonChangeLanguage* BuildButtonChangeLanguage(Engine::Scene& scene, Engine::Transform* parent,
                                                const LanguageSelectionStyle& style);

}  // namespace ZV::Multilanguage
