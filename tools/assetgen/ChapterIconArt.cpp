/*
 * Draws two badges for every chapter, a dark and a light one, from the same geometry and two sets
 * of colours. The chapter number indexes the two tables, which give the number of dots and the
 * length of the arc. Each badge is layered as shadow, gradient disc, faint full ring, brighter arc
 * over that ring, and dots in the middle.
 */
#include "ChapterIconArt.h"

#include <fmt/format.h>

#include <cmath>
#include <numbers>
#include <vector>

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

struct Look {
  Gradient badge;
  Color track;
  Color arc;
  Color dots;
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
  const Mask badge = Mask::FromShape(canvas.width(), canvas.height(), Sdf::Circle(CENTRE, BADGE_RADIUS));
  canvas.Shadow(badge, 0, 6, 5.0f, 0.3f);
  canvas.Paint(badge, look.badge);
  canvas.Paint(Sdf::Ring(CENTRE, RING_RADIUS, RING_HALF_WIDTH), look.track);
  // The share of the longest time as degrees: 1.0 second gives 180, 0.25 seconds gives 45.
  const float sweep = 360.0f * MEMORIZE_SECONDS[chapter] / LONGEST_SECONDS;
  // Chapter 0, with 2.0 seconds, reaches 360 degrees and takes a closed ring, which has no ends.
  const Shape arc = sweep >= 360.0f ? Sdf::Ring(CENTRE, RING_RADIUS, RING_HALF_WIDTH)
                                    : Sdf::Arc(CENTRE, RING_RADIUS, RING_HALF_WIDTH, 0.0f, sweep);
  canvas.Paint(arc, look.arc);
  const int count = NUMBER_COUNTS[chapter];
  std::vector<Shape> dots;
  for (Point p : DotPattern(count)) dots.push_back(Sdf::Circle({CENTRE.x + p.x, CENTRE.y + p.y}, DotRadius(count)));
  canvas.Paint(Sdf::Union(std::move(dots)), look.dots);
  writer.Image(fmt::format("Icons/menu_icon_{}{}", chapter, suffix), canvas);
}

}  // namespace

void ChapterIconArt::Generate(AssetWriter& writer) {
  // The gradients run exactly from the disc's upper edge to its lower one, so both end colours are
  // reached.
  const float top = CENTRE.y - BADGE_RADIUS;
  const float bottom = CENTRE.y + BADGE_RADIUS;
  const Look dark{VerticalGradient(Palette::INDIGO_LIGHT, Palette::INDIGO, top, bottom),
                  Palette::WHITE.WithAlpha(0.22f), Palette::WHITE, Palette::WHITE};
  const Look light{VerticalGradient(Palette::WHITE, Palette::INDIGO_PALE, top, bottom),
                   Palette::INDIGO.WithAlpha(0.18f), Palette::INDIGO_LIGHT, Palette::INDIGO};
  for (int chapter = 0; chapter < CHAPTER_COUNT; ++chapter) {
    Icon(writer, chapter, dark, "");
    Icon(writer, chapter, light, "_b");
  }
}

}  // namespace AssetGen
