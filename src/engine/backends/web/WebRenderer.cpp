#include "engine/backends/web/WebRenderer.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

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
EM_JS(void, tolvu_begin_part, (const float* rectangles, int count, int r, int g, int b),
      { TolvuWeb.beginPart(rectangles, count, r, g, b); });
EM_JS(void, tolvu_end_frame, (), { TolvuWeb.endFrame(); });
EM_JS(int, tolvu_begin_layer, (int r, int g, int b, const float* rectangles, int count),
      { return TolvuWeb.beginLayer(r, g, b, rectangles, count); });
EM_JS(int, tolvu_end_layer, (), { return TolvuWeb.endLayer(); });
EM_JS(void, tolvu_draw_layer, (), { TolvuWeb.drawLayer(); });
EM_JS(int, tolvu_layer_from_screen, (), { return TolvuWeb.layerFromScreen(); });
EM_JS(int, tolvu_take_whole_redraw, (), { return TolvuWeb.takeWholeRedraw(); });
EM_JS(int, tolvu_take_redraw, (float* rectangles, int capacity), { return TolvuWeb.takeRedraw(rectangles, capacity); });
EM_JS(void, tolvu_add_picture, (int id, const std::uint8_t* pixels, int width, int height),
      { TolvuWeb.addPicture(id, pixels, width, height); });
EM_JS(void, tolvu_add_picture_file, (int id, const char* path, int width, int height),
      { TolvuWeb.addPictureFile(id, path, width, height); });
EM_JS(int, tolvu_pictures_decoding, (), { return TolvuWeb.decodingPictures; });
EM_JS(int, tolvu_pictures_waiting, (), { return TolvuWeb.waiting.size; });
EM_JS(int, tolvu_picture_waits, (int id), { return TolvuWeb.waiting.has(id) ? 1 : 0; });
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
// Pixels around a quad that its drawing may touch (a filtered edge, anti-aliasing).
constexpr float SPILL = 2;
// Changed rectangles are joined down to MAX_PARTS (all into one past MAX_SORTED_PARTS); past
// MAX_PART_SHARE of the screen the whole is drawn.
constexpr std::size_t MAX_PARTS = 8;
constexpr std::size_t MAX_SORTED_PARTS = 64;
constexpr float MAX_PART_SHARE = 0.6f;

int Channel(float value) { return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

int WebRenderer::PictureOf(const Texture& texture) {
  if (const auto found = _pictures.find(texture.identity()); found != _pictures.end()) return found->second.id;
  int id = 0;
  if (!texture.path().empty() && texture.width() > 0 && texture.height() > 0) {
    // A file of the packed assets: the browser decodes it, on threads of its own.
    id = _nextId++;
    tolvu_add_picture_file(id, texture.path().c_str(), texture.width(), texture.height());
  } else if (const Texture::Pixels pixels = texture.pixels();
             !pixels->empty() && texture.width() > 0 && texture.height() > 0) {
    // The page keeps its own copy; the decoded pixels go once it has it.
    id = _nextId++;
    tolvu_add_picture(id, pixels->data(), texture.width(), texture.height());
  }
  _pictures.emplace(texture.identity(), Picture{id, texture.aliveFlag()});
  return id;
}

const WebRenderer::TextBlock* WebRenderer::TextOf(std::string_view text, int pixelSize, bool bold, int wrapWidth,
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
    int size[4] = {0, 0, 0, 0};
    // The key starts with the text and a terminating zero.
    tolvu_add_text(block.id, _key.c_str(), pixelSize, bold ? 1 : 0, wrapWidth, align, lineSpacing, size);
    block.width = size[0];
    block.height = size[1];
    block.lastLineWidth = size[2];
    block.lineCount = size[3];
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
  // A frame waits for the pictures it shows (a few milliseconds once they are asked for), so that
  // none is shown without them.
  // Before the first frame one still on its way is drawn as nothing, and drawn once it arrives: the
  // first frame does not wait for what its screen was not measured to show.
  _waitsForPictures =
      _drawnOnce && tolvu_pictures_waiting() > 0 && std::any_of(_quads.begin(), _quads.end(), [](const Quad& quad) {
        return quad.picture > 0 && tolvu_picture_waits(quad.picture) != 0;
      });
  if (_waitsForPictures || tolvu_pictures_decoding() > 0) return false;
  // The canvas is cleared by a new size, and the page may have lost what it showed. Where it drew
  // pictures with a rough filter until their copies were made, it draws them again.
  constexpr int MAX_REDRAWN = 32;
  float redrawn[MAX_REDRAWN * 4];
  const int count = tolvu_take_redraw(redrawn, MAX_REDRAWN);
  const bool lost = tolvu_take_whole_redraw() != 0;
  // A layer with pictures drawn before their copies came is made again once they have.
  if (count > 0 && _layerRough) _layer.clear();
  bool whole = lost || screen.x != _shownSize.x || screen.y != _shownSize.y ||
               !std::equal(std::begin(colour), std::end(colour), std::begin(_background));
  _dirty.clear();
  for (int i = 0; i < count; ++i)
    _dirty.push_back({std::floor(redrawn[4 * i]) - SPILL, std::floor(redrawn[4 * i + 1]) - SPILL,
                      std::ceil(redrawn[4 * i + 2]) + SPILL, std::ceil(redrawn[4 * i + 3]) + SPILL});
  if (lost || screen.x != _shownSize.x || screen.y != _shownSize.y) _layer.clear();
  if (!whole && _dirty.empty() && _quads == _shown) {
    // A still screen is copied while no panel's layer is in use: a panel that comes up over it
    // starts from the copy, drawing again only what changed under its dim (a pressed button).
    if (_drawnOnce && !_layerInUse && _layer != _shown && tolvu_layer_from_screen() > 0) {
      _layer = _shown;
      _layerRough = false;
      std::copy(std::begin(_background), std::end(_background), std::begin(_layerBackground));
    }
    return false;
  }
  const bool part = !whole && FindChanges(_quads, _shown, _dirty);
  const std::size_t layer = UseLayer(colour);
  _layerInUse = layer > 0;
  if (part) {
    _dirtyOut.clear();
    for (const Edges& edges : _dirty)
      _dirtyOut.insert(_dirtyOut.end(), {edges.left, edges.top, edges.right, edges.bottom});
    tolvu_begin_part(_dirtyOut.data(), static_cast<int>(_dirty.size()), colour[0], colour[1], colour[2]);
  } else {
    tolvu_begin_frame(colour[0], colour[1], colour[2]);
  }
  if (layer > 0) tolvu_draw_layer();
  for (std::size_t index = layer; index < _quads.size(); ++index) {
    const Quad& quad = _quads[index];
    // Clips are always kept, so that each push meets its pop.
    if (part && quad.picture >= 0 && !Touches(Bounds(quad), _dirty)) continue;
    Send(quad);
  }
  tolvu_end_frame();
  _drawnOnce = true;
  _shown.swap(_quads);
  _shownSize = screen;
  std::copy(std::begin(colour), std::end(colour), std::begin(_background));
  return true;
}

bool WebRenderer::Same(std::span<const Quad> a, std::span<const Quad> b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

bool WebRenderer::Touches(const Edges& bounds, const std::vector<Edges>& parts) {
  return std::any_of(parts.begin(), parts.end(), [&](const Edges& d) {
    return bounds.left < d.right && d.left < bounds.right && bounds.top < d.bottom && d.top < bounds.bottom;
  });
}

void WebRenderer::Send(const Quad& quad) {
  tolvu_draw_quad(quad.picture, quad.source[0], quad.source[1], quad.source[2], quad.source[3], quad.map[0],
                  quad.map[1], quad.map[2], quad.map[3], quad.map[4], quad.map[5], quad.size[0], quad.size[1],
                  quad.color[0], quad.color[1], quad.color[2], quad.color[3]);
}

std::size_t WebRenderer::DimIndex() const {
  std::size_t found = _quads.size();
  int depth = 0;
  for (std::size_t index = 0; index < _quads.size(); ++index) {
    const Quad& quad = _quads[index];
    if (quad.picture == CLIP_PUSH) ++depth;
    if (quad.picture == CLIP_POP) --depth;
    if (depth != 0 || quad.picture != 0 || quad.color[3] >= 255) continue;
    const Edges edges = Bounds(quad);
    if (edges.left + SPILL <= 0 && edges.top + SPILL <= 0 && edges.right - SPILL >= static_cast<float>(_width) &&
        edges.bottom - SPILL >= static_cast<float>(_height))
      found = index;
  }
  return found;
}

std::size_t WebRenderer::UseLayer(const int colour[3]) {
  const std::size_t dim = DimIndex();
  if (dim == _quads.size()) return 0;
  const auto start = [&](std::size_t count) { return std::span<const Quad>(_quads).first(count); };
  if (!std::equal(colour, colour + 3, std::begin(_layerBackground))) _layer.clear();
  const auto holds = [&](std::span<const Quad> quads) { return !_layer.empty() && Same(quads, _layer); };
  const auto still = [&](std::size_t count) {
    return _drawnOnce && _shown.size() >= count && Same(start(count), std::span<const Quad>(_shown).first(count));
  };
  // With the dim when it holds still, else without it (a dim that fades in); a layer made without
  // it serves on once the dim has settled.
  for (const std::size_t count : {dim + 1, dim})
    if (count > 0 && holds(start(count))) return count;
  // Made once what lies under the dim holds still, from what the layer holds where little changed.
  for (const std::size_t count : {dim + 1, dim}) {
    if (count == 0 || !still(count)) continue;
    _layerDirty.clear();
    const bool part = !_layer.empty() && FindChanges(start(count), _layer, _layerDirty);
    _dirtyOut.clear();
    if (part)
      for (const Edges& edges : _layerDirty)
        _dirtyOut.insert(_dirtyOut.end(), {edges.left, edges.top, edges.right, edges.bottom});
    if (tolvu_begin_layer(colour[0], colour[1], colour[2], _dirtyOut.data(),
                          part ? static_cast<int>(_layerDirty.size()) : 0) == 0)
      return 0;
    for (std::size_t index = 0; index < count; ++index) {
      const Quad& quad = _quads[index];
      if (part && quad.picture >= 0 && !Touches(Bounds(quad), _layerDirty)) continue;
      Send(quad);
    }
    // Drawn with a picture whose copy is still to come, it is made again once the copies are.
    const bool rough = tolvu_end_layer() == 0;
    _layerRough = rough || (part && _layerRough);
    _layer.assign(_quads.begin(), _quads.begin() + static_cast<std::ptrdiff_t>(count));
    std::copy(colour, colour + 3, std::begin(_layerBackground));
    return count;
  }
  return 0;
}

WebRenderer::Edges WebRenderer::Bounds(const Quad& quad) {
  if (quad.picture == CLIP_POP) return {};
  const float* m = quad.map;
  const float w = quad.size[0], h = quad.size[1];
  const float xs[4] = {m[4], m[0] * w + m[4], m[2] * h + m[4], m[0] * w + m[2] * h + m[4]};
  const float ys[4] = {m[5], m[1] * w + m[5], m[3] * h + m[5], m[1] * w + m[3] * h + m[5]};
  const auto [left, right] = std::minmax_element(std::begin(xs), std::end(xs));
  const auto [top, bottom] = std::minmax_element(std::begin(ys), std::end(ys));
  return {std::floor(*left) - SPILL, std::floor(*top) - SPILL, std::ceil(*right) + SPILL, std::ceil(*bottom) + SPILL};
}

bool WebRenderer::FindChanges(std::span<const Quad> now, std::span<const Quad> shown, std::vector<Edges>& dirty) const {
  const auto width = static_cast<float>(_width), height = static_cast<float>(_height);
  const auto add = [&](Edges edges) {
    edges = {std::max(edges.left, 0.0f), std::max(edges.top, 0.0f), std::min(edges.right, width),
             std::min(edges.bottom, height)};
    if (!edges.empty()) dirty.push_back(edges);
  };
  // Those given are kept, within the screen.
  std::vector<Edges> given;
  given.swap(dirty);
  for (const Edges& edges : given) add(edges);
  // What is the same at the start and the end of both lists is left; the rest changed, pair by
  // pair where as many quads are drawn as before.
  const std::size_t shared = std::min(now.size(), shown.size());
  std::size_t first = 0;
  while (first < shared && now[first] == shown[first]) ++first;
  std::size_t last = 0;
  while (last < shared - first && now[now.size() - 1 - last] == shown[shown.size() - 1 - last]) ++last;
  const std::size_t nowEnd = now.size() - last, shownEnd = shown.size() - last;
  if (nowEnd == shownEnd) {
    for (std::size_t i = first; i < nowEnd; ++i)
      if (!(now[i] == shown[i])) {
        add(Bounds(now[i]));
        add(Bounds(shown[i]));
      }
  } else {
    for (std::size_t i = first; i < nowEnd; ++i) add(Bounds(now[i]));
    for (std::size_t i = first; i < shownEnd; ++i) add(Bounds(shown[i]));
  }
  // Overlapping rectangles become one, and so do all of them when there are many.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < dirty.size() && !merged; ++i)
      for (std::size_t j = i + 1; j < dirty.size() && !merged; ++j) {
        Edges& a = dirty[i];
        const Edges& b = dirty[j];
        if (a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom) {
          a = {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
               std::max(a.bottom, b.bottom)};
          dirty.erase(dirty.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
        }
      }
  }
  // Past MAX_PARTS, the two whose joining adds the fewest pixels are joined, until few are left.
  const auto around = [](const Edges& a, const Edges& b) {
    return Edges{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom)};
  };
  if (dirty.size() > MAX_SORTED_PARTS) {
    Edges all = dirty.front();
    for (const Edges& edges : dirty) all = around(all, edges);
    dirty.assign(1, all);
  }
  while (dirty.size() > MAX_PARTS) {
    std::size_t best[2] = {0, 1};
    float least = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < dirty.size(); ++i)
      for (std::size_t j = i + 1; j < dirty.size(); ++j) {
        const float added = around(dirty[i], dirty[j]).area() - dirty[i].area() - dirty[j].area();
        if (added < least) {
          least = added;
          best[0] = i;
          best[1] = j;
        }
      }
    dirty[best[0]] = around(dirty[best[0]], dirty[best[1]]);
    dirty.erase(dirty.begin() + static_cast<std::ptrdiff_t>(best[1]));
  }
  float area = 0;
  for (const Edges& edges : dirty) area += edges.area();
  return !dirty.empty() && area <= MAX_PART_SHARE * width * height;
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

Vector2Int WebRenderer::MeasureString(std::string_view text, const Text& label, int pixelSize, int wrapWidth) {
  const TextBlock* block =
      TextOf(text, pixelSize, label.fontStyle == FontStyle::Bold, wrapWidth, label.alignment, label.lineSpacing);
  if (!block) return {0, 0};
  return {block->width, block->height};
}

SceneWalk::TextEnd WebRenderer::MeasureTextEnd(const Text& label, int pixelSize, int wrapWidth) {
  const TextBlock* block =
      TextOf(label.text, pixelSize, label.fontStyle == FontStyle::Bold, wrapWidth, label.alignment, label.lineSpacing);
  if (!block) return {};
  return {block->lastLineWidth, block->lineCount};
}

void WebRenderer::DrawRect(const Affine& toScreen, Rect local, Color color) {
  // With no picture, the 1 by 1 size and full uv merely give DrawQuad a valid source.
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
  // The rectangle is centred on the object's origin. The product applies the object's own map
  // first, then the camera's.
  DrawQuad(picture, {sprite.texture->width(), sprite.texture->height()},
           _worldToScreen * renderer.transform()->localToWorld(), {-size.x / 2, -size.y / 2, size.x, size.y},
           {0, 0, 1, 1}, renderer.color);
}

void WebRenderer::DrawWorldText(const WorldText& text) {
  const Affine toScreen = _worldToScreen * text.transform()->localToWorld();
  // The object's own scale is left out, so scaling it stretches the picture instead of making a
  // new one. At 192 pixels per world unit a character size of 0.25 gives 48 pixels.
  const int pixelSize = static_cast<int>(std::lround(text.characterSize * _pixelsPerWorldUnit));
  if (pixelSize < 1 || Scale(toScreen) <= 0) return;
  const TextBlock* block = TextOf(text.text, pixelSize, false, 0, text.anchor, 1);
  if (!block) return;
  const float unitsPerPixel = 1 / _pixelsPerWorldUnit;
  const float width = static_cast<float>(block->width) * unitsPerPixel;
  const float height = static_cast<float>(block->height) * unitsPerPixel;
  // The empty area reduces the anchor to a point, the object's origin.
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
    // Sliced images return before the aspect and fill steps, so neither setting affects them.
    const int count = SlicePieces(*sprite, area, BordersOf(*sprite, area), pieces);
    for (int i = 0; i < count; ++i) DrawQuad(picture, pixels, toScreen, pieces[i].local, pieces[i].uv, color);
    return;
  }

  // Fitting comes before cutting, so the fill amount applies to the fitted picture and not to the
  // whole area.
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
  const int maxWidth = static_cast<int>(std::floor(area.width * pixelsPerUnit));
  const int maxHeight = static_cast<int>(std::floor(area.height * pixelsPerUnit));
  const int fitted = FitPixelSize(text, pixelSize, wrapWidth, maxWidth, maxHeight);
  const std::string& shown = ShownText(text, fitted, wrapWidth, maxWidth, maxHeight);
  const TextBlock* block =
      TextOf(shown, fitted, text.fontStyle == FontStyle::Bold, wrapWidth, text.alignment, text.lineSpacing);
  if (!block) return;
  const float unitsPerPixel = 1 / pixelsPerUnit;
  const float width = static_cast<float>(block->width) * unitsPerPixel;
  const float height = static_cast<float>(block->height) * unitsPerPixel;
  const Vector2 topLeft = PlaceText(text, area, width, height);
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
  if (IsAxisAligned(toScreen, std::max(Scale(toScreen), 1e-6f))) {
    // Edges land on whole pixels, so neighbouring pieces meet without seams or overlaps. The
    // object's origin is put on a whole pixel first: an object that moves keeps the size of each
    // of its pieces in pixels, so they are drawn from the same copies all the way.
    Affine snapped = toScreen;
    snapped.tx = std::round(toScreen.tx);
    snapped.ty = std::round(toScreen.ty);
    const Vector3 corner = snapped.Map({local.xMin(), local.yMax()});
    const Vector3 opposite = snapped.Map({local.xMax(), local.yMin()});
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
  const Vector3 corner = toScreen.Map({local.xMin(), local.yMax()});
  _quads.push_back({picture,
                    {sx, sy, sw, sh},
                    {toScreen.a, toScreen.b, -toScreen.c, -toScreen.d, corner.x, corner.y},
                    {local.width, local.height},
                    {Channel(color.r), Channel(color.g), Channel(color.b), alpha}});
}

}  // namespace Engine
