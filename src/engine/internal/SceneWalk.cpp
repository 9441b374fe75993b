/*
 * Turns a scene into a sequence of drawing calls that a renderer answers by overriding virtual
 * functions. Walk sets the map from world units to screen pixels, sorts and draws the sprites and
 * world texts, then descends into the canvases, where parents are drawn before their children. The
 * output size must be set before it runs, and mask bounds and the caret depend on its map. The
 * free functions work out placement, slicing and filling with y growing upwards. Cut texts and
 * fitted sizes are cached between calls, because finding them takes repeated measuring.
 */
#include "engine/internal/SceneWalk.h"

#include <algorithm>
#include <cmath>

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

namespace Engine {

namespace {

// The object's first component of T's role that is not being destroyed, as GetComponent<T> finds
// it, but by the component's role: the walk asks this of every object every frame.
template <class T>
const T* Part(const GameObject& object) {
  // The role check stands in for a dynamic cast, so a component may report T's role only if it
  // really is a T.
  for (const auto& component : object.components())
    if (component->role() == T::ROLE && !component->destroying()) return static_cast<const T*>(component.get());
  return nullptr;
}

// 0 is the top, 1 the middle and 2 the bottom; the default case takes in the three middle anchors.
int VerticalPlace(TextAnchor anchor) {
  switch (anchor) {
    case TextAnchor::UpperLeft:
    case TextAnchor::UpperCenter:
    case TextAnchor::UpperRight: return 0;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight: return 2;
    default: return 1;
  }
}

}  // namespace

// The tolerance grows with the scale: at scale 2, b and c may each reach 0.0002. The signs of a
// and d are not looked at, so a mirrored or half-turned map passes too.
bool IsAxisAligned(const Affine& map, float scale) {
  return std::fabs(map.b) <= 1e-4f * scale && std::fabs(map.c) <= 1e-4f * scale;
}

// The flip of y makes the determinant negative, hence the absolute value. An uneven map gives the
// geometric mean of its two scales: a = 2 and d = -8 give 4.
float Scale(const Affine& map) { return std::sqrt(std::fabs(map.a * map.d - map.b * map.c)); }

int HorizontalPlace(TextAnchor anchor) {
  switch (anchor) {
    case TextAnchor::UpperLeft:
    case TextAnchor::MiddleLeft:
    case TextAnchor::LowerLeft: return 0;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight: return 2;
    default: return 1;
  }
}

// Returns the block's top left corner with y growing upwards. A 60 by 20 block centred in an area
// from (0, 0) to (100, 40) gets left 50 - 30 = 20 and top 20 + 10 = 30. A block larger than the
// area is not cut here; it spills over on the sides away from its anchor.
Vector2 PlaceBlock(TextAnchor anchor, Rect area, float width, float height) {
  const int horizontal = HorizontalPlace(anchor), vertical = VerticalPlace(anchor);
  const float left = horizontal == 0   ? area.xMin()
                     : horizontal == 1 ? area.center().x - width / 2
                                       : area.xMax() - width;
  const float top = vertical == 0 ? area.yMax() : vertical == 1 ? area.center().y + height / 2 : area.yMin() + height;
  return {left, top};
}

Vector2 PlaceText(const Text& label, Rect area, float width, float height) {
  Vector2 topLeft = PlaceBlock(label.alignment, area, width, height);
  // Pins the block's bottom to the area's, so that the overflow leaves at the top: 60 units of
  // text in an area from 0 to 40 start at 60.
  if (label.overflow == TextOverflow::KeepEnd && height > area.height) topLeft.y = area.yMin() + height;
  return topLeft;
}

// The aspect is width over height. An area of 200 by 100 at aspect 1 becomes 100 by 100, moved
// right by 50; one of 100 by 200 at aspect 2 becomes 100 by 50, moved up by 75. Sizes or aspects
// that are not positive return the area as it came, which also keeps zero out of the divisions.
Rect FitAspect(Rect area, float aspect) {
  if (aspect <= 0 || area.width <= 0 || area.height <= 0) return area;
  if (area.width / area.height > aspect) {
    const float width = area.height * aspect;
    return {area.x + (area.width - width) / 2, area.y, width, area.height};
  }
  const float height = area.width / aspect;
  return {area.x, area.y + (area.height - height) / 2, area.width, height};
}

// Cuts from the right and shrinks both rectangles by the same share, so the picture is cropped and
// not squeezed: a fill of 0.25 leaves 50 of 200 units and a quarter of the uv width. On false both
// widths are already zero and there is nothing to draw.
bool CutToFill(float fillAmount, Rect& area, Rect& uv) {
  const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
  area.width *= fill;
  uv.width *= fill;
  return fill > 0;
}

// Opposite borders that do not fit shrink by one common factor and then just meet: 30 and 10 in a
// width of 20 become 15 and 5. The two directions shrink independently.
SliceBorders BordersOf(const Sprite& sprite, Rect area) {
  SliceBorders borders{sprite.border[0], sprite.border[1], sprite.border[2], sprite.border[3]};
  if (borders.left + borders.right > area.width) {
    const float shrink = area.width / (borders.left + borders.right);
    borders.left *= shrink;
    borders.right *= shrink;
  }
  if (borders.bottom + borders.top > area.height) {
    const float shrink = area.height / (borders.bottom + borders.top);
    borders.bottom *= shrink;
    borders.top *= shrink;
  }
  return borders;
}

int SlicePieces(const Sprite& sprite, Rect area, SliceBorders borders, SlicePiece (&pieces)[9]) {
  const auto textureWidth = static_cast<float>(sprite.texture->width());
  const auto textureHeight = static_cast<float>(sprite.texture->height());
  const float xs[4] = {area.xMin(), area.xMin() + borders.left, area.xMax() - borders.right, area.xMax()};
  const float ys[4] = {area.yMin(), area.yMin() + borders.bottom, area.yMax() - borders.top, area.yMax()};
  // These come from the sprite's own borders, not the shrunk ones, so a corner with less room
  // shows its whole picture smaller.
  const float us[4] = {0, sprite.border[0] / textureWidth, 1 - sprite.border[2] / textureWidth, 1};
  // Starts at 1 because v grows downwards while the rows go upwards from the area's bottom. With a
  // texture 100 high and a bottom border of 20, the lowest row covers v from 0.8 to 1.
  const float vs[4] = {1, 1 - sprite.border[1] / textureHeight, sprite.border[3] / textureHeight, 0};
  int count = 0;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const Rect piece{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
      // A missing border, or borders that meet, leave empty columns or rows. They take no slot, so
      // the caller must go by the returned count.
      if (piece.width <= 0 || piece.height <= 0) continue;
      pieces[count++] = {piece, {us[column], vs[row + 1], us[column + 1] - us[column], vs[row] - vs[row + 1]}};
    }
  }
  return count;
}

const Camera* SceneWalk::MainCamera(const Scene& scene) {
  const GameObject* cameraObject = scene.FindWithTag("MainCamera");
  return cameraObject ? cameraObject->GetComponent<Camera>() : nullptr;
}

// Without an override children are drawn unclipped. An override that returns false has the mask's
// children skipped and gets no matching PopClip.
bool SceneWalk::PushClip(const RectTransform&) { return true; }

SceneWalk::ScreenBounds SceneWalk::MaskBounds(const RectTransform& mask) const {
  const Affine toScreen = _worldToScreen * mask.localToWorld();
  const Rect area = mask.rect();
  // Starting from the opposite screen edges keeps a mask beside the screen from covering any of
  // it: on a screen 1080 wide, one from 1200 to 1300 gives 1080 to 1300. The result is not cut to
  // the screen otherwise. Four corners are needed because a turned mask can have its extremes at
  // any of them.
  float left = static_cast<float>(_width), right = 0, top = static_cast<float>(_height), bottom = 0;
  for (const Vector3 corner : {toScreen.Map({area.xMin(), area.yMin()}), toScreen.Map({area.xMax(), area.yMax()}),
                               toScreen.Map({area.xMin(), area.yMax()}), toScreen.Map({area.xMax(), area.yMin()})}) {
    left = std::min(left, corner.x);
    right = std::max(right, corner.x);
    top = std::min(top, corner.y);
    bottom = std::max(bottom, corner.y);
  }
  return {std::round(left), std::round(top), std::round(right), std::round(bottom)};
}

void SceneWalk::Walk(const Scene& scene, const Camera& camera) {
  if (_width <= 0 || _height <= 0) return;
  // The camera's view fills the output; world y grows upwards, screen y downwards.
  const Vector3 eye = camera.transform()->position();
  const float viewHeight = 2 * camera.orthographicSize;
  // The orthographic size is half the view's height: size 5 on 1920 pixels gives 192 pixels per
  // unit. With the camera at the origin and a width of 1080, world (1, 1) then lands at x 540 +
  // 192 = 732 and y 960 - 192 = 768.
  _pixelsPerWorldUnit = static_cast<float>(_height) / viewHeight;
  _worldToScreen = Affine{};
  _worldToScreen.a = _pixelsPerWorldUnit;
  _worldToScreen.d = -_pixelsPerWorldUnit;
  _worldToScreen.tx = static_cast<float>(_width) / 2 - eye.x * _pixelsPerWorldUnit;
  _worldToScreen.ty = static_cast<float>(_height) / 2 + eye.y * _pixelsPerWorldUnit;

  _world.clear();
  for (const GameObject* root : scene.roots()) CollectWorld(*root->transform());
  // std::sort does not keep equal items in place, so the sequence restores the scene's order among
  // those with the same sorting order.
  std::sort(_world.begin(), _world.end(), [](const WorldItem& a, const WorldItem& b) {
    return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.sequence < b.sequence;
  });
  for (const WorldItem& item : _world) {
    _drawing = item.sprite ? item.sprite->gameObject() : item.text->gameObject();
    if (item.sprite) DrawSprite(*item.sprite);
    if (item.text) DrawWorldText(*item.text);
  }
  // Canvases come after the whole world, so a sprite's sorting order cannot lift it above them.
  for (const GameObject* root : scene.roots()) WalkCanvases(*root->transform());
}

void SceneWalk::CollectWorld(const Transform& node) {
  const GameObject* object = node.gameObject();
  if (!object->activeInHierarchy()) return;
  // The number of items collected so far: parents come before their children and earlier siblings
  // before later ones.
  const auto sequence = static_cast<int>(_world.size());
  const auto* sprite = Part<SpriteRenderer>(*object);
  // Checked here so that DrawSprite may count on a sprite with a texture.
  if (sprite && sprite->enabled() && sprite->sprite && sprite->sprite->texture && sprite->color.a > 0)
    _world.push_back({sprite->sortingOrder, sequence, sprite, nullptr});
  const auto* text = Part<WorldText>(*object);
  if (text && text->enabled() && !text->text.empty() && text->color.a > 0)
    _world.push_back({text->sortingOrder, sequence, nullptr, text});
  for (const Transform* child : node.children()) CollectWorld(*child);
}

void SceneWalk::WalkCanvases(const Transform& node) {
  const GameObject* object = node.gameObject();
  if (!object->activeInHierarchy()) return;
  const auto* canvas = Part<Canvas>(*object);
  const RectTransform* rect = object->rectTransform();
  if (canvas && canvas->enabled() && rect) {
    // The outermost canvas draws its whole subtree, with one scale for its texts. Returning
    // afterwards keeps a nested canvas from being drawn a second time.
    WalkCanvasTree(node, Scale(_worldToScreen * rect->localToWorld()), 1);
    return;
  }
  for (const Transform* child : node.children()) WalkCanvases(*child);
}

void SceneWalk::WalkCanvasTree(const Transform& node, float pixelsPerUnit, float alpha) {
  const GameObject* object = node.gameObject();
  if (!object->activeInHierarchy()) return;
  // Alpha multiplies down the tree: a group of 0.5 inside another of 0.5 draws at 0.25. At zero
  // the whole subtree is left out, caret included.
  if (const auto* group = Part<CanvasGroup>(*object); group && group->enabled()) alpha *= group->alpha;
  if (alpha <= 0) return;
  _drawing = object;
  if (const RectTransform* rect = object->rectTransform()) {
    const auto* image = Part<Image>(*object);
    if (image && image->enabled() && image->color.a > 0) {
      Color color = image->color;
      color.a *= alpha;
      // The tint reaches only the image on the button's own object, not those of its children.
      if (const auto* button = Part<Button>(*object); button && button->isPressed())
        color = color * button->pressedTint;
      const Affine toScreen = _worldToScreen * rect->localToWorld();
      const Rect area = rect->rect();
      // Without a sprite an image is a plain rectangle of its colour.
      if (area.width > 0 && area.height > 0) {
        if (image->sprite && image->sprite->texture) {
          DrawImage(*image, toScreen, area, color);
        } else {
          DrawRect(toScreen, area, color);
        }
      }
    }
    const auto* text = Part<Text>(*object);
    if (text && text->enabled() && !text->text.empty() && text->color.a > 0) {
      Color color = text->color;
      color.a *= alpha;
      DrawText(*text, *rect, pixelsPerUnit, color);
    }
  }
  const auto* mask = Part<RectMask2D>(*object);
  const bool clipped = mask && mask->enabled() && object->rectTransform();
  // The mask's own image and text are already drawn, so they are not clipped by it. A false return
  // ends this object before PopClip, which keeps pushes and pops in pairs.
  if (clipped && !PushClip(*object->rectTransform())) return;
  for (const Transform* child : node.children()) WalkCanvasTree(*child, pixelsPerUnit, alpha);
  if (clipped) PopClip();
  // The caret goes over the field's own texts.
  const auto* field = Part<InputField>(*object);
  if (field && field->caretVisible()) {
    // The children have changed it since.
    _drawing = object;
    DrawCaret(*field, pixelsPerUnit);
  }
}

void SceneWalk::DrawCaret(const InputField& field, float canvasPixelsPerUnit) {
  const Text* label = field.textComponent.get();
  const RectTransform* rect = label ? label->rectTransform() : nullptr;
  if (!rect) return;
  // Measured as the label is laid out, so that it stands where the text ends.
  const float pixelsPerUnit = TextPixelsPerUnit(*rect, canvasPixelsPerUnit);
  if (pixelsPerUnit <= 0) return;
  const Rect area = rect->rect();
  // The caret stands after the last character of the last line, one line high; in an empty field,
  // where its text would start.
  float width = 0, lastLine = 0, lineHeight = label->drawnFontSize() * 1.2f * label->lineSpacing;
  // An empty label keeps these values: at font size 40 and line spacing 1, a block of no width, 48
  // units high.
  float height = lineHeight;
  const int pixelSize = static_cast<int>(std::lround(label->drawnFontSize() * pixelsPerUnit));
  if (!label->text.empty() && pixelSize >= 1) {
    // Zero means no wrapping, so a very narrow wrapped label must ask for at least 1.
    const int wrapWidth = label->wrap ? std::max(1, static_cast<int>(std::floor(area.width * pixelsPerUnit))) : 0;
    const Vector2Int block = MeasureText(*label, pixelSize, wrapWidth);
    const TextEnd end = MeasureTextEnd(*label, pixelSize, wrapWidth);
    if (block.x > 0 && block.y > 0 && end.lineCount > 0) {
      width = static_cast<float>(block.x) / pixelsPerUnit;
      height = static_cast<float>(block.y) / pixelsPerUnit;
      lastLine = static_cast<float>(std::min(end.lastLineWidth, block.x)) / pixelsPerUnit;
      lineHeight = height / static_cast<float>(end.lineCount);
      // A line is measured without the spaces it ends with, but the caret goes past those just typed.
      const std::size_t kept = label->text.find_last_not_of(' ');
      // For "ab" followed by two spaces, kept is 1 and spaces is 4 - 2 = 2.
      const std::size_t spaces = label->text.size() - (kept == std::string::npos ? 0 : kept + 1);
      if (spaces > 0 && kept != std::string::npos && label->text[kept] != '\n') {
        // A lone space would measure as nothing, so its width is the difference between two texts:
        // 25 pixels for "x x" and 18 for "xx" make 7.
        const int space = MeasureString("x x", *label, pixelSize, 0).x - MeasureString("xx", *label, pixelSize, 0).x;
        lastLine += static_cast<float>(std::max(space, 0)) * static_cast<float>(spaces) / pixelsPerUnit;
      }
    }
  }
  const Vector2 topLeft = PlaceText(*label, area, width, height);
  const int place = HorizontalPlace(label->alignment);
  // In a centred block 100 wide, a last line of 40 runs from 30 to 70, which is (100 + 40) / 2.
  // The limit keeps the caret inside the area's right edge when the text runs past it.
  const float x = std::min(place == 0   ? topLeft.x + lastLine
                           : place == 1 ? topLeft.x + (width + lastLine) / 2
                                        : topLeft.x + width,
                           area.xMax() - field.caretWidth);
  DrawRect(_worldToScreen * rect->localToWorld(), {x, topLeft.y - height, field.caretWidth, lineHeight},
           field.caretColor);
}

// The zero byte keeps digits ending the text apart from the numbers: "A" with 30 and 0, not bold,
// at spacing 1 gives "A", the zero byte, then "30,0,n100". Both caches share _cutKey, so it holds
// only until the next call.
void SceneWalk::KeyOf(const Text& label, std::initializer_list<int> numbers) {
  _cutKey.assign(label.text);
  _cutKey += '\0';
  for (const int number : numbers) {
    _cutKey += std::to_string(number);
    _cutKey += ',';
  }
  _cutKey += label.fontStyle == FontStyle::Bold ? 'b' : 'n';
  _cutKey += std::to_string(std::lround(label.lineSpacing * 100));
}

Vector2Int SceneWalk::MeasureText(const Text& label, int pixelSize, int wrapWidth) {
  return MeasureString(label.text, label, pixelSize, wrapWidth);
}

// The result refers to the label's text or to a cache entry, so use it before a later call can
// empty the cache.
const std::string& SceneWalk::ShownText(const Text& label, int pixelSize, int wrapWidth, int maxWidth, int maxHeight) {
  if (label.overflow != TextOverflow::Ellipsis) return label.text;
  const auto fits = [&](std::string_view text) {
    const Vector2Int block = MeasureString(text, label, pixelSize, wrapWidth);
    // Nothing measured is a text of spaces, or one too large for a renderer to lay out at all.
    if (block.x <= 0 || block.y <= 0) return text.find_first_not_of(" \n") == std::string_view::npos;
    // With wrapping, the height alone decides.
    return block.y <= maxHeight && (wrapWidth > 0 || block.x <= maxWidth);
  };
  KeyOf(label, {pixelSize, wrapWidth, maxWidth, maxHeight, 0});
  if (const auto found = _cutTexts.find(_cutKey); found != _cutTexts.end()) return found->second;
  // Kept small: the texts cut are a screen's few, and a screen of new ones starts it again.
  if (_cutTexts.size() >= 512) _cutTexts.clear();
  std::string& shown = _cutTexts[_cutKey];
  if (fits(label.text)) {
    shown = label.text;
    return shown;
  }
  // Where each character starts, so that a cut never splits one.
  std::vector<std::size_t> starts;
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are passed over: "né!" starts
  // characters at 0, 1 and 3.
  for (std::size_t at = 0; at < label.text.size(); ++at)
    if ((static_cast<unsigned char>(label.text[at]) & 0xC0) != 0x80) starts.push_back(at);
  const auto cut = [&](std::size_t characters) {
    std::string text = label.text.substr(0, characters < starts.size() ? starts[characters] : label.text.size());
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
    return text + "…";
  };
  // A longer start never takes less room: the longest that fits is searched by halves.
  std::size_t low = 0, high = starts.size();
  // The middle is rounded up, since with low 3 and high 4 rounding down would try 3 forever. Zero
  // characters are never tested, so the ellipsis alone is shown when nothing longer fits.
  while (low < high) {
    const std::size_t middle = (low + high + 1) / 2;
    if (fits(cut(middle)))
      low = middle;
    else
      high = middle - 1;
  }
  // A word cut short is left out whole where the line keeps most of its width without it.
  std::size_t end = low;
  // True when the cut falls inside a word. With 13 characters kept of "Hello wide world", the
  // steps back over "wo" reach the space and end becomes 10, giving "Hello wide…". A word with
  // more than 8 characters before the cut stays cut, as does the text's first word.
  if (end < starts.size() && label.text[starts[end]] != ' ' && end > 0 && label.text[starts[end - 1]] != ' ') {
    std::size_t space = end;
    while (space > 0 && end - space < 8 && label.text[starts[space - 1]] != ' ') --space;
    if (space > 1 && label.text[starts[space - 1]] == ' ') end = space - 1;
  }
  shown = cut(end);
  return shown;
}

int SceneWalk::FitPixelSize(const Text& label, int pixelSize, int wrapWidth, int maxWidth, int maxHeight) {
  if (!label.resizeTextForBestFit) return pixelSize;
  // The minimum is scaled like the font itself: a smallest size of 10 for font size 20 drawn at 40
  // pixels gives 20.
  const int smallest = std::max(1, static_cast<int>(std::lround(label.minFontSize * static_cast<float>(pixelSize) /
                                                                std::max(label.fontSize, 1e-3f))));
  const auto fits = [&](int size) {
    const Vector2Int block = MeasureString(label.text, label, size, wrapWidth);
    if (block.x <= 0 || block.y <= 0) return label.text.find_first_not_of(" \n") == std::string::npos;
    return block.x <= maxWidth && block.y <= maxHeight;
  };
  // Tried before the cache, so only texts that must shrink take an entry.
  if (fits(pixelSize)) return pixelSize;
  KeyOf(label, {pixelSize, wrapWidth, maxWidth, maxHeight, smallest});
  if (const auto found = _fitSizes.find(_cutKey); found != _fitSizes.end()) return found->second;
  if (_fitSizes.size() >= 512) _fitSizes.clear();
  // The sizes tried shrink by a sixteenth each, as the desktop's text cache tries them.
  int size = pixelSize;
  while (size > smallest && !fits(size)) size = std::max(smallest, size * 15 / 16);
  // From 40 the sizes go 37, 34, 31; the integer division drops at least one pixel each time, so
  // the loop ends. The smallest size is kept even when the text does not fit at it.
  _fitSizes[_cutKey] = size;
  return size;
}

}  // namespace Engine
