#pragma once

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "support/AdsTestScene.h"
#include "zv/events/EventManager.h"

namespace Test {

// The ads scene with the framework's event bus, through which the safe area and the ads controller
// hear of the banner.
class EventBusScene : public AdsTestScene {
 public:
  explicit EventBusScene(Engine::HeadlessBackend::Config config = {})
      : AdsTestScene(config, [](Engine::Scene& scene) {
          scene.CreateGameObject("EventManager")->AddComponent<ZV::Events::EventManager>();
        }) {}
};

}  // namespace Test
