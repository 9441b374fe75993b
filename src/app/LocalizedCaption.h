#pragma once

#include <string>

#include "engine/Component.h"

// A fixed text (a button's label, a heading, a message) in the selected language: looked up whenever
// it is shown, and again at once whenever the language changes while it is shown.
class LocalizedCaption : public Engine::Component {
 public:
  std::string key;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Refresh();
};
