#include "ChapterIconArt.h"

#include <fmt/format.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "Glyphs.h"

namespace AssetGen {

namespace {

// The game's chapter tables: numbers per level and seconds the numbers stay visible.
constexpr int NUMBER_COUNTS[ChapterIconArt::CHAPTER_COUNT] = {3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9};
// Both tables are indexed by chapter from 0, and no value here may exceed LONGEST_SECONDS, which
// stands for the full circle.
constexpr float MEMORIZE_SECONDS[ChapterIconArt::CHAPTER_COUNT] = {2.0f, 1.8f, 1.6f, 1.4f, 1.2f, 1.0f,
                                                                   0.8f, 0.7f, 0.5f, 0.4f, 0.3f, 0.25f};
constexpr float LONGEST_SECONDS = 2.0f;

// Four pixels above the middle of the 256 pixel picture: the disc spans y 12 to 236, which leaves
// 20 rows below it for the shadow that falls downwards.
constexpr Point CENTRE{128.0f, 124.0f};
constexpr float BADGE_RADIUS = 112.0f;
constexpr float RING_RADIUS = 94.0f;
// The ring covers radii 86 to 102, inside the disc's 112 and clear of the dots.
constexpr float RING_HALF_WIDTH = 8.0f;

// Each chapter's own colour, from the hazelnut's brown round the wheel and back to cocoa; dark
// enough under white dots and arc for 4.5:1.
constexpr Color CHAPTER_COLORS[ChapterIconArt::CHAPTER_COUNT] = {
    Color::Rgb255(0x9A, 0x5B, 0x2E), Color::Rgb255(0xB4, 0x53, 0x2F), Color::Rgb255(0x9C, 0x64, 0x0C),
    Color::Rgb255(0x6F, 0x7A, 0x22), Color::Rgb255(0x3E, 0x7D, 0x3A), Color::Rgb255(0x1F, 0x7A, 0x78),
    Color::Rgb255(0x2C, 0x6A, 0xA0), Color::Rgb255(0x4D, 0x4D, 0xB3), Color::Rgb255(0x7A, 0x3F, 0x99),
    Color::Rgb255(0xA3, 0x3A, 0x6E), Color::Rgb255(0xB0, 0x2E, 0x3C), Color::Rgb255(0x6B, 0x42, 0x30)};

// Six badge outlines, each chapter of a pair of them in its own colour: a disc, a rounded square, a
// hexagon, a flower, a rosette and an octagon. Each holds the ring of radius 102.
Shape Badge(int chapter) {
  const auto regular = [](int sides, float radius, float turn) {
    std::vector<Point> points;
    for (int i = 0; i < sides; ++i) {
      const float a =
          (turn + 360.0f * static_cast<float>(i) / static_cast<float>(sides)) * std::numbers::pi_v<float> / 180.0f;
      points.push_back({CENTRE.x + radius * std::sin(a), CENTRE.y - radius * std::cos(a)});
    }
    return Sdf::Grow(Sdf::Polygon(std::move(points)), 10.0f);
  };
  switch (chapter % 6) {
    case 0: return Sdf::Circle(CENTRE, BADGE_RADIUS);
    case 1: return Sdf::RoundedBox(CENTRE, BADGE_RADIUS - 6.0f, BADGE_RADIUS - 6.0f, 36.0f);
    case 2: return regular(6, 108.0f, 30.0f);
    case 3: {
      std::vector<Shape> petals{Sdf::Circle(CENTRE, BADGE_RADIUS - 10.0f)};
      for (int i = 0; i < 8; ++i) {
        const float a = (22.5f + 45.0f * static_cast<float>(i)) * std::numbers::pi_v<float> / 180.0f;
        petals.push_back(Sdf::Circle({CENTRE.x + 88.0f * std::sin(a), CENTRE.y - 88.0f * std::cos(a)}, 26.0f));
      }
      return Sdf::Union(std::move(petals));
    }
    case 4: return Sdf::Grow(Sdf::Star(CENTRE, 118.0f, 102.0f, 12, 0.0f), 6.0f);
    default: return regular(8, 110.0f, 22.5f);
  }
}

struct Look {
  Gradient badge;
  Color track;
  Color arc;
  Color dots;
  bool locked = false;
};

// Dice-like patterns, each easy to count at a glance and distinct from its neighbours.
std::vector<Point> DotPattern(int count) {
  // Scales cells given in steps from the centre into pixel offsets; y grows downwards, so -1 is
  // the upper row.
  const auto grid = [](std::initializer_list<Point> cells, float step) {
    std::vector<Point> points;
    for (Point cell : cells) points.push_back({cell.x * step, cell.y * step});
    return points;
  };
  switch (count) {
    case 3: {
      std::vector<Point> points;
      for (int i = 0; i < 3; ++i) {
        // Angles run clockwise from the top. The added 6 lowers the triangle, whose dot centres
        // then span y -28 to 23 instead of -34 to 17, closer to the middle of the badge.
        const float a = (static_cast<float>(i) * 120.0f) * std::numbers::pi_v<float> / 180.0f;
        points.push_back({34.0f * std::sin(a), -34.0f * std::cos(a) + 6.0f});
      }
      return points;
    }
    case 4: return grid({{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}, 26.0f);
    case 5: return grid({{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}}, 30.0f);
    case 6: return grid({{-0.75f, -1}, {0.75f, -1}, {-0.75f, 0}, {0.75f, 0}, {-0.75f, 1}, {0.75f, 1}}, 34.0f);
    case 7: {
      // One dot in the centre and six around it at 40 pixels, which is also the distance between
      // neighbours on the circle.
      std::vector<Point> points{{0.0f, 0.0f}};
      for (int i = 0; i < 6; ++i) {
        const float a = (static_cast<float>(i) * 60.0f) * std::numbers::pi_v<float> / 180.0f;
        points.push_back({40.0f * std::sin(a), -40.0f * std::cos(a)});
      }
      return points;
    }
    case 8: return grid({{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}, 34.0f);
    // Nine dots, and also the answer for any count without a case of its own.
    default: return grid({{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}, 34.0f);
  }
}

// Dots shrink as patterns get denser: nine dots stand 34 pixels apart and are 25 wide, which
// leaves gaps of 9.
float DotRadius(int count) { return count <= 4 ? 17.0f : count <= 6 ? 15.0f : count == 7 ? 13.5f : 12.5f; }

void Icon(AssetWriter& writer, int chapter, const Look& look, const char* suffix) {
  Canvas canvas(ChapterIconArt::SIZE, ChapterIconArt::SIZE);
  const Mask badge = Mask::FromShape(canvas.width(), canvas.height(), Badge(chapter));
  canvas.Shadow(badge, 0, 6, 5.0f, 0.3f);
  canvas.Paint(badge, look.badge);
  if (look.locked) {
    // The outline of the chapter's own badge, so that each locked tile still says which it is.
    canvas.Paint(Sdf::Subtract(Badge(chapter), Sdf::Grow(Badge(chapter), -7.0f)), Palette::CREAM);
  } else {
    canvas.Paint(Sdf::Ring(CENTRE, RING_RADIUS, RING_HALF_WIDTH), look.track);
    const float sweep = 360.0f * MEMORIZE_SECONDS[chapter] / LONGEST_SECONDS;
    const Shape arc = sweep >= 360.0f ? Sdf::Ring(CENTRE, RING_RADIUS, RING_HALF_WIDTH)
                                      : Sdf::Arc(CENTRE, RING_RADIUS, RING_HALF_WIDTH, 0.0f, sweep);
    canvas.Paint(arc, look.arc);
  }
  const int count = NUMBER_COUNTS[chapter];
  std::vector<Shape> dots;
  for (Point p : DotPattern(count)) dots.push_back(Sdf::Circle({CENTRE.x + p.x, CENTRE.y + p.y}, DotRadius(count)));
  canvas.Paint(Sdf::Union(std::move(dots)), look.dots);
  if (look.locked) {
    const Point corner{CENTRE.x + 78.0f, CENTRE.y + 78.0f};
    const Mask disc = Mask::FromShape(canvas.width(), canvas.height(), Sdf::Circle(corner, 40.0f));
    canvas.Shadow(disc, 0, 3, 3.0f, 0.35f);
    canvas.Paint(disc, Palette::CREAM);
    canvas.Paint(Glyphs::Lock(corner, 56.0f), Palette::ROAST);
  }
  writer.Image(fmt::format("Icons/menu_icon_{}{}", chapter, suffix), canvas);
}

}  // namespace

void ChapterIconArt::Generate(AssetWriter& writer) {
  const float top = CENTRE.y - BADGE_RADIUS;
  const float bottom = CENTRE.y + BADGE_RADIUS;
  for (int chapter = 0; chapter < CHAPTER_COUNT; ++chapter) {
    const Color hue = CHAPTER_COLORS[chapter];
    const Look dark{VerticalGradient(Color::Lerp(hue, Palette::WHITE, 0.12f), hue, top, bottom),
                    Palette::WHITE.WithAlpha(0.25f), Palette::WHITE, Palette::WHITE};
    const Color pale = Color::Lerp(hue, Palette::WHITE, 0.82f);
    const Look light{VerticalGradient(Palette::WHITE, pale, top, bottom), hue.WithAlpha(0.2f), hue, hue};
    // On the grey of a locked tile: the badge in a muted tone of its colour, its dots in cream.
    const Color muted = Color::Lerp(hue, Palette::ROAST, 0.45f);
    const Look locked{VerticalGradient(muted, muted, top, bottom), {}, {}, Palette::CREAM.WithAlpha(0.9f), true};
    Icon(writer, chapter, dark, "");
    Icon(writer, chapter, light, "_b");
    Icon(writer, chapter, locked, "_locked");
  }
}

}  // namespace AssetGen
