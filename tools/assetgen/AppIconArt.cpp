#include "AppIconArt.h"

#include <string>

namespace AssetGen {

namespace {

Canvas Icon(int size, bool fullBleed) {
  const auto s = static_cast<float>(size);
  Canvas canvas(size, size);
  // Full bleed reaches past the edges, so that no edge pixel is blended with nothing.
  const float half = fullBleed ? s : s / 2;
  canvas.Paint(Sdf::RoundedBox({s / 2, s / 2}, half, half, fullBleed ? 0 : s * 0.18f), Color::Rgb255(51, 51, 51));
  // A 2x2 board inside the middle 60 %, the part every mask keeps.
  const float cell = s * 0.26f, gap = s * 0.06f, corner = s * 0.04f;
  const float first = s / 2 - gap / 2 - cell / 2, second = s / 2 + gap / 2 + cell / 2;
  const Point centres[4] = {{first, first}, {second, first}, {first, second}, {second, second}};
  for (int i = 0; i < 4; ++i) {
    const Mask square = Mask::FromShape(size, size, Sdf::RoundedBox(centres[i], cell / 2, cell / 2, corner));
    canvas.Shadow(square, 0, size / 64, s / 96, 0.35f);
    canvas.Paint(square, i == 1 ? Palette::INDIGO_LIGHT : Palette::WHITE);
  }
  return canvas;
}

}  // namespace

void AppIconArt::Generate(AssetWriter& writer) {
  for (const int size : SIZES) writer.Image("AppIcon/icon-" + std::to_string(size), Icon(size, false));
  writer.Image("AppIcon/maskable-" + std::to_string(MASKABLE_SIZE), Icon(MASKABLE_SIZE, true));
}

}  // namespace AssetGen
