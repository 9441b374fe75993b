#pragma once

#include <map>

#include "engine/Component.h"
#include "engine/Math.h"
#include "zv/language/ColorType.h"

// High contrast for the colours the panels are given below 4.5:1: the language panel's rows and
// close button, and the feedback panels' second buttons. It keeps the panels' own colours as they
// were built and puts them back when high contrast goes off; either applies at once.
class ContrastLook : public Engine::Component {
 public:
  static constexpr Engine::Color TEXT_INACTIVE{1, 1, 1, 1};
  static constexpr Engine::Color BACK_INACTIVE{0.28f, 0.28f, 0.28f, 1};
  static constexpr Engine::Color CLOSE{0.9f, 0.9f, 0.9f, 1};

 protected:
  // Runs before the first frame, after the panels took their colours: keeps them and applies the setting.
  void Start() override;
  void OnDestroy() override;

 private:
  void Apply();

  std::map<ZV::Multilanguage::ColorType, Engine::Color> _language;
  std::map<ZV::Multilanguage::ColorType, Engine::Color> _feedback;
};
