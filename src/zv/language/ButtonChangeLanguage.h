#pragma once

#include "engine/Component.h"

namespace Engine {
class Image;
}

namespace ZV::Multilanguage {

// A button that shows the flag of the selected language and opens the language panel.
class ButtonChangeLanguage : public Engine::Component {
 public:
  Engine::Image* imageFlag = nullptr;

  void TappedOpenLanguageSelection();

 protected:
  // Shows the flag as soon as the button is shown, in the frame that shows it.
  void OnEnable() override;
  // Runs before the first frame: follows later changes of language.
  void Start() override;

 private:
  void UpdateContent();
};

}  // namespace ZV::Multilanguage
