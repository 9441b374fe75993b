#pragma once

#include "engine/ui/LayoutGroup.h"

// A row of square buttons, centred, that fits however many are shown: each keeps its design size
// while the row has room, and all of them shrink together, gaps too, when it has not.
class ButtonRow : public Engine::HorizontalLayoutGroup {
 public:
  float buttonSize = 150;

 protected:
  void OnLayout() override;
};
