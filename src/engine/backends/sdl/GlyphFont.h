#pragma once

#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

// One face of a font file at one size in pixels, drawn by FreeType: the metrics a layout needs, the
// width of a row of characters and its drawing in white onto a surface. Characters are placed one
// after the other by their hinted advances and the face's kerning table, without shaping, which the
// scripts the game speaks (Latin letters and Chinese characters) do not need.
// The fonts of one face share its FT_Face, each with a size object of its own: FreeType computes a
// face's tables (the auto-hinter's coverage of every glyph, the character map) once, not per size.
// A shared face is used by one thread at a time.
class GlyphFont {
 public:
  // The face at a size: null when FreeType cannot size it, `error` then holding FreeType's error
  // code. The face must outlive the font.
  static std::unique_ptr<GlyphFont> Open(FT_Face face, int pixelSize, bool syntheticBold, int& error);
  ~GlyphFont();
  GlyphFont(const GlyphFont&) = delete;
  GlyphFont& operator=(const GlyphFont&) = delete;

  bool Has(char32_t codePoint) const;
  // Pixels from the baseline up to the face's top, and down to its bottom (negative, as FreeType
  // counts), and from one baseline to the next.
  int ascent() const { return _ascent; }
  int descent() const { return _descent; }
  int lineSkip() const { return _lineSkip; }

  // The width of the characters in a row: from the leftmost of the pen's start and the ink to the
  // rightmost of the pen's end and the ink.
  int Measure(std::u32string_view text);
  // The same width for a row given one character at a time, so that a line can grow by a
  // character without measuring it again from its start.
  class Pen {
   public:
    explicit Pen(GlyphFont& font) : _font(&font) {}
    void Add(char32_t codePoint);
    int width() const { return _right - _left; }
    // Where the pen starts relative to the box's left edge.
    int start() const { return -_left; }

   private:
    GlyphFont* _font;
    int _pen = 0;
    int _left = 0;
    int _right = 0;
    FT_UInt _previous = 0;
  };
  // Draws the row in white, blending its coverage into the alpha of an ARGB8888 surface, the row's
  // measured box starting at x and its baseline at y. Whatever falls outside the surface is cut.
  void Draw(std::u32string_view text, SDL_Surface* into, int x, int baseline);

 private:
  struct Metrics {
    FT_UInt index = 0;
    int advance = 0;
    int inkLeft = 0;  // from the pen
    int inkRight = 0;
    // Its coverage, rendered the first time it is drawn: a string drawn for the first time is
    // mostly characters drawn before.
    bool rendered = false;
    int left = 0;  // from the pen
    int top = 0;   // up from the baseline
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> coverage;
  };

  GlyphFont(FT_Face face, FT_Size size, bool syntheticBold);
  // Makes this font's size the face's own, as FreeType's loading, rendering and kerning read it.
  void Activate() const;
  // Loads the glyph into the face's slot, made bold if the font is, for its outline or bitmap.
  bool Load(FT_UInt index);
  Metrics& Of(char32_t codePoint);
  const Metrics& Rendered(char32_t codePoint);
  int Kerning(FT_UInt left, FT_UInt right) const;

  FT_Face _face;
  FT_Size _size;
  bool _syntheticBold;
  bool _kerning;
  int _ascent = 0;
  int _descent = 0;
  int _lineSkip = 0;
  std::unordered_map<char32_t, Metrics> _metrics;
};

}  // namespace Engine
