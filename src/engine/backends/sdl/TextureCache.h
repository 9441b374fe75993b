#pragma once

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine {

class Texture;

// The renderer's copies of the game's pictures, made on first use. Besides the picture as loaded it
// keeps smaller copies, each half the size of the one before, made with a proper filter: a picture
// drawn far smaller than it is comes from the nearest larger copy, so it stays smooth on every
// renderer and the software one samples fewer pixels.
// Made without a renderer, the cache only notes the copies asked for; MakeNoted makes their pixels
// on several threads, and once a renderer is attached the first frame uploads them instead of
// making them: a window's first frame can be worked out while the window is being made.
class TextureCache {
 public:
  // The longest run of a copy's rows whose every pixel is opaque: drawn at their own size they
  // can be copied rather than blended, which the software renderer does four times as fast.
  struct OpaqueRows {
    int top = 0;
    int count = 0;
  };
  static OpaqueRows FindOpaqueRows(const std::uint8_t* rgba, int width, int height);

  struct Level {
    SDL_Texture* texture = nullptr;  // null when the picture cannot be decoded
    int width = 0;
    int height = 0;
    bool noted = false;  // asked for without a renderer: it has a size but no texture yet
    OpaqueRows opaque;
    long lastUsed = 0;  // the frame that last drew it
  };

  // Copies are not made below this many pixels on their shorter side.
  static constexpr int MIN_LEVEL_SIZE = 8;

  // Exact-size copies are kept while they are drawn now and then (a board hides its numbers for
  // most of a level and shows them again at the next), and dropped only when together they grow
  // past the pixels of EXACT_SCREENS whole outputs (never less than MIN_EXACT_BYTES), those drawn
  // longest ago first. Asked-for sizes that never got a copy are forgotten after KEEP_FRAMES frames.
  static constexpr std::size_t EXACT_SCREENS = 3;
  static constexpr std::size_t MIN_EXACT_BYTES = std::size_t{4} << 20;
  static constexpr long KEEP_FRAMES = 120;
  // Copies of one picture at other tints than the one drawn, kept while not drawn.
  static constexpr std::size_t MAX_IDLE_TINTS = 3;
  static constexpr int MAX_EXACT_SIZE = 2048;
  // Bytes of room for making copies kept from one frame to the next.
  static constexpr std::size_t MAX_KEPT_SCRATCH = std::size_t{256} << 10;

  explicit TextureCache(SDL_Renderer* renderer);  // null: copies are noted, see above
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The copy to draw when one pixel of the picture as loaded covers this many screen pixels.
  Level Get(const Texture& texture, float screenPixelsPerTexel);
  // A copy made at exactly this size in pixels with the tint already applied, for a renderer that
  // scales and tints slowly (SDL's software one stretches into a new surface at every draw, and its
  // tinting blitter is several times slower than its plain one). Made only once the same size and
  // tint have been asked for in two frames running, so a picture that grows or fades frame by frame
  // makes no copies; until then, null.
  // For a stretchable picture the copy is cut in nine: the corners keep their shape, the sides and
  // the middle stretch.
  struct Slices {
    float source[4] = {0, 0, 0, 0};  // left, bottom, right, top, in the picture's pixels
    int target[4] = {0, 0, 0, 0};    // the same sides in the copy's pixels
  };
  Level GetExact(const Texture& texture, int width, int height, SDL_Color tint, const Slices* slices = nullptr);
  // Called once a frame, after drawing: forgets what was not drawn lately, within the limits above.
  void EndFrame();
  // The pixels of every copy noted so far, made on several threads.
  void MakeNoted();
  void Attach(SDL_Renderer* renderer) { _renderer = renderer; }
  // The size of what is drawn on, which bounds the bytes of exact-size copies kept.
  void outputSize(int width, int height) {
    _maxExactBytes = std::max(MIN_EXACT_BYTES, EXACT_SCREENS * static_cast<std::size_t>(std::max(width, 0)) *
                                                   static_cast<std::size_t>(std::max(height, 0)) * 4);
  }
  // Seconds of a frame that making copies may take; past them a frame draws from copies it has
  // (SDL scales them), and the rest are made in the next frames. 0: no limit, for one-off drawings.
  void frameBudget(double seconds) { _budget = seconds; }
  std::size_t size() const { return _entries.size(); }
  std::size_t exactCopies() const;
  // Copies halved from the picture as loaded, made so far and kept.
  std::size_t levelCopies() const;

 private:
  // Kept by the texture's identity, with its flag, so that copies of a texture destroyed since are
  // let go and never drawn for another.
  struct Entry {
    std::vector<Level> levels;  // index: times halved; empty texture until first asked for
    bool failed = false;
    std::shared_ptr<const bool> alive;
  };
  struct ExactKey {
    const void* texture = nullptr;
    int width = 0;
    int height = 0;
    Uint32 tint = 0;
    std::array<int, 4> slices{-1, -1, -1, -1};  // none: stretched whole
    bool operator==(const ExactKey&) const = default;
  };
  struct ExactKeyHash {
    std::size_t operator()(const ExactKey& key) const;
  };
  struct Exact {
    Level level;
    long lastUsed = 0;
    std::shared_ptr<const bool> alive;
  };

  // A copy noted without a renderer, and its pixels once made.
  struct Noted {
    SDL_Color tint{};
    bool sliced = false;
    Slices slices;
    std::vector<std::uint8_t> pixels;  // the renderer's layout; empty until made, or when it failed
    OpaqueRows opaque;
    const Texture* texture = nullptr;
    std::shared_ptr<const bool> alive;
  };

  static ExactKey KeyOf(const Texture& texture, int width, int height, SDL_Color tint, const Slices* slices);
  // Drops the halved copies that stood in for exact-size ones now drawn instead.
  void DropStandIns();
  // Drops the copies of `made`'s picture at other sizes that are no longer drawn, and at other
  // tints beyond the few drawn last.
  void DropOtherSizes(const ExactKey& made);
  Level Note(const Texture& texture, int width, int height, SDL_Color tint, const Slices* slices);
  // A copy made ahead for this key, uploaded; no texture when there is none.
  Level UploadNoted(const ExactKey& key, const Texture& texture);
  // The copy's pixels in the renderer's layout; false when the picture cannot be decoded.
  static bool MakePixels(const Texture& texture, int width, int height, SDL_Color tint, const Slices* slices,
                         std::vector<std::uint8_t>& out, OpaqueRows& opaque);
  // RGBA bytes turned into ARGB8888 pixels in place.
  static void ToArgb(std::vector<std::uint8_t>& rgba);
  Level Upload(const Texture& texture, const std::vector<std::uint8_t>& pixels, int width, int height,
               OpaqueRows opaque);
  Level Make(const Texture& texture, int width, int height, SDL_Color tint = {255, 255, 255, 255},
             const Slices* slices = nullptr);
  // Make, timed against the frame's budget.
  Level MakeTimed(const Texture& texture, int width, int height, SDL_Color tint = {255, 255, 255, 255},
                  const Slices* slices = nullptr);
  bool OverBudget() const { return _budget > 0 && _spent >= _budget; }
  static void Compose(const Texture& texture, const std::uint8_t* pixels, int width, int height, const Slices& slices,
                      std::vector<std::uint8_t>& resized);

  SDL_Renderer* _renderer;
  std::unordered_map<const void*, Entry> _entries;
  std::unordered_map<ExactKey, Exact, ExactKeyHash> _exact;
  std::unordered_map<ExactKey, Noted, ExactKeyHash> _noted;
  std::vector<std::uint8_t> _scratch;
  long _frame = 0;
  std::size_t _exactBytes = 0;
  std::size_t _maxExactBytes = EXACT_SCREENS * std::size_t{1080} * 1920 * 4;
  double _budget = 0;
  double _spent = 0;
};

}  // namespace Engine
