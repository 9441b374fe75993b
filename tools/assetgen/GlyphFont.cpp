/*
 * Finds an installed bold face, loads it and turns single glyphs into coverage masks. FindBoldSans
 * yields a path for Load, and both return an empty optional when a step fails. Bounds, Advance and
 * Render derive their scale from the em size in the same way, so a layout measured with the first
 * two fits what Render draws. Positions are in pixels with y growing downwards, while the font's
 * own units grow upwards.
 */
#include "GlyphFont.h"

#include <fontconfig/fontconfig.h>

#include <cmath>
#include <fstream>
#include <string_view>

namespace AssetGen {

namespace {

// A sane upper bound for a font file; a larger one is not the face we asked for.
constexpr std::streamoff MAX_FONT_BYTES = std::streamoff{64} * 1024 * 1024;

}  // namespace

std::optional<std::string> GlyphFont::FindBoldSans() {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) return std::nullopt;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:bold"));
  // Both substitutions must come before the match, as fontconfig expects a completed pattern.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  std::optional<std::string> found;
  if (match != nullptr) {
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    int weight = 0;
    FcCharSet* charset = nullptr;
    // fontconfig answers with some font whatever is installed, so the match is checked.
    const bool described = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
                           FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
                           FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
                           FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch;
    // Weight and family are compared with what was asked for; '0', '9' and '?' stand as samples of
    // the characters needed.
    if (described && std::string_view(reinterpret_cast<const char*>(family)) == "DejaVu Sans" &&
        weight >= FC_WEIGHT_BOLD && FcCharSetHasChar(charset, '0') && FcCharSetHasChar(charset, '9') &&
        FcCharSetHasChar(charset, '?')) {
      // The string belongs to the match pattern, so it is copied before that pattern is destroyed.
      found = std::string(reinterpret_cast<const char*>(file));
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return found;
}

std::optional<GlyphFont> GlyphFont::Load(const std::string& path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return std::nullopt;
  // The stream was opened at its end, so this position is the file size. A failed query gives -1
  // and is refused with the empty file below.
  const std::streamoff size = file.tellg();
  if (size <= 0 || size > MAX_FONT_BYTES) return std::nullopt;
  file.seekg(0);
  GlyphFont font;
  font._data.resize(static_cast<std::size_t>(size));
  if (!file.read(reinterpret_cast<char*>(font._data.data()), static_cast<std::streamsize>(size))) return std::nullopt;
  const int offset = stbtt_GetFontOffsetForIndex(font._data.data(), 0);
  // The face info keeps a pointer into _data, so the buffer must be filled first and not resized
  // afterwards.
  if (offset < 0 || stbtt_InitFont(&font._info, font._data.data(), offset) == 0) return std::nullopt;
  return font;
}

// Index 0 is the font's missing-glyph entry.
bool GlyphFont::Has(int codepoint) const { return stbtt_FindGlyphIndex(&_info, codepoint) != 0; }

GlyphFont::Box GlyphFont::Bounds(int codepoint, float emPixels) const {
  const float scale = stbtt_ScaleForMappingEmToPixels(&_info, emPixels);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetCodepointBox(&_info, codepoint, &x0, &y0, &x1, &y1);
  // Negating y swaps the edges: with scale 0.1, a glyph from -200 to 1500 font units gets top -150
  // and bottom 20. A glyph without an outline leaves the zeros set above.
  return {static_cast<float>(x0) * scale, -static_cast<float>(y1) * scale, static_cast<float>(x1) * scale,
          -static_cast<float>(y0) * scale};
}

float GlyphFont::Advance(int codepoint, float emPixels) const {
  int advance = 0, leftBearing = 0;
  stbtt_GetCodepointHMetrics(&_info, codepoint, &advance, &leftBearing);
  return static_cast<float>(advance) * stbtt_ScaleForMappingEmToPixels(&_info, emPixels);
}

Mask GlyphFont::Render(int codepoint, float emPixels, float penX, float baselineY, int width, int height) const {
  const float scale = stbtt_ScaleForMappingEmToPixels(&_info, emPixels);
  // The pen is split into a whole pixel and a fraction for the rasteriser: 10.25 becomes 10 and
  // 0.25, and -3.25 becomes -4 and 0.75. Flooring keeps the fraction from going negative.
  const float originX = std::floor(penX);
  const float originY = std::floor(baselineY);
  const float shiftX = penX - originX;
  const float shiftY = baselineY - originY;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetCodepointBitmapBoxSubpixel(&_info, codepoint, scale, scale, shiftX, shiftY, &x0, &y0, &x1, &y1);
  Mask mask(width, height);
  const int glyphWidth = x1 - x0;
  const int glyphHeight = y1 - y0;
  // A glyph without ink, such as a space, gives an empty mask.
  if (glyphWidth <= 0 || glyphHeight <= 0) return mask;
  std::vector<unsigned char> bitmap(static_cast<std::size_t>(glyphWidth) * static_cast<std::size_t>(glyphHeight));
  stbtt_MakeCodepointBitmapSubpixel(&_info, bitmap.data(), glyphWidth, glyphHeight, glyphWidth, scale, scale, shiftX,
                                    shiftY, codepoint);
  const int left = static_cast<int>(originX) + x0;
  const int top = static_cast<int>(originY) + y0;
  for (int y = 0; y < glyphHeight; ++y) {
    for (int x = 0; x < glyphWidth; ++x) {
      const int px = left + x;
      const int py = top + y;
      // Parts of the glyph outside the mask are dropped, so the pen may stand near or beyond an
      // edge.
      if (px < 0 || py < 0 || px >= width || py >= height) continue;
      mask.Set(px, py,
               static_cast<float>(bitmap[static_cast<std::size_t>(y) * static_cast<std::size_t>(glyphWidth) +
                                         static_cast<std::size_t>(x)]) /
                   255.0f);
    }
  }
  return mask;
}

Mask GlyphFont::RenderCentred(int codepoint, float glyphHeight, Point centre, int width, int height) const {
  // Outline size grows linearly with the em, so one measurement at 1000 gives the em needed: an
  // outline 700 high there and a wanted height of 140 give 200. The glyph must have an outline of
  // some height, since that is the divisor.
  const Box unit = Bounds(codepoint, 1000.0f);
  const float emPixels = 1000.0f * glyphHeight / (unit.bottom - unit.top);
  const Box box = Bounds(codepoint, emPixels);
  // The box is relative to the pen, so its middle is subtracted: edges at 10 and 90 with a centre
  // of 128 put the pen at 78, and the glyph covers 88 to 168.
  const float penX = centre.x - (box.left + box.right) / 2.0f;
  const float baselineY = centre.y - (box.top + box.bottom) / 2.0f;
  return Render(codepoint, emPixels, penX, baselineY, width, height);
}

}  // namespace AssetGen
