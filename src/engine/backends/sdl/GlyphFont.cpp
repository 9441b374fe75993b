/*
 * Measures and draws lines of text with one FreeType face at one pixel size. Of caches a
 * character's advance and ink edges, and Rendered adds its bitmap when it is first drawn. Pen adds
 * up those numbers for Measure and for the first pass of Draw, which then blends the bitmaps into
 * a surface. Fonts of different sizes share a face, so whatever depends on the size activates its
 * own first.
 */
#include "engine/backends/sdl/GlyphFont.h"

#include FT_SIZES_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Engine {

namespace {

// Light hinting fits the letters to the pixel grid vertically only, which keeps their shapes.
// Embedded bitmaps of some Chinese faces would be drawn without smoothing, so outlines are used.
constexpr FT_Int32 LOAD_FLAGS = FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP;

// FreeType gives lengths in 64ths of a pixel. For 100, or 1.5625 pixels, these three return 2, 2
// and 1; for -100 they return -2, -1 and -2.
int Pixels(FT_Pos value) { return static_cast<int>(std::lround(static_cast<double>(value) / 64)); }
int CeilPixels(FT_Pos value) { return static_cast<int>(std::ceil(static_cast<double>(value) / 64)); }
int FloorPixels(FT_Pos value) { return static_cast<int>(std::floor(static_cast<double>(value) / 64)); }

}  // namespace

// The face is borrowed and has to outlive the font; only the size made here is owned by it.
std::unique_ptr<GlyphFont> GlyphFont::Open(FT_Face face, int pixelSize, bool syntheticBold, int& error) {
  if (!FT_IS_SCALABLE(face)) {
    error = FT_Err_Invalid_File_Format;
    return nullptr;
  }
  FT_Size size = nullptr;
  error = FT_New_Size(face, &size);
  if (error) return nullptr;
  // FT_Set_Pixel_Sizes changes the active size of the face, so without this it would resize
  // another font.
  error = FT_Activate_Size(size);
  if (!error) error = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
  if (error) {
    FT_Done_Size(size);
    return nullptr;
  }
  return std::unique_ptr<GlyphFont>(new GlyphFont(face, size, syntheticBold));
}

GlyphFont::GlyphFont(FT_Face face, FT_Size size, bool syntheticBold)
    : _face(face), _size(size), _syntheticBold(syntheticBold), _kerning(FT_HAS_KERNING(face)) {
  // Turns the face's font units into 64ths of a pixel at this size. The descender is normally
  // negative, so rounding up moves it towards zero: -3.2 becomes -3.
  const FT_Fixed scale = size->metrics.y_scale;
  _ascent = CeilPixels(FT_MulFix(face->ascender, scale));
  _descent = CeilPixels(FT_MulFix(face->descender, scale));
  _lineSkip = CeilPixels(FT_MulFix(face->height, scale));
}

GlyphFont::~GlyphFont() { FT_Done_Size(_size); }

void GlyphFont::Activate() const {
  // Another font on the same face may have made its size active since the last call.
  if (_face->size != _size) FT_Activate_Size(_size);
}

bool GlyphFont::Has(char32_t codePoint) const { return FT_Get_Char_Index(_face, codePoint) != 0; }

// Leaves the glyph in the face's single slot, which the next load overwrites, so callers read it
// at once. Measuring and rendering both load here and therefore see the same emboldened outline.
bool GlyphFont::Load(FT_UInt index) {
  Activate();
  if (FT_Load_Glyph(_face, index, LOAD_FLAGS) != 0) return false;
  if (_syntheticBold) FT_GlyphSlot_Embolden(_face->glyph);
  return true;
}

GlyphFont::Metrics& GlyphFont::Of(char32_t codePoint) {
  // A tab inside a line is as wide as a space; faces have no glyph of their own for it.
  if (codePoint == U'\t') codePoint = U' ';
  auto [found, added] = _metrics.try_emplace(codePoint);
  Metrics& metrics = found->second;
  // A glyph that fails to load keeps its default metrics and is not tried again.
  if (added) {
    metrics.index = FT_Get_Char_Index(_face, codePoint);
    if (Load(metrics.index)) {
      const FT_Glyph_Metrics& glyph = _face->glyph->metrics;
      metrics.advance = Pixels(_face->glyph->advance.x);
      if (glyph.width > 0) {
        // Rounding outwards keeps partly covered pixels inside: a bearing of 40 and a width of 500
        // give edges 0 and 9.
        metrics.inkLeft = FloorPixels(glyph.horiBearingX);
        metrics.inkRight = CeilPixels(glyph.horiBearingX + glyph.width);
      }
    }
  }
  return metrics;
}

const GlyphFont::Metrics& GlyphFont::Rendered(char32_t codePoint) {
  Metrics& glyph = Of(codePoint);
  if (glyph.rendered) return glyph;
  // Set before the steps that can fail, so a glyph without a bitmap is not rendered again at each
  // drawing.
  glyph.rendered = true;
  if (glyph.inkRight <= glyph.inkLeft || !Load(glyph.index) ||
      FT_Render_Glyph(_face->glyph, FT_RENDER_MODE_NORMAL) != 0)
    return glyph;
  const FT_GlyphSlot slot = _face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return glyph;
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.rows = static_cast<int>(bitmap.rows);
  // Rows are packed without the padding that FreeType's pitch may include, so Draw steps by width
  // alone.
  glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.rows));
  for (int row = 0; row < glyph.rows; ++row)
    std::copy_n(bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch, glyph.width,
                glyph.coverage.begin() + static_cast<std::ptrdiff_t>(row) * glyph.width);
  return glyph;
}

int GlyphFont::Kerning(FT_UInt left, FT_UInt right) const {
  FT_Vector delta{};
  // Index 0 stands for the start of a line or a character the face lacks; neither is kerned.
  if (!_kerning || !left || !right) return 0;
  Activate();
  if (FT_Get_Kerning(_face, left, right, FT_KERNING_DEFAULT, &delta) != 0) return 0;
  return Pixels(delta.x);
}

void GlyphFont::Pen::Add(char32_t codePoint) {
  const Metrics& glyph = _font->Of(codePoint);
  _pen += _font->Kerning(_previous, glyph.index);
  if (glyph.inkRight > glyph.inkLeft) {
    // Ink can reach past the advance. From pen 0, ink from -1 to 7 with an advance of 6 widens the
    // extent to -1 and 7, while the pen moves to 6.
    _left = std::min(_left, _pen + glyph.inkLeft);
    _right = std::max(_right, _pen + glyph.inkRight);
  }
  _pen += glyph.advance;
  // Counts the advance too, so spaces at the end add to the width.
  _right = std::max(_right, _pen);
  _previous = glyph.index;
}

int GlyphFont::Measure(std::u32string_view text) {
  Pen pen(*this);
  for (const char32_t codePoint : text) pen.Add(codePoint);
  return pen.width();
}

// Needs a surface of 32-bit pixels with alpha in the top byte. Text outside its edges is clipped.
void GlyphFont::Draw(std::u32string_view text, SDL_Surface* into, int x, int baseline) {
  Pen measured(*this);
  for (const char32_t codePoint : text) measured.Add(codePoint);
  int pen = measured.start() + x;
  FT_UInt previous = 0;
  auto* const rows = static_cast<std::uint8_t*>(into->pixels);
  for (const char32_t codePoint : text) {
    const Metrics& glyph = Rendered(codePoint);
    pen += Kerning(previous, glyph.index);
    previous = glyph.index;
    const int left = pen + glyph.left;
    // The bitmap's top counts upwards from the baseline while surface rows count downwards:
    // baseline 20 and top 12 start at row 8.
    const int top = baseline - glyph.top;
    const int width = glyph.width;
    pen += glyph.advance;
    // Starts at the first visible row: with top at -3, rows 0 to 2 are skipped.
    for (int row = std::max(0, -top); row < glyph.rows && top + row < into->h; ++row) {
      const std::uint8_t* coverage = glyph.coverage.data() + static_cast<std::ptrdiff_t>(row) * width;
      auto* const line = reinterpret_cast<std::uint32_t*>(rows + static_cast<std::ptrdiff_t>(top + row) * into->pitch);
      for (int column = std::max(0, -left); column < width && left + column < into->w; ++column) {
        const std::uint32_t cover = coverage[column];
        if (cover == 0) continue;
        // White over white: only the alpha changes, by the "over" rule.
        std::uint32_t& pixel = line[left + column];
        // Cover 128 over alpha 128 gives 128 + 128 * 127 / 255 = 191. The sum cannot pass 255, so
        // nothing spills out of the top byte.
        const std::uint32_t alpha = pixel >> 24;
        pixel = ((cover + alpha * (255 - cover) / 255) << 24) | 0x00FFFFFFu;
      }
    }
  }
}

}  // namespace Engine
