#include "engine/backends/web/WebRenderer.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/WorldText.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

// clang-format off
EM_JS(void, tolvu_begin_frame, (int r, int g, int b), { TolvuWeb.beginFrame(r, g, b); });
EM_JS(void, tolvu_end_frame, (), { TolvuWeb.endFrame(); });
EM_JS(void, tolvu_add_picture, (int id, const std::uint8_t* pixels, int width, int height),
      { TolvuWeb.addPicture(id, pixels, width, height); });
EM_JS(void, tolvu_remove_picture, (int id), { TolvuWeb.removePicture(id); });
EM_JS(void, tolvu_add_text, (int id, const char* text, int pixelSize, int bold, int wrap, int align, float lineSpacing,
                             int* size),
      { TolvuWeb.addText(id, text, pixelSize, bold, wrap, align, lineSpacing, size); });
EM_JS(void, tolvu_draw_quad, (int id, float sx, float sy, float sw, float sh, float a, float b, float c, float d,
                              float e, float f, float w, float h, int red, int green, int blue, int alpha),
      { TolvuWeb.drawQuad(id, sx, sy, sw, sh, a, b, c, d, e, f, w, h, red, green, blue, alpha); });
// clang-format on

namespace Engine {

namespace {

// Frames a text may go unshown before the page lets its picture go.
constexpr long KEEP_TEXT_FRAMES = 120;

int Channel(float value) { return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

int WebRenderer::PictureOf(const Texture& texture) {
  if (const auto found = _pictures.find(texture.identity()); found != _pictures.end()) return found->second.id;
  // The page keeps its own copy; the decoded pixels go once it has it.
  const Texture::Pixels pixels = texture.pixels();
  int id = 0;
  if (!pixels->empty() && texture.width() > 0 && texture.height() > 0) {
    id = _nextId++;
    tolvu_add_picture(id, pixels->data(), texture.width(), texture.height());
  }
  _pictures.emplace(texture.identity(), Picture{id, texture.aliveFlag()});
  return id;
}

const WebRenderer::TextBlock* WebRenderer::TextOf(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                                  TextAnchor anchor, float lineSpacing) {
  const int align = HorizontalPlace(anchor);
  _key.assign(text);
  _key += '\0';
  _key += std::to_string(pixelSize);
  _key += bold ? 'b' : 'n';
  _key += std::to_string(wrapWidth);
  _key += static_cast<char>('0' + align);
  _key += std::to_string(std::lround(lineSpacing * 100));
  auto found = _texts.find(_key);
  if (found == _texts.end()) {
    TextBlock block;
    block.id = _nextId++;
    int size[2] = {0, 0};
    tolvu_add_text(block.id, text.c_str(), pixelSize, bold ? 1 : 0, wrapWidth, align, lineSpacing, size);
    block.width = size[0];
    block.height = size[1];
    found = _texts.emplace(_key, block).first;
  }
  found->second.lastUsed = _frame;
  return found->second.width > 0 && found->second.height > 0 ? &found->second : nullptr;
}

bool WebRenderer::Draw(const Scene& scene, Vector2Int screen) {
  ++_frame;
  _width = screen.x;
  _height = screen.y;
  _quads.clear();
  _clips.clear();
  const Camera* camera = MainCamera(scene);
  const Color background = camera ? camera->backgroundColor : Color::Black();
  const int colour[3] = {Channel(background.r), Channel(background.g), Channel(background.b)};
  if (camera) Walk(scene, *camera);
  EndFrame();
  if (_quads == _shown && screen.x == _shownSize.x && screen.y == _shownSize.y &&
      std::equal(std::begin(colour), std::end(colour), std::begin(_background)))
    return false;
  tolvu_begin_frame(colour[0], colour[1], colour[2]);
  for (const Quad& quad : _quads)
    tolvu_draw_quad(quad.picture, quad.source[0], quad.source[1], quad.source[2], quad.source[3], quad.map[0],
                    quad.map[1], quad.map[2], quad.map[3], quad.map[4], quad.map[5], quad.size[0], quad.size[1],
                    quad.color[0], quad.color[1], quad.color[2], quad.color[3]);
  tolvu_end_frame();
  _shown.swap(_quads);
  _shownSize = screen;
  std::copy(std::begin(colour), std::end(colour), std::begin(_background));
  return true;
}

void WebRenderer::EndFrame() {
  std::erase_if(_pictures, [](const auto& item) {
    if (*item.second.alive) return false;
    if (item.second.id != 0) tolvu_remove_picture(item.second.id);
    return true;
  });
  for (auto entry = _texts.begin(); entry != _texts.end();) {
    if (_frame - entry->second.lastUsed > KEEP_TEXT_FRAMES) {
      tolvu_remove_picture(entry->second.id);
      entry = _texts.erase(entry);
    } else {
      ++entry;
    }
  }
}

Vector2Int WebRenderer::MeasureText(const Text& label, int pixelSize, int wrapWidth) {
  const TextBlock* block =
      TextOf(label.text, pixelSize, label.fontStyle == FontStyle::Bold, wrapWidth, label.alignment, label.lineSpacing);
  if (!block) return {0, 0};
  return {block->width, block->height};
}

void WebRenderer::DrawRect(const Affine& toScreen, Rect local, Color color) {
  DrawQuad(0, {1, 1}, toScreen, local, {0, 0, 1, 1}, color);
}

bool WebRenderer::PushClip(const RectTransform& mask) {
  const ScreenBounds bounds = MaskBounds(mask);
  const Edges outer =
      _clips.empty() ? Edges{0, 0, static_cast<float>(_width), static_cast<float>(_height)} : _clips.back();
  const Edges clip{std::max(bounds.left, outer.left), std::max(bounds.top, outer.top),
                   std::min(bounds.right, outer.right), std::min(bounds.bottom, outer.bottom)};
  if (clip.right <= clip.left || clip.bottom <= clip.top) return false;
  _clips.push_back(clip);
  Quad& quad = _quads.emplace_back();
  quad.picture = CLIP_PUSH;
  quad.map[4] = clip.left;
  quad.map[5] = clip.top;
  quad.size[0] = clip.right - clip.left;
  quad.size[1] = clip.bottom - clip.top;
  return true;
}

void WebRenderer::PopClip() {
  _clips.pop_back();
  _quads.emplace_back().picture = CLIP_POP;
}

void WebRenderer::DrawSprite(const SpriteRenderer& renderer) {
  const Sprite& sprite = *renderer.sprite;
  const int picture = PictureOf(*sprite.texture);
  if (picture == 0) return;
  const Vector2 size = sprite.worldSize();
  DrawQuad(picture, {sprite.texture->width(), sprite.texture->height()},
           _worldToScreen * renderer.transform()->localToWorld(), {-size.x / 2, -size.y / 2, size.x, size.y},
           {0, 0, 1, 1}, renderer.color);
}

void WebRenderer::DrawWorldText(const WorldText& text) {
  const Affine toScreen = _worldToScreen * text.transform()->localToWorld();
  const int pixelSize = static_cast<int>(std::lround(text.characterSize * _pixelsPerWorldUnit));
  if (pixelSize < 1 || Scale(toScreen) <= 0) return;
  const TextBlock* block = TextOf(text.text, pixelSize, false, 0, text.anchor, 1);
  if (!block) return;
  const float unitsPerPixel = 1 / _pixelsPerWorldUnit;
  const float width = static_cast<float>(block->width) * unitsPerPixel;
  const float height = static_cast<float>(block->height) * unitsPerPixel;
  const Vector2 topLeft = PlaceBlock(text.anchor, {}, width, height);
  DrawQuad(block->id, {block->width, block->height}, toScreen, {topLeft.x, topLeft.y - height, width, height},
           {0, 0, 1, 1}, text.color);
}

void WebRenderer::DrawImage(const Image& image, const Affine& toScreen, Rect area, Color color) {
  const Sprite* sprite = image.sprite;
  const Texture& texture = *sprite->texture;
  const int picture = PictureOf(texture);
  if (picture == 0) return;
  const Vector2Int pixels{texture.width(), texture.height()};
  const auto textureWidth = static_cast<float>(pixels.x), textureHeight = static_cast<float>(pixels.y);

  if (image.type == Image::Type::Sliced) {
    // The middle stretches.
    SlicePiece pieces[9];
    const int count = SlicePieces(*sprite, area, BordersOf(*sprite, area), pieces);
    for (int i = 0; i < count; ++i) DrawQuad(picture, pixels, toScreen, pieces[i].local, pieces[i].uv, color);
    return;
  }

  if (image.preserveAspect) area = FitAspect(area, textureWidth / textureHeight);
  Rect uv{0, 0, 1, 1};
  if (image.type == Image::Type::Filled && !CutToFill(image.fillAmount, area, uv)) return;
  DrawQuad(picture, pixels, toScreen, area, uv, color);
}

void WebRenderer::DrawText(const Text& text, const RectTransform& rect, float pixelsPerUnit, Color color) {
  const Rect area = rect.rect();
  const int pixelSize = static_cast<int>(std::lround(text.drawnFontSize() * pixelsPerUnit));
  if (pixelSize < 1 || pixelsPerUnit <= 0) return;
  const int wrapWidth = text.wrap ? std::max(1, static_cast<int>(std::floor(area.width * pixelsPerUnit))) : 0;
  const TextBlock* block =
      TextOf(text.text, pixelSize, text.fontStyle == FontStyle::Bold, wrapWidth, text.alignment, text.lineSpacing);
  if (!block) return;
  const float unitsPerPixel = 1 / pixelsPerUnit;
  const float width = static_cast<float>(block->width) * unitsPerPixel;
  const float height = static_cast<float>(block->height) * unitsPerPixel;
  const Vector2 topLeft = PlaceBlock(text.alignment, area, width, height);
  DrawQuad(block->id, {block->width, block->height}, _worldToScreen * rect.localToWorld(),
           {topLeft.x, topLeft.y - height, width, height}, {0, 0, 1, 1}, color);
}

void WebRenderer::DrawQuad(int picture, Vector2Int size, const Affine& toScreen, Rect local, Rect uv, Color color) {
  const int alpha = Channel(color.a);
  if (alpha == 0) return;
  const float sx = uv.xMin() * static_cast<float>(size.x), sy = uv.yMin() * static_cast<float>(size.y);
  const float sw = uv.width * static_cast<float>(size.x), sh = uv.height * static_cast<float>(size.y);
  if (picture != 0 && (sw <= 0 || sh <= 0)) return;
  // The canvas draws the picture upright into 0,0,w,h; the map takes that box to the local
  // rectangle's upper left corner with y turned downwards, then to the screen.
  const Vector3 corner = toScreen.Map({local.xMin(), local.yMax()});
  if (IsAxisAligned(toScreen, std::max(Scale(toScreen), 1e-6f))) {
    // Edges land on whole pixels, so neighbouring pieces meet without seams or overlaps.
    const Vector3 opposite = toScreen.Map({local.xMax(), local.yMin()});
    const float left = std::round(std::min(corner.x, opposite.x)), right = std::round(std::max(corner.x, opposite.x));
    const float top = std::round(std::min(corner.y, opposite.y)), bottom = std::round(std::max(corner.y, opposite.y));
    if (right <= left || bottom <= top) return;
    if (right <= 0 || bottom <= 0 || left >= static_cast<float>(_width) || top >= static_cast<float>(_height)) return;
    const float flipX = toScreen.a < 0 ? -1.0f : 1.0f, flipY = toScreen.d > 0 ? -1.0f : 1.0f;
    _quads.push_back({picture,
                      {sx, sy, sw, sh},
                      {flipX, 0, 0, flipY, flipX > 0 ? left : right, flipY > 0 ? top : bottom},
                      {right - left, bottom - top},
                      {Channel(color.r), Channel(color.g), Channel(color.b), alpha}});
    return;
  }
  _quads.push_back({picture,
                    {sx, sy, sw, sh},
                    {toScreen.a, toScreen.b, -toScreen.c, -toScreen.d, corner.x, corner.y},
                    {local.width, local.height},
                    {Channel(color.r), Channel(color.g), Channel(color.b), alpha}});
}

}  // namespace Engine
