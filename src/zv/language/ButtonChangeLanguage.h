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
  // Runs before the first frame: shows the flag and follows later changes of language.
  void Start() override;

 private:
  void UpdateContent();
};

}  // namespace ZV::Multilanguage
