#include "AppIconArt.h"

#include <string>

#include "MascotArt.h"

namespace AssetGen {

namespace {

Canvas Icon(int size, bool fullBleed) {
  const auto s = static_cast<float>(size);
  Canvas canvas(size, size);
  // Full bleed reaches past the edges, so that no edge pixel is blended with nothing.
  const float half = fullBleed ? s : s / 2;
  const Shape plate = Sdf::RoundedBox({s / 2, s / 2}, half, half, fullBleed ? 0 : s * 0.18f);
  canvas.Paint(Mask::FromShape(size, size, plate),
               RadialGradient(Palette::CREAM, Palette::HAZELNUT_CAP_DARK, {s / 2, s * 0.42f}, s * 0.72f));
  // Tolvi's face inside the middle 60 %, the part every mask keeps.
  MascotArt::PaintFace(canvas, {s / 2, s * 0.52f}, s * 0.62f, false);
  return canvas;
}

}  // namespace

void AppIconArt::Generate(AssetWriter& writer) {
  for (const int size : SIZES) writer.Image("AppIcon/icon-" + std::to_string(size), Icon(size, false), false);
  writer.Image("AppIcon/maskable-" + std::to_string(MASKABLE_SIZE), Icon(MASKABLE_SIZE, true), false);
}

}  // namespace AssetGen
