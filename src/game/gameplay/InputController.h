#pragma once

#include "engine/Component.h"

// Hands the cell under the first finger to the game controller when that finger touches down.
class InputController : public Engine::Component {
 protected:
  void Update() override;
};
