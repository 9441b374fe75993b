#pragma once

#include <string>

#include "engine/Component.h"

// A fixed caption (a button's label, a heading) in the selected language, looked up each time its
// screen is shown, so a screen shown after a change of language reads in the new one.
class LocalizedCaption : public Engine::Component {
 public:
  std::string key;

 protected:
  void OnEnable() override;
};
