#pragma once

#include <SDL.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/backends/sdl/TextLayout.h"

namespace Engine {

class FontChain;

// Rendered strings of one renderer, white on transparent so that one texture serves every colour:
// the draw call tints it. A string is laid out and rendered once and then reused while it is shown;
// strings not drawn for a while are dropped. Without a renderer a string is rendered into memory
// only, and becomes a texture when drawn after Attach.
class TextCache {
 public:
  enum class Align { Left, Center, Right };

  struct Style {
    int pixelSize = 16;
    bool bold = false;
    int wrapWidth = 0;  // pixels; 0: no wrapping
    Align align = Align::Left;
    float lineSpacing = 1;
  };

  struct Rendered {
    SDL_Texture* texture = nullptr;  // null for a string with nothing to draw
    int width = 0;
    int height = 0;
    int missingGlyphs = 0;
    bool noted = false;  // rendered without a renderer: no texture yet
    int lastLineWidth = 0;
    int lineCount = 0;
  };

  // Frames a string may go undrawn before its texture is dropped.
  static constexpr long KEEP_FRAMES = 120;

  TextCache(SDL_Renderer* renderer, FontChain& fonts);  // renderer may be null, see above
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  const Rendered& Get(std::string_view text, const Style& style);
  // The largest pixel size from the style's own down to `smallest` at which the text fits a box of
  // this many pixels, wrapped as the style says and without breaking a word apart. Remembered for
  // as long as the text is drawn, so shrinking costs nothing after the first frame.
  int FitSize(std::string_view text, const Style& style, int maxWidth, int maxHeight, int smallest);
  // Called once a frame, after drawing: drops what was not drawn lately.
  void EndFrame();
  std::size_t size() const { return _entries.size(); }
  void Attach(SDL_Renderer* renderer) { _renderer = renderer; }

 private:
  struct Key {
    std::string text;
    int pixelSize = 0;
    bool bold = false;
    int wrapWidth = 0;
    Align align = Align::Left;
    int lineSpacing = 0;  // thousandths
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  struct Entry {
    Rendered rendered;
    long lastUsed = 0;
    SDL_Surface* pixels = nullptr;  // rendered without a renderer, waiting for one
  };

  struct Fit {
    int maxWidth = 0;
    int maxHeight = 0;
    int smallest = 0;
    int size = 0;
    long lastUsed = 0;
  };

  // The string's block, its pixels in `pixels` for Get to make a texture of once there is a renderer.
  Rendered Render(std::string_view text, const Style& style, SDL_Surface*& pixels);
  bool Upload(Entry& entry);
  static void Free(const Entry& entry);
  void SetLookup(std::string_view text, const Style& style);
  bool Fits(std::string_view text, const Style& style, int maxWidth, int maxHeight);

  SDL_Renderer* _renderer;
  FontChain& _fonts;
  TextLayout _layout;
  std::vector<int> _sizes;  // the sizes a best fit chooses from
  Key _lookup;
  std::unordered_map<Key, Entry, KeyHash> _entries;
  std::unordered_map<Key, Fit, KeyHash> _fits;
  long _frame = 0;
};

}  // namespace Engine
