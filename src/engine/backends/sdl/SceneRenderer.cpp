/*
 * Turns a scene, or the video playing over it, into a flat list of draw commands first and hands
 * that list to SDL in a second step, so a frame equal to the one on screen is recognised before
 * anything is drawn. Prepare fills `_next`: the drawing methods bring sprites, images and texts
 * down to DrawQuad, which settles whole pixels and appends commands, while the clip methods put
 * clip changes between them. Submit draws `_next` and swaps it with `_shown`, which the following
 * Prepare compares against, so each Submit needs a Prepare before it. With a software renderer,
 * copies at exact size, unblended opaque rows and a kept layer cut the cost of blending. Without a
 * renderer Prepare still does its work and Submit does nothing.
 */
#include "engine/backends/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/WorldText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"

namespace Engine {

namespace {

// Values outside 0 to 1 are clamped before scaling, as the cast to 8 bits would otherwise wrap;
// 0.5 gives 127.5 and rounds to 128.
Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }
SDL_Color ToSdl(Color color) { return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)}; }

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

TextCache::Align AlignOf(TextAnchor anchor) {
  // The order must follow what HorizontalPlace returns: 0 for left, 1 for centre, 2 for right.
  static constexpr TextCache::Align ALIGNS[3] = {TextCache::Align::Left, TextCache::Align::Center,
                                                 TextCache::Align::Right};
  return ALIGNS[HorizontalPlace(anchor)];
}

}  // namespace

// The caches already have the renderer from the initialisers; Attach is called for the renderer's
// flags, which decide `_exactCopies`.
SceneRenderer::SceneRenderer(SDL_Renderer* renderer, FontChain& fonts)
    : _renderer(renderer), _textures(renderer), _texts(renderer, fonts) {
  _next.commands.reserve(512);
  _clips.reserve(8);
  _shown.commands.reserve(512);
  Attach(renderer);
}

// There is no renderer to ask here, so the output size and the choice of exact copies come from
// the caller and stay until a renderer is attached.
SceneRenderer::SceneRenderer(FontChain& fonts, Vector2Int output, bool exactCopies)
    : _renderer(nullptr), _textures(nullptr), _texts(nullptr, fonts), _exactCopies(exactCopies) {
  _next.commands.reserve(512);
  _clips.reserve(8);
  _shown.commands.reserve(512);
  _width = output.x;
  _height = output.y;
}

void SceneRenderer::Attach(SDL_Renderer* renderer) {
  _renderer = renderer;
  _textures.Attach(renderer);
  _texts.Attach(renderer);
  SDL_RendererInfo info{};
  // If SDL cannot describe the renderer, it is treated as one that is not software, and the paths
  // made for software blending stay off.
  _exactCopies = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Chooses the texture to draw from. An exact copy has the tint in its pixels already, so `tint`
// becomes white on that path, or the colour would be applied twice. The caller must therefore draw
// with the tint it gets back, not the one it passed in.
TextureCache::Level SceneRenderer::Pick(const Texture& texture, const Affine& toScreen, Vector2 size,
                                        float pixelsPerTexel, Color& tint) {
  if (_exactCopies && IsAxisAligned(toScreen, std::max(Scale(toScreen), 1e-6f))) {
    // The size in whole pixels without its sign, as mirroring is left to DrawQuad: a scale of -2
    // on a width of 10.3 asks for 21 pixels.
    const int width = static_cast<int>(std::lround(std::fabs(toScreen.a * size.x)));
    const int height = static_cast<int>(std::lround(std::fabs(toScreen.d * size.y)));
    if (const TextureCache::Level exact = _textures.GetExact(texture, width, height, ToSdl(tint));
        exact.texture || exact.noted) {
      // A noted copy has no texture yet; it is returned all the same, and the caller then draws
      // nothing.
      tint = Color::White();
      return exact;
    }
  }
  return _textures.Get(texture, pixelsPerTexel);
}

// Destroying a renderer frees its textures too, so this must run while the renderer still exists.
SceneRenderer::~SceneRenderer() {
  if (_video) SDL_DestroyTexture(_video);
  if (_layer) SDL_DestroyTexture(_layer);
}

// Records the video frame as one copy command and returns whether new pixels were uploaded. When
// there is no frame, or no texture for it, the command list stays empty and only the background
// shows.
bool SceneRenderer::PrepareVideo() {
  if (!_renderer) return false;
  _next.background = ToSdl(VideoPlayer::BACKGROUND);
  _next.background.a = 255;
  const VideoFrame* frame = VideoPlayer::frame();
  if (!frame || frame->width <= 0 || frame->height <= 0 || _width <= 0 || _height <= 0) return false;
  bool fresh = false;
  if (!_video || _videoWidth != frame->width || _videoHeight != frame->height) {
    if (_video) SDL_DestroyTexture(_video);
    _video =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, frame->width, frame->height);
    _videoWidth = frame->width;
    _videoHeight = frame->height;
    _videoSerial = 0;
    if (!_video) return false;
    SDL_SetTextureBlendMode(_video, SDL_BLENDMODE_NONE);
  }
  // New pixels go into the same texture, so the command looks the same as last time and Same
  // cannot see the change. The serial does, and `fresh` carries that to Prepare.
  if (frame->serial != _videoSerial) {
    SDL_UpdateTexture(_video, nullptr, frame->rgba.data(), frame->width * 4);
    _videoSerial = frame->serial;
    fresh = true;
  }
  // Letterboxed: the whole picture at the largest size that keeps its shape, centred.
  const Rect area = FitAspect({0, 0, static_cast<float>(_width), static_cast<float>(_height)},
                              static_cast<float>(frame->width) / static_cast<float>(frame->height));
  Command copy;
  copy.texture = _video;
  copy.source = {0, 0, frame->width, frame->height};
  // A 640 x 480 frame on a 1280 x 720 output becomes 960 x 720 with its left edge at 160, leaving
  // the background visible on both sides.
  copy.target = {static_cast<int>(std::lround(area.x)), static_cast<int>(std::lround(area.y)),
                 static_cast<int>(std::lround(area.width)), static_cast<int>(std::lround(area.height))};
  copy.tint = {255, 255, 255, 255};
  _next.commands.push_back(copy);
  return fresh;
}

// Returns whether the picture differs from the one last submitted, so a caller can leave the
// screen alone when it is false. The output size is read anew each time and is part of the
// comparison, so a resized window counts as a change.
bool SceneRenderer::Prepare(const Scene& scene) {
  if (_renderer) SDL_GetRendererOutputSize(_renderer, &_width, &_height);
  // The video covers the whole screen, so the scene under it is not drawn at all.
  if (VideoPlayer::isShowing()) {
    _next.width = _width;
    _next.height = _height;
    _next.commands.clear();
    _clips.clear();
    const bool fresh = PrepareVideo();
    // The caches do not age under a video: the scene comes back drawn as it was left, not
    // rendered again in the frame after the video.
    return fresh || !_submitted || !Same(_next, _shown);
  }
  const Camera* camera = MainCamera(scene);
  _next.background = ToSdl(camera ? camera->backgroundColor : Color::Black());
  _next.background.a = 255;
  _next.width = _width;
  _next.height = _height;
  _next.commands.clear();
  _clips.clear();
  if (camera) Walk(scene, *camera);
  // Done before the comparison, so that changes hidden under an opaque cover do not cause a
  // redraw.
  DropCovered(_next);
  _texts.EndFrame();
  _textures.outputSize(_width, _height);
  _textures.EndFrame();
  // The walk without a renderer can leave copies noted instead of made, so this has to come after
  // it.
  if (!_renderer) _textures.MakeNoted();
  return !_submitted || !Same(_next, _shown);
}

// Finds the last opaque plain rectangle that fills the output and makes its colour the background,
// removing it and everything before it. From sprite, full black rectangle, text, only the text
// remains, over a black background. Textured commands do not count as covers, whatever their
// pixels.
void SceneRenderer::DropCovered(Picture& picture) {
  const auto coversOutput = [&picture](const SDL_Rect& area) {
    return area.x <= 0 && area.y <= 0 && area.x + area.w >= picture.width && area.y + area.h >= picture.height;
  };
  // Follows the clip in force at each command: a full-size rectangle under a smaller clip hides
  // only part of the output.
  const SDL_Rect* clip = nullptr;
  auto cover = picture.commands.end();
  for (auto command = picture.commands.begin(); command != picture.commands.end(); ++command) {
    if (command->clip == CLIP_SET)
      clip = &command->target;
    else if (command->clip == CLIP_OFF)
      clip = nullptr;
    else if (!command->geometry && !command->texture && command->tint.a == 255 && coversOutput(command->target) &&
             (!clip || coversOutput(*clip)))
      cover = command;
  }
  if (cover == picture.commands.end()) return;
  // Whatever clip was set is as large as the output, so the rest draws as after a clear.
  picture.background = cover->tint;
  picture.commands.erase(picture.commands.begin(), cover + 1);
}

// Compares commands as raw bytes, texture pointers included. A difference that does not show, such
// as 0.0 against -0.0, costs only a needless redraw.
bool SceneRenderer::Same(const Picture& a, const Picture& b) {
  // Padding bytes have no defined value and could make equal commands compare as different. A
  // field added to Command must be counted in this sum.
  static_assert(sizeof(Command) == 8 + 2 * sizeof(SDL_Rect) + 4 * sizeof(SDL_Vertex) + 16, "Command has padding");
  return std::memcmp(&a.background, &b.background, sizeof(SDL_Color)) == 0 && a.width == b.width &&
         a.height == b.height && a.commands.size() == b.commands.size() &&
         (a.commands.empty() ||
          std::memcmp(a.commands.data(), b.commands.data(), a.commands.size() * sizeof(Command)) == 0);
}

void SceneRenderer::Submit() {
  if (!_renderer) return;
  _unblended = 0;
  // Commands before `layer` can come from the kept texture in one copy, and drawing then resumes
  // at that index. When the layer cannot be used, everything is drawn from a cleared screen.
  const std::size_t layer = _exactCopies ? LayerEnd(_next) : 0;
  std::size_t first = 0;
  _drewLayer = layer > 0 && DrawLayer(layer);
  if (_drewLayer) {
    first = layer;
  } else {
    Clear(_next.background);
    // The texture is as large as the output, so it is given up once no dim is left. It is kept
    // when a dim is there but DrawLayer declined, as the next frame may use it again.
    if (layer == 0 && _layer) {
      SDL_DestroyTexture(_layer);
      _layer = nullptr;
      _layerDrawn.commands.clear();
    }
  }
  DrawCommands(first, _next.commands.size());
  SDL_RenderSetClipRect(_renderer, nullptr);
  // The vector's storage is reused frame after frame.
  std::swap(_shown, _next);
  _submitted = true;
}

void SceneRenderer::Clear(SDL_Color background) {
  // Clearing keeps to a clip rectangle too.
  SDL_RenderSetClipRect(_renderer, nullptr);
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(_renderer, background.r, background.g, background.b, 255);
  SDL_RenderClear(_renderer);
}

// Draws a range of `_next` in order. Blending is the mode expected at the top of each pass, so a
// branch that changes it must set it back.
void SceneRenderer::DrawCommands(std::size_t begin, std::size_t end) {
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  // Two triangles that share the diagonal from corner 0 to corner 2, in the corner order DrawQuad
  // stores.
  static constexpr int INDICES[6] = {0, 1, 2, 2, 3, 0};
  for (std::size_t index = begin; index < end; ++index) {
    const Command& command = _next.commands[index];
    const SDL_Color& tint = command.tint;
    if (command.clip != 0) {
      SDL_RenderSetClipRect(_renderer, command.clip == CLIP_SET ? &command.target : nullptr);
    } else if (command.geometry) {
      SDL_RenderGeometry(_renderer, command.texture, command.vertices, 4, INDICES, 6);
    } else if (!command.texture) {
      SDL_SetRenderDrawColor(_renderer, tint.r, tint.g, tint.b, tint.a);
      // An opaque rectangle is copied, not blended: the same pixels, much faster in software.
      if (tint.a == 255) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
      SDL_RenderFillRect(_renderer, &command.target);
      if (tint.a == 255) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    } else {
      // Both modulations are kept by the texture, not by the copy, so they are set every time:
      // another command may have used the same texture with another tint.
      SDL_SetTextureColorMod(command.texture, tint.r, tint.g, tint.b);
      SDL_SetTextureAlphaMod(command.texture, tint.a);
      if (command.opaqueRows > 0)
        CopyAroundOpaqueRows(command);
      else
        SDL_RenderCopyEx(_renderer, command.texture, &command.source, &command.target, 0, nullptr,
                         static_cast<SDL_RendererFlip>(command.flip));
    }
  }
}

// Returns how many commands at the start end with the last translucent rectangle over the whole
// output, or 0 without one. With 40 commands and such a dim at index 30 the result is 31: those go
// into the layer and the other 9 are drawn on top. The dim must be unclipped, so drawing can
// resume after it with no clip set.
std::size_t SceneRenderer::LayerEnd(const Picture& picture) {
  std::size_t end = 0;
  bool clipped = false;
  for (std::size_t index = 0; index < picture.commands.size(); ++index) {
    const Command& command = picture.commands[index];
    if (command.clip != 0)
      clipped = command.clip == CLIP_SET;
    else if (!clipped && !command.geometry && !command.texture && command.tint.a > 0 && command.tint.a < 255 &&
             command.target.x <= 0 && command.target.y <= 0 && command.target.x + command.target.w >= picture.width &&
             command.target.y + command.target.h >= picture.height)
      end = index + 1;
  }
  return end;
}

// Both lists are checked to be long enough first, which keeps the memcmp within their storage.
bool SceneRenderer::SameStart(const Picture& a, const Picture& b, std::size_t count) {
  return a.commands.size() >= count && b.commands.size() >= count &&
         std::memcmp(&a.background, &b.background, sizeof(SDL_Color)) == 0 && a.width == b.width &&
         a.height == b.height && std::memcmp(a.commands.data(), b.commands.data(), count * sizeof(Command)) == 0;
}

// Puts the first `count` commands on screen through the layer texture, or returns false with the
// screen untouched. A still dim takes three frames to pay off: the first is drawn in full, the
// second finds the same start in `_shown` and makes the layer, and the third only copies it.
bool SceneRenderer::DrawLayer(std::size_t count) {
  if (!_layer || _layerDrawn.commands.size() != count || !SameStart(_next, _layerDrawn, count)) {
    // Under a dim that fades in, the layer changes every frame: it is made once it holds still.
    if (!_submitted || !SameStart(_next, _shown, count)) return false;
    int width = 0, height = 0;
    if (_layer) SDL_QueryTexture(_layer, nullptr, nullptr, &width, &height);
    if (!_layer || width != _next.width || height != _next.height) {
      if (_layer) SDL_DestroyTexture(_layer);
      _layer =
          SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, _next.width, _next.height);
      if (!_layer) return false;
    }
    // A renderer that cannot draw into the texture has no use for it, so it is freed and the
    // caller draws directly.
    if (SDL_SetRenderTarget(_renderer, _layer) != 0) {
      SDL_DestroyTexture(_layer);
      _layer = nullptr;
      return false;
    }
    Clear(_next.background);
    DrawCommands(0, count);
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderTarget(_renderer, nullptr);
    // Recorded only after the drawing has been issued, so `_layerDrawn` describes what the texture
    // holds.
    _layerDrawn.background = _next.background;
    _layerDrawn.width = _next.width;
    _layerDrawn.height = _next.height;
    _layerDrawn.commands.assign(_next.commands.begin(), _next.commands.begin() + static_cast<std::ptrdiff_t>(count));
  }
  SDL_RenderSetClipRect(_renderer, nullptr);
  // The layer was drawn over an opaque background at the size of the output, so it replaces every
  // pixel and stands in for the clear as well.
  SDL_SetTextureBlendMode(_layer, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(_renderer, _layer, nullptr, nullptr);
  return true;
}

// Splits a copy into the rows above, within and below the opaque band, so only the outer two are
// blended. A source 100 high with `opaqueTop` 10 and `opaqueRows` 70 gives bands of 10, 70 and 20.
// One offset serves source and target because DrawQuad sets `opaqueRows` only for unflipped copies
// at their own size.
void SceneRenderer::CopyAroundOpaqueRows(const Command& command) {
  const int heights[3] = {command.opaqueTop, command.opaqueRows,
                          command.source.h - command.opaqueTop - command.opaqueRows};
  int offset = 0;
  for (int band = 0; band < 3; ++band) {
    if (heights[band] > 0) {
      const SDL_Rect source{command.source.x, command.source.y + offset, command.source.w, heights[band]};
      const SDL_Rect target{command.target.x, command.target.y + offset, command.target.w, heights[band]};
      // An opaque pixel blended over anything is itself.
      if (band == 1) SDL_SetTextureBlendMode(command.texture, SDL_BLENDMODE_NONE);
      SDL_RenderCopy(_renderer, command.texture, &source, &target);
      if (band == 1) SDL_SetTextureBlendMode(command.texture, SDL_BLENDMODE_BLEND);
    }
    offset += heights[band];
  }
  _unblended += static_cast<std::size_t>(command.source.w) * static_cast<std::size_t>(command.opaqueRows);
}

// Each entry on the stack is already cut to the one below it, so the top alone is the clip in
// force. When nothing is left inside, nothing is pushed and false is returned; PopClip must then
// not be called for this mask.
bool SceneRenderer::PushClip(const RectTransform& mask) {
  const ScreenBounds bounds = MaskBounds(mask);
  const SDL_Rect clip{static_cast<int>(bounds.left), static_cast<int>(bounds.top),
                      static_cast<int>(bounds.right - bounds.left), static_cast<int>(bounds.bottom - bounds.top)};
  const SDL_Rect outer = _clips.empty() ? SDL_Rect{0, 0, _width, _height} : _clips.back();
  SDL_Rect inside{};
  if (!SDL_IntersectRect(&clip, &outer, &inside)) return false;
  _clips.push_back(inside);
  AddClipCommand();
  return true;
}

void SceneRenderer::PopClip() {
  _clips.pop_back();
  AddClipCommand();
}

// Records the clip in force as a command, since drawing happens later. After a pop this brings
// back the enclosing clip, or turns clipping off when the stack is empty.
void SceneRenderer::AddClipCommand() {
  Command& command = _next.commands.emplace_back();
  command.clip = _clips.empty() ? CLIP_OFF : CLIP_SET;
  if (!_clips.empty()) command.target = _clips.back();
}

Vector2Int SceneRenderer::MeasureString(std::string_view text, const Text& label, int pixelSize, int wrapWidth) {
  const TextCache::Rendered& block = _texts.Get(
      text, {pixelSize, label.fontStyle == FontStyle::Bold, wrapWidth, AlignOf(label.alignment), label.lineSpacing});
  // A noted block has no texture yet but does have its size, so measuring works without a renderer
  // too.
  if (!block.texture && !block.noted) return {0, 0};
  return {block.width, block.height};
}

SceneWalk::TextEnd SceneRenderer::MeasureTextEnd(const Text& label, int pixelSize, int wrapWidth) {
  const TextCache::Rendered& block = _texts.Get(label.text, {pixelSize, label.fontStyle == FontStyle::Bold, wrapWidth,
                                                             AlignOf(label.alignment), label.lineSpacing});
  if (!block.texture && !block.noted) return {};
  return {block.lastLineWidth, block.lineCount};
}

void SceneRenderer::DrawRect(const Affine& toScreen, Rect local, Color color) {
  DrawQuad(nullptr, 0, 0, toScreen, local, {0, 0, 1, 1}, color);
}

void SceneRenderer::DrawSprite(const SpriteRenderer& renderer) {
  const Sprite& sprite = *renderer.sprite;
  const Affine toScreen = _worldToScreen * renderer.transform()->localToWorld();
  const Vector2 size = sprite.worldSize();
  // Screen pixels per world unit over texels per world unit: 64 over 100 means each texel covers
  // 0.64 of a pixel.
  const float pixelsPerTexel = Scale(toScreen) / sprite.pixelsPerUnit;
  Color tint = renderer.color;
  const TextureCache::Level level = Pick(*sprite.texture, toScreen, size, pixelsPerTexel, tint);
  if (!level.texture) return;
  DrawQuad(level.texture, level.width, level.height, toScreen, {-size.x / 2, -size.y / 2, size.x, size.y}, {0, 0, 1, 1},
           tint, level.opaque);
}

void SceneRenderer::DrawWorldText(const WorldText& text) {
  const Affine toScreen = _worldToScreen * text.transform()->localToWorld();
  // The size follows the camera only; the object's own scale is applied by `toScreen` when the
  // block is drawn. At 64 pixels per world unit a `characterSize` of 0.5 gives 32 pixels, and a
  // block 128 pixels wide measures 2 units.
  const int pixelSize = static_cast<int>(std::lround(text.characterSize * _pixelsPerWorldUnit));
  if (pixelSize < 1 || Scale(toScreen) <= 0) return;
  const TextCache::Rendered& block = _texts.Get(text.text, {pixelSize, false, 0, AlignOf(text.anchor), 1});
  if (!block.texture) return;
  // Anchored at the object's own position.
  const float unitsPerPixel = 1 / _pixelsPerWorldUnit;
  const Vector2 topLeft = PlaceBlock(text.anchor, {}, static_cast<float>(block.width) * unitsPerPixel,
                                     static_cast<float>(block.height) * unitsPerPixel);
  DrawTextBlock(block, toScreen, topLeft, unitsPerPixel, text.color);
}

void SceneRenderer::DrawImage(const Image& image, const Affine& toScreen, Rect area, Color color) {
  const Sprite* sprite = image.sprite;
  const Texture& texture = *sprite->texture;
  const auto textureWidth = static_cast<float>(texture.width()), textureHeight = static_cast<float>(texture.height());

  if (image.type == Image::Type::Sliced) {
    // The middle stretches.
    const SliceBorders borders = BordersOf(*sprite, area);
    // On this path the nine pieces are put together once, in an exact copy with the colour in it,
    // and drawn as a single white quad. If the cache gives neither a texture nor a note, the
    // pieces are drawn one by one below.
    if (_exactCopies && IsAxisAligned(toScreen, std::max(Scale(toScreen), 1e-6f))) {
      const float scaleX = std::fabs(toScreen.a), scaleY = std::fabs(toScreen.d);
      TextureCache::Slices slices;
      std::copy(std::begin(sprite->border), std::end(sprite->border), std::begin(slices.source));
      // In the order left, bottom, right, top. A border of 12 units at a scale of 1.5 becomes 18
      // pixels.
      const float sides[4] = {borders.left * scaleX, borders.bottom * scaleY, borders.right * scaleX,
                              borders.top * scaleY};
      for (int i = 0; i < 4; ++i) slices.target[i] = static_cast<int>(std::lround(sides[i]));
      const int width = static_cast<int>(std::lround(area.width * scaleX));
      const int height = static_cast<int>(std::lround(area.height * scaleY));
      const TextureCache::Level whole = _textures.GetExact(texture, width, height, ToSdl(color), &slices);
      if (whole.noted) return;
      if (whole.texture) {
        DrawQuad(whole.texture, whole.width, whole.height, toScreen, area, {0, 0, 1, 1}, Color::White(), whole.opaque);
        return;
      }
    }
    const TextureCache::Level level = _textures.Get(texture, Scale(toScreen));
    if (!level.texture) return;
    SlicePiece pieces[9];
    const int count = SlicePieces(*sprite, area, borders, pieces);
    for (int i = 0; i < count; ++i)
      DrawQuad(level.texture, level.width, level.height, toScreen, pieces[i].local, pieces[i].uv, color, level.opaque);
    return;
  }

  if (image.preserveAspect) area = FitAspect(area, textureWidth / textureHeight);
  // The axis that is enlarged more decides, so neither lacks detail: a 100 x 50 texture shown at
  // 200 x 50 pixels asks for 2, not 1.
  const float pixelsPerTexel = std::max(Length(toScreen.MapVector({area.width, 0})) / textureWidth,
                                        Length(toScreen.MapVector({0, area.height})) / textureHeight);
  Color tint = color;
  const TextureCache::Level level = Pick(texture, toScreen, area.size(), pixelsPerTexel, tint);
  if (!level.texture) return;
  Rect uv{0, 0, 1, 1};
  // Cut only after the texture was picked for the full area, so a changing `fillAmount` keeps
  // using the same copy and only the part shown differs.
  if (image.type == Image::Type::Filled && !CutToFill(image.fillAmount, area, uv)) return;
  DrawQuad(level.texture, level.width, level.height, toScreen, area, uv, tint, level.opaque);
}

float SceneRenderer::TextPixelsPerUnit(const RectTransform& rect, float canvasPixelsPerUnit) {
  // Laid out at the size it shows, so text inside a scaled rectangle stays sharp.
  const Affine toScreen = _worldToScreen * rect.localToWorld();
  // A rotated text has no single row of pixels to match, so it is laid out at the canvas's scale
  // and turned as a picture.
  return IsAxisAligned(toScreen, std::max(Scale(toScreen), 1e-6f)) ? Scale(toScreen) : canvasPixelsPerUnit;
}

void SceneRenderer::DrawText(const Text& text, const RectTransform& rect, float canvasPixelsPerUnit, Color color) {
  const Rect area = rect.rect();
  const Affine toScreen = _worldToScreen * rect.localToWorld();
  const float pixelsPerUnit = TextPixelsPerUnit(rect, canvasPixelsPerUnit);
  const int pixelSize = static_cast<int>(std::lround(text.drawnFontSize() * pixelsPerUnit));
  if (pixelSize < 1 || pixelsPerUnit <= 0) return;
  // 0 stands for no wrapping, so a wrapped text in a very narrow rectangle gets a width of at
  // least 1.
  const int wrapWidth = text.wrap ? std::max(1, static_cast<int>(std::floor(area.width * pixelsPerUnit))) : 0;
  TextCache::Style style{pixelSize, text.fontStyle == FontStyle::Bold, wrapWidth, AlignOf(text.alignment),
                         text.lineSpacing};
  // A text made larger by the player's setting shrinks back, never below its own size, where the
  // larger one would leave its rectangle.
  const bool enlarged = Text::sizeFactor() > 1;
  if (text.resizeTextForBestFit || enlarged) {
    // Best fit may go down to the text's own minimum. Otherwise a text of 20 enlarged to 26 may
    // shrink back to 20 and no further.
    const float least =
        text.resizeTextForBestFit ? text.drawnMinFontSize() : std::min(text.fontSize, text.drawnFontSize());
    const int smallest = std::max(1, static_cast<int>(std::lround(least * pixelsPerUnit)));
    style.pixelSize = _texts.FitSize(text.text, style, static_cast<int>(std::floor(area.width * pixelsPerUnit)),
                                     static_cast<int>(std::floor(area.height * pixelsPerUnit)), smallest);
  }
  // Has to follow the fitting, as what is shown depends on the final pixel size.
  const std::string& shown =
      ShownText(text, style.pixelSize, wrapWidth, static_cast<int>(std::floor(area.width * pixelsPerUnit)),
                static_cast<int>(std::floor(area.height * pixelsPerUnit)));
  const TextCache::Rendered& block = _texts.Get(shown, style);
  if (!block.texture) return;
  // Taken from the scale and not from the fitted size, so a text that was shrunk to fit also
  // appears smaller.
  const float unitsPerPixel = 1 / pixelsPerUnit;
  const Vector2 topLeft = PlaceText(text, area, static_cast<float>(block.width) * unitsPerPixel,
                                    static_cast<float>(block.height) * unitsPerPixel);
  DrawTextBlock(block, toScreen, topLeft, unitsPerPixel, color);
}

void SceneRenderer::DrawTextBlock(const TextCache::Rendered& block, const Affine& toScreen, Vector2 topLeft,
                                  float unitsPerPixel, Color color) {
  const float width = static_cast<float>(block.width) * unitsPerPixel;
  const float height = static_cast<float>(block.height) * unitsPerPixel;
  // Local y grows upwards and a Rect starts at its lower edge, hence the height taken off the top.
  DrawQuad(block.texture, block.width, block.height, toScreen, {topLeft.x, topLeft.y - height, width, height},
           {0, 0, 1, 1}, color);
}

// Appends at most one command for a rectangle, textured or plain. Rotated ones keep their exact
// corners as geometry; upright ones are rounded to whole pixels and left out when they lie outside
// the output.
void SceneRenderer::DrawQuad(SDL_Texture* texture, int textureWidth, int textureHeight, const Affine& toScreen,
                             Rect local, Rect uv, Color color, TextureCache::OpaqueRows opaque) {
  const SDL_Color tint = ToSdl(color);
  // Left out before it is recorded, so something invisible that moves does not make the picture
  // differ.
  if (tint.a == 0) return;
  const Vector3 corners[4] = {toScreen.Map({local.xMin(), local.yMax()}), toScreen.Map({local.xMax(), local.yMax()}),
                              toScreen.Map({local.xMax(), local.yMin()}), toScreen.Map({local.xMin(), local.yMin()})};
  if (!IsAxisAligned(toScreen, std::max(Scale(toScreen), 1e-6f))) {
    Command& command = _next.commands.emplace_back();
    command.texture = texture;
    command.geometry = 1;
    // Texture rows run downwards while local y runs upwards, so the top corners, 0 and 1, take the
    // smallest v.
    const float us[4] = {uv.xMin(), uv.xMax(), uv.xMax(), uv.xMin()};
    const float vs[4] = {uv.yMin(), uv.yMin(), uv.yMax(), uv.yMax()};
    for (int i = 0; i < 4; ++i) command.vertices[i] = {{corners[i].x, corners[i].y}, tint, {us[i], vs[i]}};
    return;
  }

  // Edges land on whole pixels, so neighbouring pieces meet without seams or overlaps.
  float left = std::min(corners[0].x, corners[2].x), right = std::max(corners[0].x, corners[2].x);
  float top = std::min(corners[0].y, corners[2].y), bottom = std::max(corners[0].y, corners[2].y);
  if (right <= 0 || bottom <= 0 || left >= static_cast<float>(_width) || top >= static_cast<float>(_height)) return;
  // The far edge is rounded and the size derived from it. A piece from 10.4 to 20.6 covers 10 to
  // 21, where its neighbour starts; rounding its width of 10.2 alone would end it at 20 and leave
  // a gap.
  SDL_Rect target{static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)), 0, 0};
  target.w = static_cast<int>(std::lround(right)) - target.x;
  target.h = static_cast<int>(std::lround(bottom)) - target.y;
  if (!texture) {
    if (target.w <= 0 || target.h <= 0) return;
    Command& command = _next.commands.emplace_back();
    command.target = target;
    command.tint = tint;
    return;
  }
  const SDL_Rect source{static_cast<int>(std::lround(uv.xMin() * static_cast<float>(textureWidth))),
                        static_cast<int>(std::lround(uv.yMin() * static_cast<float>(textureHeight))),
                        static_cast<int>(std::lround(uv.width * static_cast<float>(textureWidth))),
                        static_cast<int>(std::lround(uv.height * static_cast<float>(textureHeight)))};
  if (source.w <= 0 || source.h <= 0) return;
  // A picture drawn at its own size keeps it, so text and icons stay sharp.
  if (std::fabs((right - left) - static_cast<float>(source.w)) < 0.75f) target.w = source.w;
  // Rounding both edges can lose a pixel: 10.5 to 42.4 becomes 11 to 42, 31 rows for a source of
  // 32. The true height of 31.9 is within 0.75 of it, so 32 is used and no row is dropped.
  if (std::fabs((bottom - top) - static_cast<float>(source.h)) < 0.75f) target.h = source.h;
  if (target.w <= 0 || target.h <= 0) return;
  int flip = SDL_FLIP_NONE;
  // Screen y grows downwards, so an upright picture has a negative `d`, and a positive one means
  // it is upside down.
  if (toScreen.a < 0) flip |= SDL_FLIP_HORIZONTAL;
  if (toScreen.d > 0) flip |= SDL_FLIP_VERTICAL;
  Command& command = _next.commands.emplace_back();
  command.texture = texture;
  command.source = source;
  command.target = target;
  command.tint = tint;
  command.flip = static_cast<Uint8>(flip);
  // Faster only where blending is done in software; a graphics card would get three calls for one.
  if (_exactCopies && tint.a == 255 && flip == SDL_FLIP_NONE && target.w == source.w && target.h == source.h &&
      source.h <= std::numeric_limits<Sint16>::max()) {
    // The opaque rows count from the top of the texture, so they are cut to the part in use and
    // stored relative to it. Rows 10 to 90 with a source of 50 rows from 0 leave `opaqueTop` 10
    // and `opaqueRows` 40.
    const int first = std::max(opaque.top, source.y), end = std::min(opaque.top + opaque.count, source.y + source.h);
    if (end > first) {
      command.opaqueTop = static_cast<Sint16>(first - source.y);
      command.opaqueRows = static_cast<Sint16>(end - first);
    }
  }
}

}  // namespace Engine
