/*
 * Decodes UTF-8 text, picks a face for each character and arranges the result in lines of
 * single-face runs. Build drives it: ReadGlyphs fills _glyphs and _characters, which share their
 * indices, then the faces found set the line height, and LayParagraph cuts each stretch between
 * line feeds into ranges that AddLine stores. Positions inside the layout are character indices;
 * only a run's begin and end are bytes of the string. Each Build overwrites the lines, runs and
 * characters of the one before.
 */
#include "engine/backends/sdl/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/backends/sdl/FontChain.h"

namespace Engine {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// The line feed is left out because it ends a paragraph. A no-break space is left out too, so it
// holds its neighbours together.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Chinese, Japanese and Korean characters and the full-width forms: a line may break between any two.
bool IsWide(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// These stay with the text before them. CanBreakBefore asks only when no space is at the break, so
// after a space a line can still begin with one.
bool NoBreakBefore(char32_t c) {
  static constexpr std::u32string_view closing = U"、。，．：；？！）」』】〕〉》’”…‥・,.;:!?)]}%";
  return closing.find(c) != std::u32string_view::npos;
}

// These would be left hanging at a line's end, apart from what they open.
bool NoBreakAfter(char32_t c) {
  static constexpr std::u32string_view opening = U"（「『【〔〈《‘“([{";
  return opening.find(c) != std::u32string_view::npos;
}

}  // namespace

// Needs `at` inside the text. The lead byte gives the length and the first bits, and each
// following byte adds six: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9. On malformed input only one
// byte is passed, so decoding picks up again at the next byte: the over-long C0 80 reads as two
// replacement characters.
char32_t TextLayout::NextCodePoint(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  int length = 0;
  char32_t value = 0;
  if (lead < 0x80) {
    ++at;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
  } else {
    ++at;
    return REPLACEMENT;
  }
  // A sequence cut off by the end of the text must not be read past it.
  if (at + static_cast<std::size_t>(length) > text.size()) {
    ++at;
    return REPLACEMENT;
  }
  for (int i = 1; i < length; ++i) {
    const unsigned char next = byte(at + static_cast<std::size_t>(i));
    if ((next & 0xC0) != 0x80) {
      ++at;
      return REPLACEMENT;
    }
    value = (value << 6) | (next & 0x3F);
  }
  // Over-long forms, surrogates and values past Unicode are not characters.
  static constexpr char32_t SMALLEST[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < SMALLEST[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    ++at;
    return REPLACEMENT;
  }
  at += static_cast<std::size_t>(length);
  return value;
}

void TextLayout::ReadGlyphs(std::string_view text, FontChain& fonts) {
  _glyphs.clear();
  _characters.clear();
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t begin = at;
    const char32_t c = NextCodePoint(text, at);
    // Other control characters, such as a carriage return, get no glyph and so take no room.
    if (c < 0x20 && c != U'\n' && c != U'\t') continue;
    int face = -1;
    if (c != U'\n' && !IsSpace(c)) {
      face = fonts.FaceFor(c);
      if (face < 0) {
        ++_missingGlyphs;
        // Face 0 stands in for a character that no face has, so it is still measured and drawn.
        face = 0;
      }
    }
    _glyphs.push_back({begin, at, face});
    _characters.push_back(c);
  }
  // Spaces take the face of the text before them (or after, at the start), so they split no run.
  int last = -1;
  for (std::size_t i = 0; i < _glyphs.size(); ++i) {
    if (_glyphs[i].face >= 0) last = _glyphs[i].face;
    if (_glyphs[i].face < 0 && _characters[i] != U'\n') _glyphs[i].face = last;
  }
  // The pass from the end fills the spaces that had no text before them; a string of spaces alone
  // gets face 0. Line feeds keep -1, as they never become part of a run.
  int next = 0;
  for (std::size_t i = _glyphs.size(); i-- > 0;) {
    if (_characters[i] == U'\n') continue;
    if (_glyphs[i].face >= 0) {
      next = _glyphs[i].face;
    } else {
      _glyphs[i].face = next;
    }
  }
}

// Needs an index of at least 1. A break falls after spaces, not before them, so they stay at the
// end of the upper line, where AddLine trims them. Without a space, one side must be wide: "ab"
// holds together, while 你好， may break between the first two characters but not before the comma.
bool TextLayout::CanBreakBefore(std::size_t index) const {
  const char32_t before = _characters[index - 1];
  const char32_t here = _characters[index];
  if (IsSpace(here)) return false;
  if (IsSpace(before)) return true;
  return (IsWide(before) || IsWide(here)) && !NoBreakBefore(here) && !NoBreakAfter(before);
}

// Groups characters by face just as AddLine does, so a width tested here is the width the stored
// line gets. A face without a font adds nothing.
int TextLayout::Measure(std::size_t from, std::size_t to) {
  int total = 0;
  for (std::size_t start = from; start < to;) {
    std::size_t stop = start + 1;
    while (stop < to && _glyphs[stop].face == _glyphs[start].face) ++stop;
    if (GlyphFont* font = _fonts->Font(_glyphs[start].face, _options.pixelSize, _options.bold))
      total += font->Measure(std::u32string_view(_characters).substr(start, stop - start));
    start = stop;
  }
  return total;
}

void TextLayout::AddLine(std::size_t from, std::size_t to) {
  while (to > from && IsSpace(_characters[to - 1])) --to;
  // A line with no characters is stored too, with no runs, so check runCount before using
  // firstRun.
  TextLine line{_runs.size(), 0, 0};
  for (std::size_t start = from; start < to;) {
    std::size_t stop = start + 1;
    while (stop < to && _glyphs[stop].face == _glyphs[start].face) ++stop;
    // The run starts at the width so far, and its byte range spans from its first character to its
    // last.
    TextRun run{_glyphs[start].face, _glyphs[start].begin, _glyphs[stop - 1].end,
                line.width,          Measure(start, stop), start,
                stop - start};
    line.width += run.width;
    _runs.push_back(run);
    ++line.runCount;
    start = stop;
  }
  _width = std::max(_width, line.width);
  _lines.push_back(line);
}

void TextLayout::LayParagraph(std::size_t from, std::size_t to) {
  if (_options.wrapWidth <= 0) {
    AddLine(from, to);
    return;
  }
  std::size_t lineStart = from;
  const std::size_t linesBefore = _lines.size();
  while (true) {
    while (lineStart < to && IsSpace(_characters[lineStart])) ++lineStart;
    // Spaces left at a paragraph's end after a wrap add no line of their own.
    if (lineStart >= to) {
      // A blank paragraph still takes a line.
      if (_lines.size() == linesBefore) AddLine(from, from);
      return;
    }
    // The furthest break whose line, without its trailing spaces, still fits. A longer line is
    // never narrower, so the breaks are searched by halves: a long paragraph is measured a few
    // times per line, not once per word.
    _breaks.clear();
    for (std::size_t end = lineStart + 1; end <= to; ++end)
      if (end == to || CanBreakBefore(end)) _breaks.push_back(end);
    const auto lineFits = [&](std::size_t end) {
      std::size_t trimmed = end;
      while (trimmed > lineStart && IsSpace(_characters[trimmed - 1])) --trimmed;
      return Measure(lineStart, trimmed) <= _options.wrapWidth;
    };
    // At 10 pixels a character and a wrap width of 80, "one two three" has breaks at 4, 8 and 13,
    // with trimmed widths of 30, 70 and 130. The first too long is 13, so the line ends at 8.
    const auto firstTooLong = std::partition_point(_breaks.begin(), _breaks.end(), lineFits);
    std::size_t fits = firstTooLong == _breaks.begin() ? lineStart : *(firstTooLong - 1);
    if (fits == lineStart) {
      // One word wider than the line: it breaks where it must, keeping at least one character.
      fits = lineStart + 1;
      while (fits < to && !IsSpace(_characters[fits]) && Measure(lineStart, fits + 1) <= _options.wrapWidth) ++fits;
    }
    AddLine(lineStart, fits);
    lineStart = fits;
    if (lineStart >= to) return;
  }
}

void TextLayout::Build(std::string_view text, const Options& options, FontChain& fonts) {
  _text = text;
  _options = options;
  _fonts = &fonts;
  _runs.clear();
  _lines.clear();
  _width = 0;
  // ReadGlyphs only adds to this count, so it starts from zero for each string.
  _missingGlyphs = 0;
  ReadGlyphs(text, fonts);

  // One line height for the whole block, tall enough for every face the string uses.
  int ascent = 0, descent = 0, skip = 0;
  // The descent is negated because fonts give it as a negative distance below the baseline.
  const auto include = [&](int face) {
    if (GlyphFont* font = fonts.Font(face, options.pixelSize, options.bold)) {
      ascent = std::max(ascent, font->ascent());
      descent = std::max(descent, -font->descent());
      skip = std::max(skip, font->lineSkip());
    }
  };
  // The first face always counts, so an empty string still has a line height.
  include(0);
  int lastFace = 0;
  for (const Glyph& glyph : _glyphs)
    if (glyph.face > 0 && glyph.face != lastFace) include(lastFace = glyph.face);
  _ascent = ascent;
  // With a skip of 20, an ascent and descent of 22 together and a spacing of 1.5, lines are 33
  // pixels apart. The lower limits keep the advance positive even for a zero or negative spacing.
  _lineAdvance = std::max(1, static_cast<int>(std::lround(static_cast<float>(std::max(skip, ascent + descent)) *
                                                          std::max(options.lineSpacing, 0.1f))));

  std::size_t paragraph = 0;
  // Runs one step past the last character to close the final paragraph: "" gives one blank line,
  // and "a" followed by a line feed gives two lines.
  for (std::size_t i = 0; i <= _glyphs.size(); ++i) {
    if (i < _glyphs.size() && _characters[i] != U'\n') continue;
    LayParagraph(paragraph, i);
    paragraph = i + 1;
  }
}

}  // namespace Engine
