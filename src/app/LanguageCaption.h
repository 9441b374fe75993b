#pragma once

#include <string>

#include "engine/Component.h"

// A fixed text (a caption, a message) in the selected language: looked up whenever it is shown, and
// again at once whenever the language changes while it is shown.
class LanguageCaption : public Engine::Component {
 public:
  std::string key;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Refresh();
};
