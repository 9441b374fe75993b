#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/internal/SceneWalk.h"

namespace Engine {

class Texture;

// Draws what a scene holds on the page's canvas through the browser's 2D context: the camera's
// background, then the scene in the walk's order; under a RectMask2D only inside the mask's
// rectangle. Pictures are handed to the page once; texts are drawn by the browser with its own
// fonts into pictures of their own, kept while they are shown.
// The canvas keeps what it shows from one frame to the next, so a frame draws again only the parts
// of the screen where its pictures differ from the frame before (a tapped cell, a counter), unless
// most of the screen changed; on a phone the browser's cost of a frame grows with the pixels drawn.
class WebRenderer final : public SceneWalk {
 public:
  // Draws the scene unless the page already shows exactly what it would draw (an idle screen
  // costs the page nothing); true when it drew.
  bool Draw(const Scene& scene, Vector2Int screen);
  // The last frame was not drawn because a picture it shows has not arrived yet (the pictures the
  // first screen does not draw come after the first frame); the game stands still until it has.
  bool waitsForPictures() const { return _waitsForPictures; }

 private:
  struct TextBlock {
    int id = 0;
    int width = 0;
    int height = 0;
    int lastLineWidth = 0;
    int lineCount = 0;
    long lastUsed = 0;
  };
  // One call to the page, kept so that a frame can be compared with the one before. A picture of
  // CLIP_PUSH keeps what follows inside the screen rectangle map[4], map[5], size; CLIP_POP ends it.
  static constexpr int CLIP_PUSH = -1;
  static constexpr int CLIP_POP = -2;
  struct Quad {
    int picture = 0;
    float source[4] = {0, 0, 0, 0};
    float map[6] = {1, 0, 0, 1, 0, 0};
    float size[2] = {0, 0};
    int color[4] = {0, 0, 0, 0};
    bool operator==(const Quad&) const = default;
  };

  bool _waitsForPictures = false;
  bool _drawnOnce = false;

  int PictureOf(const Texture& texture);
  const TextBlock* TextOf(std::string_view text, int pixelSize, bool bold, int wrapWidth, TextAnchor anchor,
                          float lineSpacing);
  void DrawSprite(const SpriteRenderer& sprite) override;
  void DrawWorldText(const WorldText& text) override;
  void DrawImage(const Image& image, const Affine& toScreen, Rect area, Color color) override;
  void DrawText(const Text& text, const RectTransform& rect, float pixelsPerUnit, Color color) override;
  Vector2Int MeasureString(std::string_view text, const Text& label, int pixelSize, int wrapWidth) override;
  TextEnd MeasureTextEnd(const Text& label, int pixelSize, int wrapWidth) override;
  void DrawRect(const Affine& toScreen, Rect local, Color color) override;
  bool PushClip(const RectTransform& mask) override;
  void PopClip() override;
  // One picture (0: a plain rectangle of the colour) of `size` pixels, its `uv` part (v growing
  // downwards) drawn onto `local`, a rectangle in the object's units.
  void DrawQuad(int picture, Vector2Int size, const Affine& toScreen, Rect local, Rect uv, Color color);
  void EndFrame();

  // The clips in force, each inside the one before, in screen pixels from the top left.
  struct Edges {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
    float area() const { return empty() ? 0 : (right - left) * (bottom - top); }
  };
  // The screen pixels a quad may touch, with a margin for the filter's and the edges' spill.
  static Edges Bounds(const Quad& quad);
  static void Send(const Quad& quad);
  // Adds to `dirty` the parts of the screen where the quads `now` differ from those `shown`, and
  // merges them into a few rectangles; false when a whole redraw costs no more.
  bool FindChanges(std::span<const Quad> now, std::span<const Quad> shown, std::vector<Edges>& dirty) const;
  static bool Touches(const Edges& bounds, const std::vector<Edges>& parts);
  static bool Same(std::span<const Quad> a, std::span<const Quad> b);
  // The last quad outside every clip that dims the whole screen (a panel's backdrop), or the
  // number of quads when there is none.
  std::size_t DimIndex() const;
  // What lies under a panel's dim is drawn once into a layer of the page's and copied from it while
  // it stays the same, so that a panel sliding over a still screen draws only itself. The number of
  // quads drawn from the layer this frame (0: none), the layer made first where it has changed.
  std::size_t UseLayer(const int colour[3]);

  // The page's picture of each texture, by the texture's identity (never another's, also at the
  // same address), let go once the texture is destroyed.
  struct Picture {
    int id = 0;
    std::shared_ptr<const bool> alive;
  };
  std::unordered_map<const void*, Picture> _pictures;
  std::map<std::string, TextBlock, std::less<>> _texts;
  std::string _key;
  std::vector<Quad> _quads;
  std::vector<Quad> _shown;
  std::vector<Quad> _layer;  // the quads the page's layer holds (drawn, or copied from a still screen)
  std::vector<Edges> _layerDirty;
  bool _layerInUse = false;
  int _layerBackground[3] = {-1, -1, -1};
  bool _layerRough = false;
  std::vector<Edges> _clips;
  std::vector<Edges> _dirty;
  std::vector<float> _dirtyOut;
  int _background[3] = {-1, -1, -1};
  Vector2Int _shownSize{0, 0};
  int _nextId = 1;
  long _frame = 0;
};

}  // namespace Engine
