/*
 * Falls back to the full screen when the configured safe area has no width or height, and passes
 * rendering to an optional callback.
 */
#include "engine/backends/headless/HeadlessBackend.h"

namespace Engine {

Rect HeadlessBackend::SafeArea() const {
  if (_config.safeArea.width <= 0 || _config.safeArea.height <= 0)
    return {0, 0, static_cast<float>(_config.screenSize.x), static_cast<float>(_config.screenSize.y)};
  return _config.safeArea;
}

void HeadlessBackend::Render(const Scene& scene) {
  if (renderer) renderer(scene);
}

}  // namespace Engine
