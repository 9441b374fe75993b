#pragma once

#include <array>
#include <map>
#include <string>

#include "engine/Math.h"
#include "engine/RunState.h"
#include "engine/Scene.h"
#include "zv/language/ColorType.h"
#include "zv/singleton/Singleton.h"

namespace Engine {
class GameObject;
class Image;
class RectTransform;
class Text;
struct Sprite;
}  // namespace Engine

namespace ZV::Multilanguage {

// The language panel: one row per locale of the localization facility, each with its flag and its
// name in its own language. It slides up when OPEN_LANGUAGE_SELECTION is published; a tapped row
// selects its locale, tells every listener of LANGUAGE_CHANGED and slides the panel away.
class PanelLanguageSelection : public ZV::Singleton::Singleton<PanelLanguageSelection> {
 public:
  Engine::Image* flag_az = nullptr;
  Engine::Image* flag_cn = nullptr;
  Engine::Image* flag_en = nullptr;
  Engine::Image* flag_fr = nullptr;
  Engine::Image* flag_it = nullptr;
  Engine::Image* flag_tr = nullptr;

  // Set by the scene in each run.
  static std::map<ColorType, Engine::Color>& colorList() { return Engine::PerRun<Colors>().colorList; }
  static constexpr std::array<ColorType, 8> requiredColors{
      ColorType::BackgroundLight,      ColorType::BackgroundDark,       ColorType::TextTitle,
      ColorType::TextLanguageInactive, ColorType::TextLanguageSelected, ColorType::ButtonBackInactive,
      ColorType::ButtonBackSelected,   ColorType::ButtonClose};

  // The row template builds a RowChangeLanguage with an aspect-ratio fitter; templateRowAspectRatio
  // is the ratio it is made with (row width / row height), which the panel gives every row it makes.
  Engine::Prefab templateLanguageRow;
  float templateRowAspectRatio = 4;
  Engine::RectTransform* rectScrollArea = nullptr;
  Engine::RectTransform* rectScrollContent = nullptr;
  Engine::RectTransform* movingPanel = nullptr;
  // Used only when greater than 0.
  float preferredRowAspectRatio = 0;
  Engine::GameObject* mainContainer = nullptr;
  Engine::Image* imageBackground = nullptr;
  Engine::Image* backgroundPanel = nullptr;
  Engine::Image* backgroundScrollArea = nullptr;
  Engine::Image* imageButtonClose = nullptr;
  Engine::Text* textTitle = nullptr;

  static void SetColorForKey(ColorType ct, Engine::Color color) { colorList()[ct] = color; }
  // White for a colour that was never set.
  static Engine::Color GetColor(ColorType ct);
  // Null, with a warning, for a language without a flag.
  static const Engine::Sprite* GetFlagByLang(const std::string& lang);

  void Show();
  void Hide();
  void ChangeLanguage(const std::string& newLanguage);

 protected:
  // Fills the flag table, so that the menu's flag is there in the first frame.
  void Awake() override;
  // Runs before the first frame: makes the rows, hides the panel and tells the language.
  void Start() override;

 private:
  struct Colors : Engine::RunState {
    std::map<ColorType, Engine::Color> colorList;
  };
  static constexpr float ANIMATION_TIME_UNIT = 0.5f;

  void InitContent();
  void ArrangeAutosizePanels();
  void UpdateColors();
  void CheckMissingInputs();
  // How far below its rest position the panel waits: a screen height, at least the canvas's.
  float SlideDistance() const;

  std::map<std::string, const Engine::Sprite*> flagDict;
  float basePosPanelY = 0;
};

}  // namespace ZV::Multilanguage
