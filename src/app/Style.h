#pragma once

#include "engine/Math.h"

// The art direction in one place: palette, type scale and spacing for a canvas 1080 units across its smaller side.
namespace Style {
constexpr Engine::Color BACKGROUND{0.12f, 0.12f, 0.13f, 1};
constexpr Engine::Color PANEL{0.2f, 0.2f, 0.2f, 1};
constexpr Engine::Color ACCENT{0.3f, 0.3f, 0.7f, 1};
constexpr Engine::Color ACCENT_LIGHT{0.4f, 0.4f, 0.8f, 1};
constexpr Engine::Color HAZELNUT{0.62f, 0.4f, 0.2f, 1};
// The ring of a wrongly tapped square: warm and bright, apart from every tint of the numbers.
constexpr Engine::Color MISTAKE{0.98f, 0.5f, 0.36f, 1};
// Frames of the level progress squares, pending and completed, clear of the background.
constexpr Engine::Color PROGRESS_OUTLINE{0.5f, 0.5f, 0.52f, 1};
constexpr Engine::Color PROGRESS_OUTLINE_DONE{0.92f, 0.92f, 0.96f, 1};

// Canvas units along the smaller side of the screen, whatever its shape.
constexpr float REFERENCE_SIDE = 1080;
// The smallest window the layout is made for: its bars and a board that can be played.
constexpr Engine::Vector2Int MINIMUM_WINDOW{180, 320};
constexpr float MARGIN = 48;
constexpr float SPACING = 12;
constexpr float PROGRESS_HEIGHT = 36;
constexpr float TOP_BAR_HEIGHT = 220;
constexpr float BOTTOM_BAR_HEIGHT = 160;

// The type scale of the panels and their cards.
constexpr float BODY = 48;
constexpr float TITLE = 64;
constexpr float CARD_WIDTH = 940;
}  // namespace Style
