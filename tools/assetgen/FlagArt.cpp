/*
 * Paints each flag flat and square-cornered on its own canvas, in layers from the background up,
 * then passes it to one finishing step that rounds the corners, adds the rim and writes the image
 * under the language code. Measures are fractions of the flag's width or height, so the designs
 * follow the canvas size, apart from a few fixed pixel values for corners, rim and one offset.
 */
#include "FlagArt.h"

#include <cmath>
#include <string>

namespace AssetGen {

namespace {

constexpr float W = static_cast<float>(FlagArt::WIDTH);
constexpr float H = static_cast<float>(FlagArt::HEIGHT);
constexpr float CORNER = 14.0f;

// Turns two opposite corners into the centre and half extents that a box takes; x0 and y0 must be
// the smaller ones.
Shape Band(float x0, float y0, float x1, float y1) {
  return Sdf::RoundedBox({(x0 + x1) / 2.0f, (y0 + y1) / 2.0f}, (x1 - x0) / 2.0f, (y1 - y0) / 2.0f, 0.0f);
}

Shape Crescent(Point outer, float outerRadius, Point inner, float innerRadius) {
  // The horns point to the side the inner circle is shifted to, and they stay open there only if
  // that circle reaches past the outer one.
  return Sdf::Subtract(Sdf::Circle(outer, outerRadius), Sdf::Circle(inner, innerRadius));
}

// A star whose first point aims at `target`.
Shape StarFacing(Point centre, float radius, float innerRatio, int points, Point target) {
  // Degrees clockwise from straight up, with y growing downwards, hence the minus: a target
  // straight above gives 0, one straight to the left gives -90.
  const float degrees = std::atan2(target.x - centre.x, -(target.y - centre.y)) * 180.0f / 3.14159265f;
  return Sdf::Star(centre, radius, radius * innerRatio, points, degrees);
}

Canvas Flag() { return Canvas(FlagArt::WIDTH, FlagArt::HEIGHT); }

// Clips the painted flag to its rounded outline and rims it faintly, so that white parts still
// show an edge on a white background.
void Finish(AssetWriter& writer, const std::string& code, const Canvas& flat) {
  const Shape outline = Sdf::RoundedBox({W / 2.0f, H / 2.0f}, W / 2.0f, H / 2.0f, CORNER);
  const Mask inside = Mask::FromShape(FlagArt::WIDTH, FlagArt::HEIGHT, outline);
  Canvas canvas = Flag();
  // The flat flag serves as the colour source, with positions cut to whole pixels. It is held by
  // reference, which is enough because the painting ends within this call.
  canvas.Paint(inside, [&flat](float x, float y) { return flat.At(static_cast<int>(x), static_cast<int>(y)); });
  // The outline less itself shrunk by 2 leaves a band 2 pixels wide just inside the edge. It is
  // painted last so that it tints the flag's own colours.
  canvas.Paint(Sdf::Subtract(outline, Sdf::Grow(outline, -2.0f)), Palette::SHADOW.WithAlpha(0.14f));
  writer.Image("Flags/" + code, canvas);
}

void Azerbaijan(AssetWriter& writer) {
  Canvas c = Flag();
  c.Paint(Band(0, 0, W, H / 3.0f), Color::Rgb255(0, 181, 226));
  c.Paint(Band(0, H / 3.0f, W, 2.0f * H / 3.0f), Color::Rgb255(239, 51, 64));
  c.Paint(Band(0, 2.0f * H / 3.0f, W, H), Color::Rgb255(80, 158, 47));
  const Point centre{W / 2.0f - 6.0f, H / 2.0f};
  // With a height of 160 the outer radius is 24 and the inner 20, shifted right by 5.6. The inner
  // circle reaches 25.6, past the outer edge, so the crescent opens towards the star.
  c.Paint(Crescent(centre, 0.15f * H, {centre.x + 0.035f * H, centre.y}, 0.125f * H), Palette::WHITE);
  const Point star{centre.x + 0.11f * H, centre.y};
  c.Paint(Sdf::Star(star, 0.075f * H, 0.038f * H, 8, 0.0f), Palette::WHITE);
  Finish(writer, "az", c);
}

void UnitedKingdom(AssetWriter& writer) {
  Canvas c = Flag();
  const Color blue = Color::Rgb255(1, 33, 105);
  const Color red = Color::Rgb255(200, 16, 46);
  c.Paint(Band(0, 0, W, H), blue);
  // In clockwise order from the top left, so 0 to 2 and 1 to 3 are the diagonals.
  const Point corners[4] = {{0, 0}, {W, 0}, {W, H}, {0, H}};
  const float saltire = H / 10.0f;
  c.Paint(Sdf::Union(Sdf::Capsule(corners[0], corners[2], saltire), Sdf::Capsule(corners[1], corners[3], saltire)),
          Palette::WHITE);
  // The red diagonals are thinner and set off-centre, turning round the flag like a pinwheel.
  const float redHalf = H / 30.0f;
  // Returns the signed distance to a red band lying along one side of a diagonal, changing sides
  // halfway. `across` is the distance from the diagonal and `along` the distance travelled from
  // its start. With side 1, a point at `across` 5.33 is in the middle of the band in the first
  // half (offset -5.33) but 5.33 outside it in the second. The jump at the middle is hidden by the
  // crosses painted later.
  const auto counterchanged = [=](Point from, Point to, float side) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::hypot(dx, dy);
    return [=](float x, float y) {
      const float across = ((x - from.x) * dy - (y - from.y) * dx) / length;
      const float along = ((x - from.x) * dx + (y - from.y) * dy) / length;
      const float half = along < length / 2.0f ? side : -side;
      const float offset = std::abs(across - half * redHalf) - redHalf;
      // Cuts the band off at both ends, as a point before the start or past the end gets a
      // positive distance.
      return std::max(offset, std::max(-along, along - length));
    };
  };
  c.Paint(Sdf::Union(counterchanged(corners[0], corners[2], 1.0f), counterchanged(corners[1], corners[3], 1.0f)), red);
  const float whiteCross = H / 6.0f;
  const float redCross = H / 10.0f;
  // The white cross is 26.7 pixels to each side of the middle line and the red one 16, which
  // leaves white edges of 10.7. Both must follow the diagonals they cover.
  c.Paint(Sdf::Union(Band(0, H / 2.0f - whiteCross, W, H / 2.0f + whiteCross),
                     Band(W / 2.0f - whiteCross, 0, W / 2.0f + whiteCross, H)),
          Palette::WHITE);
  c.Paint(Sdf::Union(Band(0, H / 2.0f - redCross, W, H / 2.0f + redCross),
                     Band(W / 2.0f - redCross, 0, W / 2.0f + redCross, H)),
          red);
  Finish(writer, "en", c);
}

void Tricolour(AssetWriter& writer, const std::string& code, Color left, Color right) {
  Canvas c = Flag();
  c.Paint(Band(0, 0, W / 3.0f, H), left);
  c.Paint(Band(W / 3.0f, 0, 2.0f * W / 3.0f, H), Palette::WHITE);
  c.Paint(Band(2.0f * W / 3.0f, 0, W, H), right);
  Finish(writer, code, c);
}

void Turkey(AssetWriter& writer) {
  Canvas c = Flag();
  c.Paint(Band(0, 0, W, H), Color::Rgb255(227, 10, 23));
  const float g = H;
  const Point outer{0.5f * g, 0.5f * g};
  c.Paint(Crescent(outer, 0.25f * g, {outer.x + 0.0625f * g, outer.y}, 0.2f * g), Palette::WHITE);
  // Inner circle's centre, plus its radius, plus a gap: 80 + 10 + 32 + 16 = 138. With radius 20
  // the star's left point, aimed at the flag's left edge, reaches x 118, just between the horns.
  const Point star{outer.x + 0.0625f * g + 0.2f * g + 0.1f * g, outer.y};
  c.Paint(StarFacing(star, 0.125f * g, 0.4f, 5, {0.0f, star.y}), Palette::WHITE);
  Finish(writer, "tr", c);
}

void China(AssetWriter& writer) {
  Canvas c = Flag();
  c.Paint(Band(0, 0, W, H), Color::Rgb255(238, 28, 37));
  // A grid of 30 by 20 units, 8 pixels each, in which the stars are placed.
  const float u = W / 30.0f;
  const Color yellow = Color::Rgb255(255, 255, 0);
  const Point big{5.0f * u, 5.0f * u};
  // An inner ratio of 0.382 gives a five-pointed star the straight lines of a pentagram. The
  // target right above keeps this star upright, while each small one points at its centre.
  c.Paint(StarFacing(big, 3.0f * u, 0.382f, 5, {big.x, 0.0f}), yellow);
  const Point small[4] = {{10.0f * u, 2.0f * u}, {12.0f * u, 4.0f * u}, {12.0f * u, 7.0f * u}, {10.0f * u, 9.0f * u}};
  for (Point p : small) c.Paint(StarFacing(p, 1.0f * u, 0.382f, 5, big), yellow);
  Finish(writer, "zh", c);
}

}  // namespace

void FlagArt::Generate(AssetWriter& writer) {
  Azerbaijan(writer);
  UnitedKingdom(writer);
  Tricolour(writer, "fr", Color::Rgb255(0, 35, 149), Color::Rgb255(237, 41, 57));
  Tricolour(writer, "it", Color::Rgb255(0, 146, 70), Color::Rgb255(206, 43, 55));
  Turkey(writer);
  China(writer);
}

}  // namespace AssetGen
