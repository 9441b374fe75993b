/*
 * Paints the mascot's face in a calm and a cheering mood, and a wordmark in which a nut stands for
 * the letter "o". Both drawings are laid out in design units that Place converts to pixels, and
 * later paints cover earlier ones, so the order of the calls runs from back to front. Generate
 * sets the word in two passes, first adding up its width to centre it, then drawing letters and
 * nuts at a moving pen.
 */
#include "MascotArt.h"

#include <string_view>
#include <vector>

namespace AssetGen {

namespace {

// The face is designed in a box of 256 x 256 units around its centre.
struct Place {
  Point centre;
  float scale;
  // At is for positions and Of for lengths such as radii: at scale 0.9, (-88, 4) becomes 79.2 left
  // and 3.6 below the centre, and a radius of 32 becomes 28.8.
  Point At(float x, float y) const { return {centre.x + x * scale, centre.y + y * scale}; }
  float Of(float length) const { return length * scale; }
};

// A small hazelnut in flat shapes: the shell, its cap and a stalk, `height` pixels tall.
void PaintNut(Canvas& canvas, Point centre, float height) {
  // The nut uses a box of 100 units rather than the face's 256; from stalk to tip it fills about
  // that height.
  const Place at{centre, height / 100.0f};
  const Shape shell =
      Sdf::SmoothUnion(Sdf::Circle(at.At(0, 10), at.Of(38)), Sdf::Circle(at.At(0, 44), at.Of(8)), at.Of(16));
  canvas.Paint(shell, Palette::HAZELNUT);
  // Shrinking the shell by 8 units keeps the lighter patch clear of its edge.
  canvas.Paint(Sdf::Intersect(Sdf::Grow(shell, -at.Of(8)), Sdf::Circle(at.At(-10, 14), at.Of(22))),
               Palette::HAZELNUT_LIGHT);
  // The circle is 3 units wider than the shell's, so the cap overhangs, and the half plane keeps
  // only what lies above its line. That line is converted with At because shapes are sampled in
  // pixels.
  const Shape cap =
      Sdf::Intersect(Sdf::Circle(at.At(0, 12), at.Of(41)), [y = at.At(0, -6).y](float, float py) { return py - y; });
  canvas.Paint(cap, Palette::HAZELNUT_CAP);
  canvas.Paint(Sdf::Capsule(at.At(0, -30), at.At(6, -44), at.Of(4.5f)), Palette::HAZELNUT_DARK);
}

}  // namespace

void MascotArt::PaintFace(Canvas& canvas, Point centre, float size, bool cheering) {
  const Place at{centre, size / 256.0f};
  const int w = canvas.width(), h = canvas.height();
  // Ears and head form one mask, so they cast a single shadow and none falls between them.
  const Shape ears = Sdf::Union(Sdf::Circle(at.At(-88, 4), at.Of(32)), Sdf::Circle(at.At(88, 4), at.Of(32)));
  const Shape head = Sdf::Union(Sdf::Ellipse(at.At(0, -2), at.Of(92), at.Of(98)), ears);
  const Mask headMask = Mask::FromShape(w, h, head);
  // The offset is cut to whole pixels: 5.4 becomes 5.
  canvas.Shadow(headMask, 0, static_cast<int>(at.Of(6)), at.Of(5), 0.3f);
  canvas.Paint(headMask, Palette::FUR);
  canvas.Paint(Sdf::Union(Sdf::Circle(at.At(-88, 6), at.Of(18)), Sdf::Circle(at.At(88, 6), at.Of(18))),
               Palette::SKIN_SHADE);
  // A tuft of fur on the crown.
  canvas.Paint(Sdf::Union({Sdf::Capsule(at.At(-10, -92), at.At(-22, -112), at.Of(7)),
                           Sdf::Capsule(at.At(4, -94), at.At(6, -118), at.Of(7)),
                           Sdf::Capsule(at.At(16, -92), at.At(30, -108), at.Of(6))}),
               Palette::FUR);
  // The face: a heart of two brows over a wide muzzle.
  const Shape face =
      Sdf::SmoothUnion(Sdf::Union(Sdf::Circle(at.At(-32, -18), at.Of(42)), Sdf::Circle(at.At(32, -18), at.Of(42))),
                       Sdf::Ellipse(at.At(0, 40), at.Of(66), at.Of(50)), at.Of(18));
  canvas.Paint(face, Palette::SKIN);
  canvas.Paint(Sdf::Union(Sdf::Circle(at.At(-50, 30), at.Of(14)), Sdf::Circle(at.At(50, 30), at.Of(14))),
               Palette::HAZELNUT_LIGHT.WithAlpha(0.45f));
  // The eye arcs run from 280 degrees over the top to 80, so they arch upwards.
  if (cheering) {
    // Happy eyes, closed in two arcs.
    canvas.Paint(Sdf::Union(Sdf::Arc(at.At(-30, -14), at.Of(14), at.Of(4.5f), 280.0f, 160.0f),
                            Sdf::Arc(at.At(30, -14), at.Of(14), at.Of(4.5f), 280.0f, 160.0f)),
                 Palette::INK);
  } else {
    canvas.Paint(Sdf::Union(Sdf::Circle(at.At(-30, -16), at.Of(11)), Sdf::Circle(at.At(30, -16), at.Of(11))),
                 Palette::INK);
    // Both glints are shifted by (4, -4) from their eyes, so the light seems to come from one
    // side.
    canvas.Paint(Sdf::Union(Sdf::Circle(at.At(-26, -20), at.Of(3.5f)), Sdf::Circle(at.At(34, -20), at.Of(3.5f))),
                 Palette::WHITE);
  }
  canvas.Paint(
      Sdf::Union(Sdf::Ellipse(at.At(-9, 20), at.Of(4), at.Of(3)), Sdf::Ellipse(at.At(9, 20), at.Of(4), at.Of(3))),
      Palette::FUR_DARK);
  if (cheering) {
    // The half plane keeps the ellipse below y 40, which gives an open mouth with a flat upper
    // edge.
    const Shape mouth = Sdf::Intersect(Sdf::Ellipse(at.At(0, 46), at.Of(30), at.Of(24)),
                                       [y = at.At(0, 40).y](float, float py) { return y - py; });
    canvas.Paint(mouth, Palette::FUR_DARK);
    // Intersecting with the mouth stops the lighter patch from spilling over the chin.
    canvas.Paint(Sdf::Intersect(mouth, Sdf::Circle(at.At(0, 72), at.Of(16))), Palette::HAZELNUT_LIGHT);
  } else {
    // From 125 to 235 degrees the arc is centred on six o'clock, which makes a smile.
    canvas.Paint(Sdf::Arc(at.At(0, 26), at.Of(32), at.Of(5), 125.0f, 110.0f), Palette::FUR_DARK);
  }
}

void MascotArt::Generate(AssetWriter& writer, const GlyphFont& font) {
  for (const bool cheering : {false, true}) {
    Canvas canvas(SIZE, SIZE);
    // The tuft reaches 125 units above the centre and the head only 96 below it, hence the shift
    // of 6 pixels down.
    PaintFace(canvas, {SIZE / 2.0f, SIZE / 2.0f + 6.0f}, SIZE * 0.9f, cheering);
    writer.Image(cheering ? "Images/mascot_cheer" : "Images/mascot", canvas);
  }

  // The name, in cream, with a hazelnut in place of its "o", set on one baseline and centred.
  constexpr std::string_view NAME = "tolvu";
  const float em = 170.0f, baseline = 150.0f, nutHeight = 104.0f, nutAdvance = 112.0f, track = 4.0f;
  float width = 0.0f;
  // The advances used here must match those in the drawing loop below, or the word would be off
  // centre.
  for (const char c : NAME) width += (c == 'o' ? nutAdvance : font.Advance(c, em)) + track;
  // Tracking was added after the last character too, where no gap follows.
  width -= track;
  Canvas canvas(WORDMARK_WIDTH, WORDMARK_HEIGHT);
  Mask letters(WORDMARK_WIDTH, WORDMARK_HEIGHT);
  std::vector<Point> nuts;
  float pen = (static_cast<float>(WORDMARK_WIDTH) - width) / 2.0f;
  for (const char c : NAME) {
    if (c == 'o') {
      // This puts the nut's centre at y 102, and its tip dips about 6 pixels below the baseline.
      nuts.push_back({pen + nutAdvance / 2.0f, baseline - nutHeight / 2.0f + 4.0f});
      pen += nutAdvance + track;
      continue;
    }
    const Mask glyph = font.Render(c, em, pen, baseline, WORDMARK_WIDTH, WORDMARK_HEIGHT);
    // Each glyph mask spans the whole canvas and is empty outside its letter, so taking the larger
    // value keeps the letters already drawn.
    for (int y = 0; y < WORDMARK_HEIGHT; ++y)
      for (int x = 0; x < WORDMARK_WIDTH; ++x) letters.Set(x, y, std::max(letters.At(x, y), glyph.At(x, y)));
    pen += font.Advance(c, em) + track;
  }
  // With the letters in one mask, no letter throws its shadow on a neighbour.
  canvas.Shadow(letters, 0, 6, 5.0f, 0.4f);
  canvas.Paint(letters, VerticalGradient(Palette::CREAM, Palette::HAZELNUT_CAP, baseline - 120.0f, baseline));
  for (const Point nut : nuts) PaintNut(canvas, nut, nutHeight);
  writer.Image("Images/wordmark", canvas);
}

}  // namespace AssetGen
