#pragma once

#include <stb_truetype.h>

#include <optional>
#include <string>
#include <vector>

#include "Mask.h"

namespace AssetGen {

// A TrueType face rasterised by stb_truetype, for the digits and glyphs of the art.
class GlyphFont {
 public:
  struct Box {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
  };

  // The bold DejaVu Sans that fontconfig finds, checked to be that face and to hold the digits.
  static std::optional<std::string> FindBoldSans();
  static std::optional<GlyphFont> Load(const std::string& path);

  // The face info points into the file's bytes: moving keeps them in place, copying would not.
  GlyphFont(GlyphFont&&) = default;
  GlyphFont& operator=(GlyphFont&&) = default;
  GlyphFont(const GlyphFont&) = delete;
  GlyphFont& operator=(const GlyphFont&) = delete;

  // Glyph outline bounds in pixels for a face of `emPixels`, relative to the pen on the baseline.
  Box Bounds(int codepoint, float emPixels) const;
  bool Has(int codepoint) const;
  // How far the pen moves after the glyph, in pixels for a face of `emPixels`.
  float Advance(int codepoint, float emPixels) const;
  // Coverage of one glyph drawn with its pen at (penX, baselineY), at sub-pixel precision.
  Mask Render(int codepoint, float emPixels, float penX, float baselineY, int width, int height) const;
  // The glyph scaled so that its outline is `glyphHeight` pixels high, centred on `centre`.
  Mask RenderCentred(int codepoint, float glyphHeight, Point centre, int width, int height) const;

 private:
  GlyphFont() = default;

  std::vector<unsigned char> _data;
  stbtt_fontinfo _info{};
};

}  // namespace AssetGen
