#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace Engine {
class SimulatedAdNetwork;
}

// The rectangle every screen lives in: the safe area less the banner's strip at its top. The strip is
// kept from the first frame whenever the ad network may show a banner, so nothing moves when one
// arrives, and the counter and whatever a panel asks the player to spend never lie under it.
class BannerStrip : public Engine::Component {
 public:
  // The network whose banner the strip is kept for; no strip without one.
  Engine::Ref<Engine::SimulatedAdNetwork> network;

  // The strip's height in canvas units: the banner's own height.
  float depth() const { return _depth; }

 protected:
  // Runs before the first frame, so the screens' first layout already leaves the strip.
  void Start() override;
  // Runs every frame: the strip comes and goes with the network's support of banners.
  void Update() override;

 private:
  void Apply();

  float _depth = -1;
};
