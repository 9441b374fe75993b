#pragma once

#include "engine/Component.h"

namespace Engine {

// Delivers the localization facility's completions on the main thread. The facility places one in
// the current scene when a lookup has to wait; a scene may also hold one from the start.
class LocalizationPump : public Component {
 public:
  double IdleFor() const override;

 protected:
  // Runs every frame: hands over loaded string tables and completes the lookups waiting for them.
  void Update() override;
};

}  // namespace Engine
