#pragma once

#include <algorithm>

namespace AssetGen {

// Colours are straight (not premultiplied) red, green, blue, alpha, each from 0 to 1.
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr Color Scaled(float factor) const { return {r * factor, g * factor, b * factor, a}; }

  static constexpr Color Lerp(Color from, Color to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
  }
  static constexpr Color Rgb255(int r, int g, int b) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, 1.0f};
  }
};

// The game's one palette: the system's neutral greys and indigo accent, and around them warm tones
// keyed to the hazelnut: its shell, its cap and the roasted brown of the background. The app's
// Style.h holds the same values for the interface.
namespace Palette {
inline constexpr Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color SHADOW{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color INDIGO{0.3f, 0.3f, 0.7f, 1.0f};
inline constexpr Color INDIGO_LIGHT{0.4f, 0.4f, 0.8f, 1.0f};
inline constexpr Color INDIGO_PALE{0.82f, 0.82f, 0.95f, 1.0f};
inline constexpr Color MID_GREY{0.4f, 0.4f, 0.4f, 1.0f};
inline constexpr Color HAZELNUT{0.60f, 0.37f, 0.19f, 1.0f};
inline constexpr Color HAZELNUT_DARK{0.42f, 0.24f, 0.11f, 1.0f};
inline constexpr Color HAZELNUT_LIGHT{0.76f, 0.52f, 0.30f, 1.0f};
inline constexpr Color HAZELNUT_CAP{0.88f, 0.73f, 0.50f, 1.0f};
inline constexpr Color HAZELNUT_CAP_DARK{0.74f, 0.57f, 0.35f, 1.0f};
inline constexpr Color ROAST{0.11f, 0.086f, 0.075f, 1.0f};
inline constexpr Color ROAST_LIGHT{0.2f, 0.16f, 0.14f, 1.0f};
inline constexpr Color CREAM{0.99f, 0.93f, 0.82f, 1.0f};
inline constexpr Color FUR{0.36f, 0.22f, 0.13f, 1.0f};
inline constexpr Color FUR_DARK{0.24f, 0.14f, 0.08f, 1.0f};
inline constexpr Color SKIN{0.93f, 0.77f, 0.6f, 1.0f};
inline constexpr Color SKIN_SHADE{0.8f, 0.61f, 0.45f, 1.0f};
inline constexpr Color INK{0.12f, 0.08f, 0.06f, 1.0f};
}  // namespace Palette

}  // namespace AssetGen
