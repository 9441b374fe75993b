#pragma once

#include "engine/Math.h"

// The art direction in one place: palette, type scale and spacing for a canvas 1080 units across its smaller side.
// The art generator's palette (tools/assetgen/Palette.h) paints the pictures in the same tones.
namespace Style {
// The system's own colours: neutral grey panels and an indigo accent.
constexpr Engine::Color PANEL{0.2f, 0.2f, 0.2f, 1};
constexpr Engine::Color ACCENT{0.3f, 0.3f, 0.7f, 1};
constexpr Engine::Color ACCENT_LIGHT{0.4f, 0.4f, 0.8f, 1};
// The rating panels' decline buttons and their captions; their picture ("Images/button_shaded")
// darkens the grey enough for the caption to read.
constexpr Engine::Color DECLINE_BACK{0.4f, 0.4f, 0.4f, 1};
constexpr Engine::Color DECLINE_TEXT{0.8f, 0.8f, 0.8f, 1};
// Around them, warm tones keyed to the hazelnut: the roasted brown behind everything, the shell's
// brown, the cream of its cap for figures and frames.
constexpr Engine::Color BACKGROUND{0.11f, 0.086f, 0.075f, 1};
constexpr Engine::Color HAZELNUT{0.62f, 0.4f, 0.2f, 1};
constexpr Engine::Color CREAM{0.99f, 0.93f, 0.82f, 1};
// The ring of a wrongly tapped square: warm and bright, apart from every tint of the numbers.
constexpr Engine::Color MISTAKE{0.98f, 0.5f, 0.36f, 1};
// An empty cell of the board: its picture's rim takes this tint in full, clear of the background, and
// its face at half, dark under the white numbers, which stay the strongest thing on the board.
constexpr Engine::Color SLOT{0.5f, 0.42f, 0.36f, 1};
// Frames of the level progress squares, pending and completed, clear of the background.
constexpr Engine::Color PROGRESS_OUTLINE{0.66f, 0.58f, 0.5f, 1};
constexpr Engine::Color PROGRESS_OUTLINE_DONE{0.99f, 0.93f, 0.82f, 1};

// Text: white on the dark, muted where it labels, dark on the white tiles; the counter's gold.
constexpr Engine::Color TEXT{1, 1, 1, 1};
constexpr Engine::Color TEXT_MUTED{0.78f, 0.75f, 0.72f, 1};
constexpr Engine::Color TEXT_DARK{0.16f, 0.12f, 0.1f, 1};
constexpr Engine::Color TEXT_ON_TILE_MUTED{0.4f, 0.34f, 0.3f, 1};
constexpr Engine::Color NUT_TEXT{0.96f, 0.78f, 0.52f, 1};
constexpr Engine::Color PLACEHOLDER{0.66f, 0.64f, 0.66f, 1};
// Under a tile's labels where the tile itself is dimmed: the background's brown, nearly opaque.
constexpr Engine::Color LABEL_PLATE{0.11f, 0.086f, 0.075f, 0.88f};

// Canvas units along the smaller side of the screen, whatever its shape.
constexpr float REFERENCE_SIDE = 1080;
// The smallest window the layout is made for: its bars and a board that can be played.
constexpr Engine::Vector2Int MINIMUM_WINDOW{180, 320};
constexpr float MARGIN = 48;
constexpr float SPACING = 12;
constexpr float PROGRESS_HEIGHT = 36;
constexpr float TOP_BAR_HEIGHT = 220;
constexpr float BOTTOM_BAR_HEIGHT = 160;
// The round buttons of the menu's bottom bar and the gap between them: seven fit the width.
constexpr float BAR_BUTTON = 128;
constexpr float BAR_SPACING = 14;

// The type scale, in canvas units: three to a dp on a phone 360 dp across, so SMALL is 12 sp, the
// least any label is given.
constexpr float SMALL = 36;
constexpr float LABEL = 42;
constexpr float BODY = 48;
constexpr float TITLE = 64;
constexpr float HEADLINE = 96;
constexpr float CARD_WIDTH = 940;
}  // namespace Style
