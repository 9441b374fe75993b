#pragma once

#include "engine/Math.h"

// The art direction in one place: palette, type scale and spacing for a 1080-wide canvas.
namespace Style {
constexpr Engine::Color BACKGROUND{0.12f, 0.12f, 0.13f, 1};
constexpr Engine::Color PANEL{0.2f, 0.2f, 0.2f, 1};
constexpr Engine::Color ACCENT{0.3f, 0.3f, 0.7f, 1};
constexpr Engine::Color ACCENT_LIGHT{0.4f, 0.4f, 0.8f, 1};
constexpr Engine::Color HAZELNUT{0.62f, 0.4f, 0.2f, 1};

constexpr float REFERENCE_WIDTH = 1080;
constexpr float REFERENCE_HEIGHT = 1920;
constexpr float MARGIN = 48;
constexpr float SPACING = 12;
constexpr float PROGRESS_HEIGHT = 36;
constexpr float TOP_BAR_HEIGHT = 220;
constexpr float BOTTOM_BAR_HEIGHT = 160;
}  // namespace Style
