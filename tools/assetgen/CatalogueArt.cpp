/*
 * Paints the sample catalogue pictures, one for each row of a fixed table. A row supplies the
 * name, the two gradient colours and a motif number, and Motif turns that number into a white
 * silhouette over the gradient. The id and language go straight into the output name, so two rows
 * must not share both.
 */
#include "CatalogueArt.h"

#include <string>
#include <vector>

namespace AssetGen {

namespace {

struct SamplePicture {
  const char* id;
  const char* lang;
  Color top;
  Color bottom;
  int motif;  // which shapes stand on the picture
};

// Each game has its own colours; its Turkish picture is the same scene at dusk, its Azerbaijani and
// Chinese ones the English picture.
const std::vector<SamplePicture>& Pictures() {
  static const std::vector<SamplePicture> pictures = {
      {"tolvu", "en", Color::Rgb255(60, 60, 150), Color::Rgb255(30, 30, 70), 0},
      {"pebble-garden", "en", Color::Rgb255(120, 190, 140), Color::Rgb255(40, 90, 70), 1},
      {"pebble-garden", "tr", Color::Rgb255(200, 130, 90), Color::Rgb255(70, 40, 60), 1},
      {"pebble-garden", "az", Color::Rgb255(120, 190, 140), Color::Rgb255(40, 90, 70), 1},
      {"pebble-garden", "zh", Color::Rgb255(120, 190, 140), Color::Rgb255(40, 90, 70), 1},
      {"lumen_fox", "en", Color::Rgb255(240, 170, 70), Color::Rgb255(150, 60, 40), 2},
      {"lumen_fox", "tr", Color::Rgb255(150, 90, 170), Color::Rgb255(50, 30, 80), 2},
      {"tide-cards", "en", Color::Rgb255(80, 170, 220), Color::Rgb255(20, 60, 110), 3},
      {"tide-cards", "az", Color::Rgb255(80, 170, 220), Color::Rgb255(20, 60, 110), 3},
      {"tide-cards", "zh", Color::Rgb255(80, 170, 220), Color::Rgb255(20, 60, 110), 3},
  };
  return pictures;
}

// Shapes are placed from the picture's centre, (240, 135), with y growing downwards.
Shape Motif(int motif) {
  const float cx = CatalogueArt::WIDTH / 2.0f;
  const float cy = CatalogueArt::HEIGHT / 2.0f;
  switch (motif) {
    case 1:  // pebbles
      return Sdf::Union({Sdf::Ellipse({cx - 90, cy + 40}, 60, 34), Sdf::Ellipse({cx + 30, cy + 55}, 48, 28),
                         Sdf::Ellipse({cx + 120, cy + 30}, 38, 24), Sdf::Ellipse({cx - 10, cy - 20}, 30, 20)});
    case 2:  // a star over a hill
      // The hill is a circle centred at y 395 with radius 220, so it starts at y 175 and only its
      // top shows in the 270 pixel picture.
      return Sdf::Union(Sdf::Star({cx + 80, cy - 40}, 50, 22, 5, 0), Sdf::Circle({cx - 60, cy + 260}, 220));
    case 3:  // three cards
      // The cards are 100 wide but stand 90 apart, so neighbours overlap by 10 pixels and merge
      // into one silhouette.
      return Sdf::Union({Sdf::RoundedBox({cx - 90, cy + 10}, 50, 70, 10), Sdf::RoundedBox({cx, cy}, 50, 70, 10),
                         Sdf::RoundedBox({cx + 90, cy + 10}, 50, 70, 10)});
    // Motif 0 lands here, as does a number without a case of its own.
    default:  // a board of squares
      return Sdf::Union({Sdf::RoundedBox({cx - 70, cy - 35}, 30, 30, 8), Sdf::RoundedBox({cx, cy - 35}, 30, 30, 8),
                         Sdf::RoundedBox({cx + 70, cy - 35}, 30, 30, 8), Sdf::RoundedBox({cx - 70, cy + 35}, 30, 30, 8),
                         Sdf::RoundedBox({cx, cy + 35}, 30, 30, 8), Sdf::RoundedBox({cx + 70, cy + 35}, 30, 30, 8)});
  }
}

}  // namespace

void CatalogueArt::Generate(AssetWriter& writer) {
  for (const SamplePicture& picture : Pictures()) {
    Canvas canvas(WIDTH, HEIGHT);
    // A constant distance of -1 counts as inside everywhere, so the gradient fills the canvas to
    // its edges.
    const Mask all = Mask::FromShape(WIDTH, HEIGHT, [](float, float) { return -1.0f; });
    canvas.Paint(all, VerticalGradient(picture.top, picture.bottom, 0, HEIGHT));
    const Mask shapes = Mask::FromShape(WIDTH, HEIGHT, Motif(picture.motif));
    // The shadow goes down before the shapes, which would otherwise be darkened by it.
    canvas.Shadow(shapes, 0, 6, 5.0f, 0.3f);
    canvas.Paint(shapes, Palette::WHITE.WithAlpha(0.92f));
    writer.Image(std::string("ServiceSample/") + picture.id + "_" + picture.lang, canvas, false);
  }
}

}  // namespace AssetGen
