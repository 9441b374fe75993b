#include "BackgroundArt.h"

#include <string>

namespace AssetGen {

namespace {

struct Plate {
  const char* path;
  int size;                    // the picture is square
  float margin;                // transparent room around the shape for its shadow
  float corner;                // corner radius of the shape
  float shadowSigma;           // 0 for no shadow
  int shadowDrop;              // how far the shadow falls below the shape
  int border;                  // nine-slice border on every side: margin, corner and shadow fit inside
  Color top = Palette::WHITE;  // the shape's colour, a gradient from top to bottom
  Color bottom = Palette::WHITE;
};

void WritePlate(AssetWriter& writer, const Plate& plate) {
  Canvas canvas(plate.size, plate.size);
  const float half = static_cast<float>(plate.size) / 2.0f;
  const float extent = half - plate.margin;
  const Mask shape =
      Mask::FromShape(plate.size, plate.size, Sdf::RoundedBox({half, half}, extent, extent, plate.corner));
  if (plate.shadowSigma > 0.0f) canvas.Shadow(shape, 0, plate.shadowDrop, plate.shadowSigma, 0.35f);
  canvas.Paint(shape,
               VerticalGradient(plate.top, plate.bottom, plate.margin, static_cast<float>(plate.size) - plate.margin));
  writer.Image(plate.path, canvas);
  writer.SliceBorders(plate.path, plate.border, plate.border, plate.border, plate.border);
}

}  // namespace

void BackgroundArt::Generate(AssetWriter& writer) {
  const Plate plates[] = {
      {"Images/panel_back", 160, 16.0f, 40.0f, 7.0f, 6, 64},
      {"Images/tile_back", 128, 12.0f, 28.0f, 5.0f, 5, 48},
      {"Images/button_back", 128, 10.0f, 30.0f, 4.0f, 4, 48},
      // For buttons tinted by colours fixed elsewhere: shaded like the game's own buttons, and dark
      // enough that light captions on them read at 4.5:1.
      {"Images/button_shaded", 128, 10.0f, 30.0f, 4.0f, 4, 48, Palette::WHITE.Scaled(0.8f),
       Palette::WHITE.Scaled(0.7f)},
      {"Images/frame_back", 96, 0.0f, 24.0f, 0.0f, 0, 32},
      // Buttons that carry their own colour, so that a tint of 0.5 dims them and a tint of 1 shows
      // them as they are.
      {"Images/button_accent", 128, 10.0f, 30.0f, 4.0f, 4, 48, Palette::INDIGO_LIGHT, Palette::INDIGO},
      {"Images/button_grey", 128, 10.0f, 30.0f, 4.0f, 4, 48, Palette::MID_GREY.Scaled(1.15f), Palette::MID_GREY},
  };
  for (const Plate& plate : plates) WritePlate(writer, plate);

  // Capsule for fill bars: the round ends take 5% of the width each, the share that the menu's
  // progress bar treats as its borders.
  {
    Canvas canvas(400, 40);
    canvas.Paint(Sdf::RoundedBox({200.0f, 20.0f}, 200.0f, 20.0f, 20.0f), Palette::WHITE);
    writer.Image("Images/bar", canvas);
  }
  {
    Canvas canvas(8, 8);
    canvas.Paint(Sdf::RoundedBox({4.0f, 4.0f}, 8.0f, 8.0f, 0.0f), Palette::WHITE);
    writer.Image("Images/pixel_white", canvas);
  }
}

}  // namespace AssetGen
