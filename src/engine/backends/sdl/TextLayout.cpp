/*
 * Decodes a UTF-8 string, gives its characters faces and breaks them into lines of runs with pixel
 * positions. Build drives it: ReadGlyphs fills two arrays that share one index, FindBreaks asks
 * libunibreak where lines may end when wrapping is on, and each stretch between line feeds goes to
 * LayParagraph. There FillLine chooses where a line ends, AddLine stores it, and
 * KeepLastLineCompany may redo the last two. Positions passed between these steps count
 * characters, not bytes. The results stay in the object until the next Build.
 */
#include "engine/backends/sdl/TextLayout.h"

#include <linebreak.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>

#include "engine/backends/sdl/FontChain.h"

namespace Engine {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Chinese, Japanese and Korean characters and the full-width forms: a line may break between any two.
bool IsWide(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Punctuation that libunibreak keeps on the line of the character it belongs to.
bool IsPunctuation(char32_t c) {
  static constexpr std::u32string_view marks = U"、。，．：；？！）」』】〕〉》’”…‥・,.;:!?)]}%（「『【〔〈《‘“([{";
  return marks.find(c) != std::u32string_view::npos;
}

// The width of a line growing by one character at a time, as the line's runs of one face each
// measure it.
class LineMeter {
 public:
  LineMeter(FontChain& fonts, int pixelSize, bool bold) : _fonts(fonts), _pixelSize(pixelSize), _bold(bold) {}

  // On a change of face, width() must read the old pen before it is replaced, or the finished run
  // would be lost from the total. A face without a font adds no width, as in Measure.
  void Add(char32_t c, int face) {
    if (face != _face) {
      _done = width();
      _face = face;
      _pen.reset();
      if (GlyphFont* font = _fonts.Font(face, _pixelSize, _bold)) _pen.emplace(*font);
    }
    if (_pen) _pen->Add(c);
  }
  int width() const { return _done + (_pen ? _pen->width() : 0); }

 private:
  FontChain& _fonts;
  int _pixelSize;
  bool _bold;
  int _face = -1;
  int _done = 0;
  std::optional<GlyphFont::Pen> _pen;
};

}  // namespace

// Needs `at` to be inside the text. The bytes E4 B8 AD give 4, then 4 << 6 | 0x38 = 0x138, then
// 0x138 << 6 | 0x2D = 0x4E2D.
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
  if (at + static_cast<std::size_t>(length) > text.size()) {
    ++at;
    return REPLACEMENT;
  }
  for (int i = 1; i < length; ++i) {
    const unsigned char next = byte(at + static_cast<std::size_t>(i));
    // Only the lead byte is passed, so a good character after it is not swallowed: C3 41 reads as
    // U+FFFD and then A.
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
    // Other control characters below the space get no glyph, so a carriage return before a line
    // feed leaves no trace.
    if (c < 0x20 && c != U'\n' && c != U'\t') continue;
    int face = -1;
    if (c != U'\n' && !IsSpace(c)) {
      face = fonts.FaceFor(c);
      if (face < 0) {
        ++_missingGlyphs;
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
  int next = 0;
  // Of the spaces, only those before the first inked character still lack a face here. A string of
  // spaces alone gets face 0, and line feeds keep -1.
  for (std::size_t i = _glyphs.size(); i-- > 0;) {
    if (_characters[i] == U'\n') continue;
    if (_glyphs[i].face >= 0) {
      next = _glyphs[i].face;
    } else {
      _glyphs[i].face = next;
    }
  }
}

void TextLayout::FindBreaks() {
  static std::once_flag initialised;
  std::call_once(initialised, [] { init_linebreak(); });
  _codePoints.assign(_characters.begin(), _characters.end());
  _breaks.resize(_codePoints.size());
  if (!_codePoints.empty()) set_linebreaks_utf32(_codePoints.data(), _codePoints.size(), nullptr, _breaks.data());
}

// Needs an index of 1 or more and a FindBreaks run on this text: the answer is stored with the
// character before.
bool TextLayout::CanBreakBefore(std::size_t index) const {
  const char after = _breaks[index - 1];
  return after == LINEBREAK_ALLOWBREAK || after == LINEBREAK_MUSTBREAK;
}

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

// An empty range adds a line with no runs and no width. Runs are appended in line order, which
// lets KeepLastLineCompany take back the last lines by shortening both vectors.
void TextLayout::AddLine(std::size_t from, std::size_t to) {
  while (to > from && IsSpace(_characters[to - 1])) --to;
  TextLine line{_runs.size(), 0, 0};
  for (std::size_t start = from; start < to;) {
    std::size_t stop = start + 1;
    while (stop < to && _glyphs[stop].face == _glyphs[start].face) ++stop;
    TextRun run{_glyphs[start].face, _glyphs[start].begin, _glyphs[stop - 1].end,
                line.width,          Measure(start, stop), start,
                stop - start};
    line.width += run.width;
    _runs.push_back(run);
    ++line.runCount;
    start = stop;
  }
  _lines.push_back(line);
}

std::size_t TextLayout::FillLine(std::size_t start, std::size_t to) {
  LineMeter meter(*_fonts, _options.pixelSize, _options.bold);
  std::size_t fits = start;
  // One character at least is taken even when it is too wide, or LayParagraph would not move on.
  std::size_t wordFits = start + 1;
  bool inFirstWord = true;
  // A longer line is never narrower: the first character that makes it too wide ends the search.
  for (std::size_t i = start; i < to; ++i) {
    const char32_t c = _characters[i];
    meter.Add(c, _glyphs[i].face);
    // Spaces at a line's end are not drawn, so only ink makes a line too wide.
    if (IsSpace(c)) {
      inFirstWord = false;
    } else if (meter.width() > _options.wrapWidth) {
      break;
    } else if (inFirstWord) {
      wordFits = i + 1;
    }
    // With a wrap width of 100 and 10 pixels a character, "hello wonderful" records a break at 6
    // and overflows at its eleventh character, so the line ends at 6 and AddLine trims the space.
    if (i + 1 == to || CanBreakBefore(i + 1)) fits = i + 1;
  }
  // Without a break that fits, the first word is cut: at the same widths, a word of 11 letters
  // gives its first 10.
  return fits > start ? fits : wordFits;
}

void TextLayout::KeepLastLineCompany(std::size_t previousStart, std::size_t lastStart, std::size_t to) {
  int letters = 0;
  for (std::size_t i = lastStart; i < to; ++i)
    if (!IsSpace(_characters[i]) && !IsPunctuation(_characters[i])) ++letters;
  // Punctuation beside the lone character does not count, so "字。" gets company as well, while a
  // lone Latin letter stays as it is.
  if (letters != 1 || !IsWide(_characters[lastStart])) return;
  // The line before keeps two characters at least, or the lone one only moves up a line.
  std::size_t moved = lastStart - 1;
  while (moved >= previousStart + 2 && !CanBreakBefore(moved)) --moved;
  if (moved < previousStart + 2) return;
  std::size_t inked = to;
  while (inked > moved && IsSpace(_characters[inked - 1])) --inked;
  if (Measure(moved, inked) > _options.wrapWidth) return;
  // The index has to be read before _lines shrinks. It cuts the runs of both lines, which are the
  // last ones in _runs.
  _runs.resize(_lines[_lines.size() - 2].firstRun);
  _lines.resize(_lines.size() - 2);
  AddLine(previousStart, moved);
  AddLine(moved, to);
}

void TextLayout::LayParagraph(std::size_t from, std::size_t to) {
  if (_options.wrapWidth <= 0) {
    AddLine(from, to);
    return;
  }
  const std::size_t linesBefore = _lines.size();
  std::size_t previousStart = from, lastStart = from;
  for (std::size_t lineStart = from;;) {
    while (lineStart < to && IsSpace(_characters[lineStart])) ++lineStart;
    if (lineStart >= to) break;
    const std::size_t end = FillLine(lineStart, to);
    AddLine(lineStart, end);
    previousStart = lastStart;
    lastStart = lineStart;
    lineStart = end;
  }
  // A blank paragraph still takes a line.
  if (_lines.size() == linesBefore) AddLine(from, from);
  // Both lines have to be this paragraph's own, or the end of the one before would be taken back.
  if (_lines.size() >= linesBefore + 2) KeepLastLineCompany(previousStart, lastStart, to);
}

void TextLayout::Build(std::string_view text, const Options& options, FontChain& fonts) {
  _text = text;
  _options = options;
  _fonts = &fonts;
  _runs.clear();
  _lines.clear();
  _width = 0;
  _missingGlyphs = 0;
  ReadGlyphs(text, fonts);
  if (options.wrapWidth > 0) FindBreaks();

  // One line height for the whole block, tall enough for every face the string uses.
  int ascent = 0, descent = 0, skip = 0;
  const auto include = [&](int face) {
    if (GlyphFont* font = fonts.Font(face, options.pixelSize, options.bold)) {
      ascent = std::max(ascent, font->ascent());
      descent = std::max(descent, -font->descent());
      skip = std::max(skip, font->lineSkip());
    }
  };
  // The first face counts even when no character uses it, so a blank string has a line height too.
  include(0);
  int lastFace = 0;
  for (const Glyph& glyph : _glyphs)
    if (glyph.face > 0 && glyph.face != lastFace) include(lastFace = glyph.face);
  _ascent = ascent;
  // A skip of 20 with ascent 16 and descent 5 gives 21; at a spacing of 1.5 that is 31.5, rounded
  // to 32.
  _lineAdvance = std::max(1, static_cast<int>(std::lround(static_cast<float>(std::max(skip, ascent + descent)) *
                                                          std::max(options.lineSpacing, 0.1f))));

  std::size_t paragraph = 0;
  // Goes one past the last glyph so that the end of the text closes a paragraph too: an empty
  // string gives one blank line, and "a\n" gives two lines.
  for (std::size_t i = 0; i <= _glyphs.size(); ++i) {
    if (i < _glyphs.size() && _characters[i] != U'\n') continue;
    LayParagraph(paragraph, i);
    paragraph = i + 1;
  }
  for (const TextLine& line : _lines) _width = std::max(_width, line.width);
}

}  // namespace Engine
