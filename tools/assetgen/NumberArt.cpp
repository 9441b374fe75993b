#include "NumberArt.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>
#include <string>

namespace AssetGen {

namespace {

constexpr float DIGIT_HEIGHT = 164.0f;  // pixels from baseline to the top of a flat digit
constexpr float CORNER_RATIO = 0.12f;   // the white square's corner radius, as a share of its side

bool SolidAround(const Mask& mask, float cx, float cy) {
  const float r = NumberArt::SOLID_CENTRE_RADIUS;
  for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y) {
    for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - cx;
      const float dy = static_cast<float>(y) + 0.5f - cy;
      if (dx * dx + dy * dy <= r * r && mask.At(x, y) < 1.0f) return false;
    }
  }
  return true;
}

// The smallest whole-pixel shift that puts a solid part of the stroke under the image's middle. Some
// digits (4, for one) have an open counter there when centred on their outline.
std::optional<Point> Nudge(const Mask& digit) {
  const float middle = static_cast<float>(NumberArt::SIZE) / 2.0f;
  std::optional<Point> best;
  float bestDistance = 0.0f;
  for (int dy = -NumberArt::MAX_NUDGE; dy <= NumberArt::MAX_NUDGE; ++dy) {
    for (int dx = -NumberArt::MAX_NUDGE; dx <= NumberArt::MAX_NUDGE; ++dx) {
      const float distance = std::hypot(static_cast<float>(dx), static_cast<float>(dy));
      if (best && distance >= bestDistance) continue;
      if (!SolidAround(digit, middle - static_cast<float>(dx), middle - static_cast<float>(dy))) continue;
      best = Point{static_cast<float>(dx), static_cast<float>(dy)};
      bestDistance = distance;
    }
  }
  return best;
}

void Digit(AssetWriter& writer, const GlyphFont& font, int digit) {
  const int codepoint = '0' + digit;
  const float middle = static_cast<float>(NumberArt::SIZE) / 2.0f;
  // One em size and baseline for all digits, so they share a height; each is centred on its own width.
  const GlyphFont::Box unit = font.Bounds('1', 1000.0f);
  const float em = 1000.0f * DIGIT_HEIGHT / (unit.bottom - unit.top);
  const GlyphFont::Box box = font.Bounds(codepoint, em);
  const float penX = middle - (box.left + box.right) / 2.0f;
  const float baseline = middle + DIGIT_HEIGHT / 2.0f;
  const Mask centred = font.Render(codepoint, em, penX, baseline, NumberArt::SIZE, NumberArt::SIZE);
  const std::optional<Point> nudge = Nudge(centred);
  const std::string path = fmt::format("Numbers/{}", digit);
  if (!nudge) {
    writer.Fail(path, "no place of the digit covers the middle of the image");
    return;
  }
  const Mask glyph = font.Render(codepoint, em, penX + nudge->x, baseline + nudge->y, NumberArt::SIZE, NumberArt::SIZE);
  Canvas canvas(NumberArt::SIZE, NumberArt::SIZE);
  canvas.Shadow(glyph, 0, 5, 5.0f, 0.35f);
  canvas.Paint(glyph, Palette::WHITE);
  writer.Image(path, canvas);
}

void WhiteSquare(AssetWriter& writer) {
  const float half = static_cast<float>(NumberArt::SIZE) / 2.0f;
  Canvas canvas(NumberArt::SIZE, NumberArt::SIZE);
  canvas.Paint(Sdf::RoundedBox({half, half}, half, half, CORNER_RATIO * static_cast<float>(NumberArt::SIZE)),
               Palette::WHITE);
  writer.Image("Images/menu_back_white", canvas);
}

// The empty cell under a number: the white square's outline with a rim at full strength and a face
// at half, so that one tint gives a rim that reads on the background and a face dark under the digit.
void EmptyCell(AssetWriter& writer) {
  const float half = static_cast<float>(NumberArt::SIZE) / 2.0f;
  const float corner = CORNER_RATIO * static_cast<float>(NumberArt::SIZE);
  const float rim = 0.045f * static_cast<float>(NumberArt::SIZE);
  Canvas canvas(NumberArt::SIZE, NumberArt::SIZE);
  canvas.Paint(Sdf::RoundedBox({half, half}, half, half, corner), Palette::WHITE);
  canvas.Paint(Sdf::RoundedBox({half, half}, half - rim, half - rim, corner - rim), Palette::WHITE.Scaled(0.5f));
  writer.Image("Images/slot_back", canvas);
}

}  // namespace

void NumberArt::Generate(AssetWriter& writer, const GlyphFont& font) {
  for (int digit = 1; digit <= 9; ++digit) Digit(writer, font, digit);
  WhiteSquare(writer);
  EmptyCell(writer);
}

}  // namespace AssetGen
