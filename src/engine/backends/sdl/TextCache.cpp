/*
 * Draws strings into white textures, keeps them by text and style, and finds the largest size at
 * which a text fits a box. Get looks a string up, lays it out and draws it into a surface with
 * Render on a miss, and has Upload make the texture once a renderer is set. FitSize lays the text
 * out at several sizes and remembers the answer in a map of its own. Both share one layout object
 * and one lookup key, which the next call overwrites. EndFrame advances the frame count by which
 * both maps age.
 */
#include "engine/backends/sdl/TextCache.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/Log.h"
#include "engine/backends/sdl/FontChain.h"

namespace Engine {

namespace {

// Beyond this a string is not rendered: it is far larger than any screen.
constexpr int MAX_TEXT_PIXELS = 8192;
constexpr Uint32 TRANSPARENT_WHITE = 0x00FFFFFF;

}  // namespace

std::size_t TextCache::KeyHash::operator()(const Key& key) const {
  std::size_t hash = std::hash<std::string>{}(key.text);
  for (const int part : {key.pixelSize, key.bold ? 1 : 0, key.wrapWidth, static_cast<int>(key.align), key.lineSpacing})
    hash = hash * 1000003u ^ static_cast<std::size_t>(part);
  return hash;
}

TextCache::TextCache(SDL_Renderer* renderer, FontChain& fonts) : _renderer(renderer), _fonts(fonts) {}

TextCache::~TextCache() {
  for (auto& [key, entry] : _entries) Free(entry);
}

// An entry holds a surface until Upload and a texture after it. The pointers are left as they
// were, so both callers drop the entry right after.
void TextCache::Free(const Entry& entry) {
  if (entry.rendered.texture) SDL_DestroyTexture(entry.rendered.texture);
  if (entry.pixels) SDL_FreeSurface(entry.pixels);
}

void TextCache::SetLookup(std::string_view text, const Style& style) {
  // The lookup key is a member, so a string already rendered costs no allocation.
  _lookup.text.assign(text);
  _lookup.pixelSize = style.pixelSize;
  _lookup.bold = style.bold;
  _lookup.wrapWidth = style.wrapWidth;
  _lookup.align = style.align;
  // Whole thousandths compare exactly: 1.25 is kept as 1250, and spacings that round to the same
  // thousandth share an entry.
  _lookup.lineSpacing = static_cast<int>(std::lround(style.lineSpacing * 1000));
}

const TextCache::Rendered& TextCache::Get(std::string_view text, const Style& style) {
  SetLookup(text, style);
  auto found = _entries.find(_lookup);
  if (found == _entries.end()) {
    Entry entry;
    entry.rendered = Render(text, style, entry.pixels);
    found = _entries.emplace(_lookup, entry).first;
  }
  Entry& entry = found->second;
  entry.lastUsed = _frame;
  // A failed upload leaves an entry of size zero with no surface, so later calls return it at once
  // instead of trying again every frame.
  if (entry.pixels && _renderer && !Upload(entry)) entry.rendered = {nullptr, 0, 0, entry.rendered.missingGlyphs};
  return entry.rendered;
}

bool TextCache::Upload(Entry& entry) {
  entry.rendered.texture = SDL_CreateTextureFromSurface(_renderer, entry.pixels);
  entry.rendered.noted = false;
  SDL_FreeSurface(entry.pixels);
  entry.pixels = nullptr;
  if (!entry.rendered.texture) {
    Log::Error("Text: cannot make a texture ({})", SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(entry.rendered.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(entry.rendered.texture, SDL_ScaleModeLinear);
  return true;
}

bool TextCache::Fits(std::string_view text, const Style& style, int maxWidth, int maxHeight) {
  _layout.Build(text, {style.pixelSize, style.bold, style.wrapWidth, style.lineSpacing}, _fonts);
  if (_layout.width() > maxWidth || _layout.height() > maxHeight) return false;
  // A line that starts inside a word of a spaced script means the word alone was too wide.
  const auto& lines = _layout.lines();
  for (std::size_t i = 1; i < lines.size(); ++i) {
    // A blank line has no run, and its firstRun may lie past the end of the runs.
    if (lines[i].runCount == 0) continue;
    std::size_t at = _layout.runs()[lines[i].firstRun].begin;
    if (at == 0) continue;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the first byte of the character
    // before the line.
    std::size_t before = at - 1;
    while (before > 0 && (static_cast<unsigned char>(text[before]) & 0xC0) == 0x80) --before;
    std::size_t cursor = before;
    const char32_t previous = TextLayout::NextCodePoint(text, cursor);
    cursor = at;
    const char32_t next = TextLayout::NextCodePoint(text, cursor);
    const bool spaced = previous == U' ' || previous == U'\n' || next == U' ';
    const bool ideographic = previous >= 0x2E80 || next >= 0x2E80;
    if (!spaced && !ideographic) return false;
  }
  return true;
}

int TextCache::FitSize(std::string_view text, const Style& style, int maxWidth, int maxHeight, int smallest) {
  SetLookup(text, style);
  auto found = _fits.find(_lookup);
  if (found != _fits.end() && found->second.maxWidth == maxWidth && found->second.maxHeight == maxHeight &&
      found->second.smallest == smallest) {
    found->second.lastUsed = _frame;
    return found->second.size;
  }
  // The sizes tried shrink by a sixteenth each; a smaller size never needs more room, so the
  // largest that fits is searched by halves, after the full size, which fits most often.
  _sizes.clear();
  // From 32 down to 20 the list is 32, 30, 28, 26, 24, 22, 20: the division rounds down, and the
  // limit itself is added after the loop. A style already at or below the limit has its own size
  // as the only candidate.
  for (int size = style.pixelSize; size > smallest; size = std::max(smallest, size * 15 / 16)) _sizes.push_back(size);
  _sizes.push_back(std::min(smallest, style.pixelSize));
  Style trial = style;
  const auto tooLarge = [&](int size) {
    trial.pixelSize = size;
    return !Fits(text, trial, maxWidth, maxHeight);
  };
  // Among several sizes the smallest is returned without being tried: the search ends before the
  // last element and yields that element when none before it fits.
  int chosen = _sizes.back();
  if (!tooLarge(_sizes.front()))
    chosen = _sizes.front();
  else if (_sizes.size() > 1)
    chosen = *std::partition_point(_sizes.begin() + 1, _sizes.end() - 1, tooLarge);
  SetLookup(text, style);
  // One answer is kept for each text and style, so a call with another box replaces it.
  _fits[_lookup] = Fit{maxWidth, maxHeight, smallest, chosen, _frame};
  return chosen;
}

void TextCache::EndFrame() {
  ++_frame;
  // With a sweep on every 30th frame, an entry goes 121 to 150 frames after its last use: one last
  // used in frame 0 is kept at 120 and dropped at 150.
  if (_frame % 30 != 0) return;
  std::erase_if(_fits, [&](const auto& item) { return _frame - item.second.lastUsed > KEEP_FRAMES; });
  std::erase_if(_entries, [&](auto& item) {
    if (_frame - item.second.lastUsed <= KEEP_FRAMES) return false;
    Free(item.second);
    return true;
  });
}

TextCache::Rendered TextCache::Render(std::string_view text, const Style& style, SDL_Surface*& pixels) {
  _layout.Build(text, {style.pixelSize, style.bold, style.wrapWidth, style.lineSpacing}, _fonts);
  Rendered result{nullptr, _layout.width(), _layout.height(), _layout.missingGlyphs()};
  result.lineCount = static_cast<int>(_layout.lines().size());
  result.lastLineWidth = _layout.lines().empty() ? 0 : _layout.lines().back().width;
  // An empty string is one blank line: it has no width and no surface, but its height and line
  // count are still reported.
  if (result.width <= 0 || result.height <= 0) return result;
  if (result.width > MAX_TEXT_PIXELS || result.height > MAX_TEXT_PIXELS) {
    Log::Warning("Text: a string of {}x{} pixels is too large to draw", result.width, result.height);
    return {nullptr, 0, 0, result.missingGlyphs};
  }

  SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, result.width, result.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!block) return {nullptr, 0, 0, result.missingGlyphs};
  // White glyphs on transparent white keep every pixel white, so the edges do not darken when the
  // texture is tinted.
  SDL_FillRect(block, nullptr, TRANSPARENT_WHITE);
  int top = 0;
  for (const TextLine& line : _layout.lines()) {
    int left = 0;
    // In a block 100 wide, a line of 60 starts at 20 when centred and at 40 when set right.
    if (style.align == Align::Center) left = (result.width - line.width) / 2;
    if (style.align == Align::Right) left = result.width - line.width;
    for (std::size_t i = 0; i < line.runCount; ++i) {
      const TextRun& run = _layout.runs()[line.firstRun + i];
      GlyphFont* font = _fonts.Font(run.face, style.pixelSize, style.bold);
      if (!font) continue;
      font->Draw(_layout.characters(run), block, left + run.x, top + _layout.ascent());
    }
    top += _layout.lineAdvance();
  }
  // Made a texture by the caller, at once or once there is a renderer.
  pixels = block;
  // Holds until Upload clears it, which happens within the same Get when a renderer is set.
  result.noted = true;
  return result;
}

}  // namespace Engine
