#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "zv/utility/SafeArea.h"
#include "zv/utility/SafeAreaDelegate.h"

// Answers the safe area's questions about the banner from the ad controller.
class SafeAreaController : public Engine::Component, public ZV::Utility::SafeAreaDelegate {
 public:
  Engine::Ref<ZV::Utility::SafeArea> safeArea;

  bool IsAdAvailable() override { return true; }
  float GetAdHeight() override;
  // The banner shows at the top, yet the strip is kept at the bottom edge.
  bool IsBannerTop() override { return false; }

 protected:
  // Runs at creation: becomes the safe area's delegate.
  void Awake() override;
};
