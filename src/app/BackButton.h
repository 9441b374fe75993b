#pragma once

#include "engine/Component.h"

// The back key as on a phone: it answers the topmost panel as its cancel button would, and in the
// menu it quits the game. During a level it does nothing.
class BackButton : public Engine::Component {
 protected:
  // Runs every frame: acts on a press of the back key.
  void Update() override;
};
