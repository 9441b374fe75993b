#include "zv/utility/SafeArea.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"

namespace ZV::Utility {

SafeAreaDelegate* SafeArea::dg() const { return _delegate.get(); }

// A delegate that is a scene object may be destroyed before this rectangle is.
void SafeArea::dg(SafeAreaDelegate* value) { _delegate = value; }

void SafeArea::Awake() {
  baseContainer = rectTransform();
  Refresh();
}

void SafeArea::Start() {
  // A delegate that woke after this rectangle gets its strip now, before the first frame's other
  // starts fit anything to the rectangle.
  Refresh();
  if (adsEnabled && !dg()) Engine::Log::Error("SafeArea delegate is not set");
}

void SafeArea::Update() { Refresh(); }

void SafeArea::Refresh() {
  const Engine::Rect area = Engine::Screen::safeArea();
  if (area != LastSafeArea || (dg() && !isDelegateSet)) ApplySafeArea(area);
}

void SafeArea::ApplySafeArea(const Engine::Rect& area) {
  // A minimised window has no size; the next frame with one fits the rectangle.
  if (Engine::Screen::width() <= 0 || Engine::Screen::height() <= 0) return;
  LastSafeArea = area;
  const float left = area.x;
  float bottom = area.y;
  const float right = area.x + area.width;
  float top = area.y + area.height;
  if (SafeAreaDelegate* delegate = dg()) {
    const bool bannerTop = delegate->IsBannerTop();
    const float adHeight = delegate->GetAdHeight();
    if (bannerTop) {
      top -= adHeight;
    } else {
      bottom += adHeight;
    }
    isDelegateSet = true;
  }
  const auto width = static_cast<float>(Engine::Screen::width());
  const auto height = static_cast<float>(Engine::Screen::height());
  if (Engine::RectTransform* container = baseContainer.get()) {
    container->anchorMin = {left / width, bottom / height};
    container->anchorMax = {right / width, top / height};
  }
  Engine::Log::Info("New safe area applied to {}: x={}, y={}, w={}, h={} on full extents w={}, h={}",
                    gameObject()->name(), area.x, area.y, area.width, area.height, Engine::Screen::width(),
                    Engine::Screen::height());
}

}  // namespace ZV::Utility
