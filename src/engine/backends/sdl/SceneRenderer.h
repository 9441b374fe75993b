#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

#include "engine/Math.h"
#include "engine/backends/sdl/TextCache.h"
#include "engine/backends/sdl/TextureCache.h"
#include "engine/internal/SceneWalk.h"

namespace Engine {

class Texture;
class FontChain;

// Draws what a scene holds onto an SDL renderer, a window's or a software one's alike: the main
// camera's background, then the scene in the walk's order; under a RectMask2D only inside the
// mask's rectangle. What an opaque panel over the whole screen hides is left out.
class SceneRenderer final : public SceneWalk {
 public:
  SceneRenderer(SDL_Renderer* renderer, FontChain& fonts);
  // Without a renderer yet, for an output of this size: Prepare renders the texts the frame needs
  // and makes its copies of pictures on several threads, and nothing can be drawn until Attach. Copies
  // at the exact size drawn are made when `exactCopies`, as for a renderer that scales slowly.
  SceneRenderer(FontChain& fonts, Vector2Int output, bool exactCopies);
  // The renderer that draws from now on; the first frame after it uploads what was made without it.
  void Attach(SDL_Renderer* renderer);
  ~SceneRenderer() override;
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Works out what the scene shows, without drawing it yet; true when that differs from what the
  // last Submit drew. A still screen costs a walk over the scene, not a picture. While a full-screen
  // video shows, it is what is drawn instead of the scene, and each new picture of it is a change.
  bool Prepare(const Scene& scene);
  // Draws what Prepare worked out onto the renderer; nothing without one.
  void Submit();
  void Draw(const Scene& scene) {
    Prepare(scene);
    Submit();
  }

  TextureCache& textures() { return _textures; }
  // The drawing calls of the last Submit, the clear not counted.
  std::size_t drawnCommands() const { return _shown.commands.size(); }
  // The pixels of the last Submit copied rather than blended.
  std::size_t unblendedPixels() const { return _unblended; }
  TextCache& texts() { return _texts; }
  // Whether the last Submit drew what lies under a panel's dim from the layer kept of it.
  bool drewLayer() const { return _drewLayer; }

 private:
  // The video's picture letterboxed on its background over the whole output; true when the picture
  // is new since the last call.
  bool PrepareVideo();
  void DrawSprite(const SpriteRenderer& sprite) override;
  void DrawWorldText(const WorldText& text) override;
  void DrawImage(const Image& image, const Affine& toScreen, Rect area, Color color) override;
  void DrawText(const Text& text, const RectTransform& rect, float pixelsPerUnit, Color color) override;
  Vector2Int MeasureString(std::string_view text, const Text& label, int pixelSize, int wrapWidth) override;
  TextEnd MeasureTextEnd(const Text& label, int pixelSize, int wrapWidth) override;
  float TextPixelsPerUnit(const RectTransform& rect, float canvasPixelsPerUnit) override;
  void DrawRect(const Affine& toScreen, Rect local, Color color) override;
  // A block of rendered text whose upper left corner is at `topLeft`, in units of which one screen
  // pixel is `unitsPerPixel` at the block's own scale.
  void DrawTextBlock(const TextCache::Rendered& block, const Affine& toScreen, Vector2 topLeft, float unitsPerPixel,
                     Color color);
  // One textured rectangle: `local` in the object's units, `uv` in texture fractions with v growing
  // downwards. Axis-aligned rectangles are copied, so every renderer filters them the same way.
  // Where the software renderer draws a copy's opaque rows at their own size, it copies them.
  void DrawQuad(SDL_Texture* texture, int textureWidth, int textureHeight, const Affine& toScreen, Rect local, Rect uv,
                Color color, TextureCache::OpaqueRows opaque = {});
  // The copy of a picture to draw when the whole of it covers `size` object units. When the copy
  // comes with the tint applied, `tint` becomes white.
  TextureCache::Level Pick(const Texture& texture, const Affine& toScreen, Vector2 size, float pixelsPerTexel,
                           Color& tint);

  // One drawing call, kept so that a frame can be compared with the one before; no padding, so two
  // are compared byte by byte.
  struct Command {
    SDL_Texture* texture = nullptr;  // null: a filled rectangle or an untextured shape
    SDL_Rect source{};
    SDL_Rect target{};
    SDL_Vertex vertices[4]{};  // a shape that is not an axis-aligned rectangle
    SDL_Color tint{};
    // Rows from the top of `source` copied rather than blended, and how many; the rest blend.
    Sint16 opaqueTop = 0;
    Sint16 opaqueRows = 0;
    Uint8 geometry = 0;
    Uint8 flip = 0;
    Uint8 clip = 0;  // CLIP_SET: later commands keep to `target`; CLIP_OFF: to the whole output
    Uint8 unused[5]{};
  };
  struct Picture {
    SDL_Color background{};
    int width = 0;
    int height = 0;
    std::vector<Command> commands;
  };
  static bool Same(const Picture& a, const Picture& b);
  // A texture's opaque rows copied, the rows above and below them blended.
  void CopyAroundOpaqueRows(const Command& command);
  void Clear(SDL_Color background);
  void DrawCommands(std::size_t begin, std::size_t end);
  // How many commands, from the first, end with a translucent fill over the whole output (the dim
  // under a panel); 0 without one.
  static std::size_t LayerEnd(const Picture& picture);
  // Whether the two pictures start with the same `count` commands over the same background.
  static bool SameStart(const Picture& a, const Picture& b, std::size_t count);
  // Draws the first `count` commands from the layer kept of them, making it when they were drawn
  // the same in the frame before too; false, with nothing drawn, when there is no layer to use.
  bool DrawLayer(std::size_t count);
  // A panel over the whole screen hides what was drawn before it: its colour becomes the background
  // and the commands under it go.
  static void DropCovered(Picture& picture);
  static constexpr Uint8 CLIP_SET = 1;
  static constexpr Uint8 CLIP_OFF = 2;

  // Within the clip already set.
  bool PushClip(const RectTransform& mask) override;
  void PopClip() override;
  void AddClipCommand();
  std::vector<SDL_Rect> _clips;

  SDL_Renderer* _renderer;
  Picture _next;   // what Prepare worked out
  Picture _shown;  // what Submit drew last
  bool _submitted = false;
  std::size_t _unblended = 0;
  TextureCache _textures;
  TextCache _texts;
  bool _exactCopies = false;  // SDL's software renderer, which scales and blends slowly
  // What lies under a panel's dim, drawn once while it stays the same: blending a whole screen in
  // software costs more than the rest of the frame.
  SDL_Texture* _layer = nullptr;
  Picture _layerDrawn;  // the commands in it
  bool _drewLayer = false;
  SDL_Texture* _video = nullptr;  // the video's picture, uploaded when a new one is shown
  int _videoWidth = 0;
  int _videoHeight = 0;
  long _videoSerial = 0;
};

}  // namespace Engine
