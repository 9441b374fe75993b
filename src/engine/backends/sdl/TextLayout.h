#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class FontChain;

// A piece of one line drawn with one face: a byte range of the laid-out string.
struct TextRun {
  int face = 0;
  std::size_t begin = 0;
  std::size_t end = 0;
  int x = 0;  // pixels from the line's left end
  int width = 0;
  std::size_t firstCharacter = 0;  // its characters in the layout's `characters`
  std::size_t characterCount = 0;
};

struct TextLine {
  std::size_t firstRun = 0;
  std::size_t runCount = 0;
  int width = 0;
};

// Splits a string into lines and each line into runs of one face, in pixels. Lines break at line
// feeds and, when a wrap width is given, where the Unicode line-breaking rules allow (libunibreak:
// between words, between Chinese characters but never before closing punctuation or after opening
// punctuation), and inside a word only when the word alone is too wide. A paragraph of Chinese
// does not end on a line of one character when the line before can give it one more. Each line is
// measured as it grows, so a text lays out in time that grows with its length. One object is
// reused for many strings, so laying out allocates nothing once its buffers have grown.
class TextLayout {
 public:
  struct Options {
    int pixelSize = 16;
    bool bold = false;
    int wrapWidth = 0;  // 0: lines break only at line feeds
    float lineSpacing = 1;
  };

  void Build(std::string_view text, const Options& options, FontChain& fonts);

  const std::vector<TextLine>& lines() const { return _lines; }
  const std::vector<TextRun>& runs() const { return _runs; }
  int width() const { return _width; }
  int height() const { return _lineAdvance * static_cast<int>(_lines.size()); }
  int lineAdvance() const { return _lineAdvance; }
  // Pixels from the top of a line down to its baseline.
  int ascent() const { return _ascent; }
  // Characters of the string that no face of the chain has; they are drawn as the first face's box.
  int missingGlyphs() const { return _missingGlyphs; }
  // The characters a run draws, decoded.
  std::u32string_view characters(const TextRun& run) const {
    return std::u32string_view(_characters).substr(run.firstCharacter, run.characterCount);
  }

  // Decodes the code point at `at` and moves past it; malformed bytes read as U+FFFD, one byte each.
  static char32_t NextCodePoint(std::string_view text, std::size_t& at);

 private:
  // A character of `_characters`: where it is in the string, and its face.
  struct Glyph {
    std::size_t begin;
    std::size_t end;
    int face;
  };

  void ReadGlyphs(std::string_view text, FontChain& fonts);
  void FindBreaks();
  void LayParagraph(std::size_t from, std::size_t to);
  // Where the line from `start` ends: the furthest break at which it fits, else as much of its
  // first word as fits (one character at least).
  std::size_t FillLine(std::size_t start, std::size_t to);
  // Moves the paragraph's last break back by one where its last line would hold a lone character.
  void KeepLastLineCompany(std::size_t previousStart, std::size_t lastStart, std::size_t to);
  bool CanBreakBefore(std::size_t index) const;
  int Measure(std::size_t from, std::size_t to);
  void AddLine(std::size_t from, std::size_t to);

  std::string_view _text;
  Options _options;
  FontChain* _fonts = nullptr;
  std::vector<Glyph> _glyphs;
  std::vector<unsigned int> _codePoints;  // the characters as the line-breaking library reads them
  std::vector<char> _breaks;              // libunibreak's answer for the place after each character
  std::vector<TextRun> _runs;
  std::vector<TextLine> _lines;
  std::u32string _characters;  // one for each glyph, in a row, so that a run is a view of them
  int _width = 0;
  int _lineAdvance = 0;
  int _ascent = 0;
  int _missingGlyphs = 0;
};

}  // namespace Engine
