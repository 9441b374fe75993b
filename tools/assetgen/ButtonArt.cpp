/*
 * Draws the game's round buttons and its small white icons and hands each to the writer under a
 * fixed resource path. A button is a shaded disc with a shadow from RoundButton, with a white
 * pictogram painted over it. An icon is the pictogram alone on a clear canvas. AccentButton and
 * WhiteIcon cover the common cases; a button in grey, a letter from the font or a canvas of
 * another shape is put together in place.
 */
#include "ButtonArt.h"

#include <cmath>
#include <string>
#include <vector>

#include "Glyphs.h"

namespace AssetGen {

namespace {

// Six pixels above the middle of the 256-pixel canvas, to leave room for the shadow. The disc ends
// at 122 + 106 = 228, and the shadow's 7 pixels of drop take it to 235, with 21 left for its blur.
constexpr Point BUTTON_CENTRE{128.0f, 122.0f};
constexpr float BUTTON_RADIUS = 106.0f;
constexpr float PICTOGRAM_SIZE = 132.0f;

Canvas RoundButton(Color top, Color bottom) {
  Canvas canvas(ButtonArt::BUTTON_SIZE, ButtonArt::BUTTON_SIZE);
  const Mask disc = Mask::FromShape(canvas.width(), canvas.height(), Sdf::Circle(BUTTON_CENTRE, BUTTON_RADIUS));
  // Has to come before the disc is painted, or the shadow would lie on top of it.
  canvas.Shadow(disc, 0, 7, 6.0f, 0.35f);
  // The blend runs over the disc, from y 16 to 228, not over the whole canvas, so both end colours
  // show in full.
  canvas.Paint(disc, VerticalGradient(top, bottom, BUTTON_CENTRE.y - BUTTON_RADIUS, BUTTON_CENTRE.y + BUTTON_RADIUS));
  return canvas;
}

void AccentButton(AssetWriter& writer, const std::string& path, const Shape& pictogram) {
  Canvas canvas = RoundButton(Palette::INDIGO_LIGHT, Palette::INDIGO);
  canvas.Paint(pictogram, Palette::WHITE);
  // Goes out as a picture the game draws, so at 256 pixels it gets three halves beside it; the
  // icons, at 128, get two.
  writer.Image(path, canvas);
}

void WhiteIcon(AssetWriter& writer, const std::string& path, const Shape& pictogram) {
  Canvas canvas(ButtonArt::ICON_SIZE, ButtonArt::ICON_SIZE);
  canvas.Paint(pictogram, Palette::WHITE);
  writer.Image(path, canvas);
}

}  // namespace

void ButtonArt::Generate(AssetWriter& writer, const GlyphFont& font) {
  // Pictograms are centred on the disc, not on the canvas, which lies six pixels lower.
  const Point c = BUTTON_CENTRE;
  const float s = PICTOGRAM_SIZE;
  AccentButton(writer, "Images/button_sound_on",
               Sdf::Union(Glyphs::Speaker({c.x - 4.0f, c.y}, s), Glyphs::SoundWaves({c.x - 4.0f, c.y}, s)));
  {
    // Grey tells the switched-off state from the accent-coloured one.
    Canvas canvas = RoundButton(Palette::MID_GREY.Scaled(1.2f), Palette::MID_GREY);
    // The speaker has the same shift and size as on the button for sound on, so it does not jump
    // when the two are swapped.
    canvas.Paint(Sdf::Union(Glyphs::Speaker({c.x - 4.0f, c.y}, s), Glyphs::MuteCross({c.x - 4.0f, c.y}, s)),
                 Palette::WHITE);
    writer.Image("Images/button_sound_off", canvas);
  }
  AccentButton(writer, "Images/button_music_on", Glyphs::MusicNotes(c, s));
  {
    Canvas canvas = RoundButton(Palette::MID_GREY.Scaled(1.2f), Palette::MID_GREY);
    canvas.Paint(Glyphs::MusicNotesOff(c, s), Palette::WHITE);
    writer.Image("Images/button_music_off", canvas);
  }
  AccentButton(writer, "Images/icon_forward", Glyphs::ForwardArrow(c, s));
  AccentButton(writer, "Images/icon_R", Glyphs::RetryArrow(c, s));
  AccentButton(writer, "Images/button_video", Glyphs::Video(c, s));
  AccentButton(writer, "Images/button_rate", Glyphs::Star(c, s));
  AccentButton(writer, "Images/button_games", Glyphs::Grid(c, s * 1.1f));
  // Statistics: three rising bars on a base line.
  AccentButton(writer, "Images/button_stats",
               Sdf::Union({Sdf::RoundedBox({c.x - 36, c.y + 22}, 13, 24, 5), Sdf::RoundedBox({c.x, c.y + 4}, 13, 42, 5),
                           Sdf::RoundedBox({c.x + 36, c.y - 14}, 13, 60, 5),
                           Sdf::Capsule({c.x - 58, c.y + 56}, {c.x + 58, c.y + 56}, 5)}));
  {
    // A gear: a wheel of eight teeth with a hole in its middle.
    std::vector<Shape> gear{Sdf::Circle(c, s * 0.3f)};
    // The step is an eighth of a turn in radians, so the last tooth stands at 315 degrees and none
    // falls on the first.
    for (int tooth = 0; tooth < 8; ++tooth) {
      const float angle = static_cast<float>(tooth) * 0.7853982f;
      const Point out{std::cos(angle), std::sin(angle)};
      // A tooth starts on the wheel's rim, so it merges with it: from 0.3 * 132 = 39.6 out to
      // 52.8, and its round end reaches 62.7.
      gear.push_back(Sdf::Capsule({c.x + out.x * s * 0.3f, c.y + out.y * s * 0.3f},
                                  {c.x + out.x * s * 0.4f, c.y + out.y * s * 0.4f}, s * 0.075f));
    }
    // The hole is cut last, out of wheel and teeth together. Its radius of about 17 stays clear of
    // the teeth, which begin near 30.
    AccentButton(writer, "Images/button_settings", Sdf::Subtract(Sdf::Union(gear), Sdf::Circle(c, s * 0.13f)));
  }
  {
    // Grey, so that on the board it stands back from the numbers.
    Canvas canvas = RoundButton(Palette::MID_GREY.Scaled(1.2f), Palette::MID_GREY);
    // The bars' centres are 44 apart and each is 12 to either side, which leaves a gap of 20.
    canvas.Paint(Sdf::Union(Sdf::Capsule({c.x - 22.0f, c.y - 38.0f}, {c.x - 22.0f, c.y + 38.0f}, 12.0f),
                            Sdf::Capsule({c.x + 22.0f, c.y - 38.0f}, {c.x + 22.0f, c.y + 38.0f}, 12.0f)),
                 Palette::WHITE);
    writer.Image("Images/button_pause", canvas);
  }
  {
    Canvas canvas = RoundButton(Palette::INDIGO_LIGHT, Palette::INDIGO);
    // The letter is rendered for a canvas of a given size, so the canvas comes first and
    // AccentButton, which takes a shape, is not used.
    canvas.Paint(font.RenderCentred('?', 118.0f, c, canvas.width(), canvas.height()), Palette::WHITE);
    writer.Image("Images/button_help", canvas);
  }

  const float half = static_cast<float>(ICON_SIZE) / 2.0f;
  // Icons have no shadow, so they sit in the true middle, at 64, 64.
  const Point middle{half, half};
  WhiteIcon(writer, "Images/icon_lock", Glyphs::Lock(middle, 118.0f));
  WhiteIcon(writer, "Images/icon_time", Glyphs::Clock(middle, 118.0f));
  WhiteIcon(writer, "Images/icon_star", Glyphs::Star(middle, 124.0f));
  WhiteIcon(writer, "Images/icon_video", Glyphs::Video(middle, 120.0f));
  WhiteIcon(writer, "Images/icon_check", Glyphs::Check(middle, 118.0f));
  // The spark of the rewards' bursts.
  WhiteIcon(writer, "Images/icon_dot", Sdf::Circle(middle, half - 8.0f));
  // The catalogue's pictograms: back, download and share.
  WhiteIcon(writer, "Images/icon_back",
            Sdf::Union({Sdf::Capsule({38, 64}, {94, 64}, 9), Sdf::Capsule({38, 64}, {66, 36}, 9),
                        Sdf::Capsule({38, 64}, {66, 92}, 9)}));
  // The arrow's tip ends at 84 + 9 = 93 and the tray begins at 106 - 8 = 98, so the two stay
  // apart.
  WhiteIcon(writer, "Images/icon_download",
            Sdf::Union({Sdf::Capsule({64, 22}, {64, 80}, 9), Sdf::Capsule({64, 84}, {40, 60}, 9),
                        Sdf::Capsule({64, 84}, {88, 60}, 9), Sdf::Capsule({30, 106}, {98, 106}, 8)}));
  // The links end at the discs' centres, which hides their round ends.
  WhiteIcon(writer, "Images/icon_share",
            Sdf::Union({Sdf::Circle({90, 32}, 15), Sdf::Circle({38, 64}, 15), Sdf::Circle({90, 96}, 15),
                        Sdf::Capsule({38, 64}, {90, 32}, 6), Sdf::Capsule({38, 64}, {90, 96}, 6)}));
  // A settings switch: its track, a pill twice as wide as high, and its knob.
  {
    Canvas canvas(ButtonArt::ICON_SIZE, ButtonArt::ICON_SIZE / 2);
    // Reaches from 2 to 126 across and from 2 to 62 down, leaving two pixels clear on each side.
    canvas.Paint(Sdf::Capsule({32, 32}, {96, 32}, 30), Palette::WHITE);
    writer.Image("Images/switch_track", canvas);
  }
  // Has the same two-pixel margin as the track, with a radius of 62 on a canvas of 128.
  WhiteIcon(writer, "Images/dot", Sdf::Circle(middle, half - 2.0f));
  // A disc with the cross cut out reads as a close button in whatever colour it is tinted.
  WhiteIcon(writer, "Images/button_close",
            Sdf::Subtract(Sdf::Circle(middle, half - 2.0f), Glyphs::Cross(middle, 84.0f)));
}

}  // namespace AssetGen
