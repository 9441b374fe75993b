#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "zv/utility/SafeAreaDelegate.h"

namespace Engine {
class RectTransform;
}

namespace ZV::Utility {

// Keeps its UI rectangle inside the screen's safe area (clear of notches and rounded corners), and
// through its delegate leaves a strip free for the ad banner. The rectangle is fitted by its
// anchors alone, so it should stretch over its parent with no offsets.
class SafeArea : public Engine::Component {
 public:
  Engine::Ref<Engine::RectTransform> baseContainer;
  // The screen's safe area last applied, as received.
  Engine::Rect LastSafeArea{0, 0, 0, 0};
  // Whether a delegate is expected; only the first frame's check looks at it.
  bool adsEnabled = true;
  bool isDelegateSet = false;

  // Null when none was set or the one set has been destroyed.
  SafeAreaDelegate* dg() const;
  void dg(SafeAreaDelegate* value);

 protected:
  // Runs at creation: takes its own rectangle and fits it at once.
  void Awake() override;
  // Runs on the first frame: fits again if the delegate has just arrived, and says so when ads are
  // expected and nobody answers for the banner.
  void Start() override;
  // Runs every frame: fits again when the safe area changed or the delegate has just arrived.
  void Update() override;

 private:
  void Refresh();
  void ApplySafeArea(const Engine::Rect& area);

  Engine::Ref<SafeAreaDelegate> _delegate;
};

}  // namespace ZV::Utility
