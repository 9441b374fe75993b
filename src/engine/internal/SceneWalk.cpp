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
  for (const auto& component : object.components())
    if (component->role() == T::ROLE && !component->destroying()) return static_cast<const T*>(component.get());
  return nullptr;
}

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

bool IsAxisAligned(const Affine& map, float scale) {
  return std::fabs(map.b) <= 1e-4f * scale && std::fabs(map.c) <= 1e-4f * scale;
}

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

Vector2 PlaceBlock(TextAnchor anchor, Rect area, float width, float height) {
  const int horizontal = HorizontalPlace(anchor), vertical = VerticalPlace(anchor);
  const float left = horizontal == 0   ? area.xMin()
                     : horizontal == 1 ? area.center().x - width / 2
                                       : area.xMax() - width;
  const float top = vertical == 0 ? area.yMax() : vertical == 1 ? area.center().y + height / 2 : area.yMin() + height;
  return {left, top};
}

Rect FitAspect(Rect area, float aspect) {
  if (aspect <= 0 || area.width <= 0 || area.height <= 0) return area;
  if (area.width / area.height > aspect) {
    const float width = area.height * aspect;
    return {area.x + (area.width - width) / 2, area.y, width, area.height};
  }
  const float height = area.width / aspect;
  return {area.x, area.y + (area.height - height) / 2, area.width, height};
}

bool CutToFill(float fillAmount, Rect& area, Rect& uv) {
  const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
  area.width *= fill;
  uv.width *= fill;
  return fill > 0;
}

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
  const float us[4] = {0, sprite.border[0] / textureWidth, 1 - sprite.border[2] / textureWidth, 1};
  const float vs[4] = {1, 1 - sprite.border[1] / textureHeight, sprite.border[3] / textureHeight, 0};
  int count = 0;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const Rect piece{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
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

bool SceneWalk::PushClip(const RectTransform&) { return true; }

SceneWalk::ScreenBounds SceneWalk::MaskBounds(const RectTransform& mask) const {
  const Affine toScreen = _worldToScreen * mask.localToWorld();
  const Rect area = mask.rect();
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
  _pixelsPerWorldUnit = static_cast<float>(_height) / viewHeight;
  _worldToScreen = Affine{};
  _worldToScreen.a = _pixelsPerWorldUnit;
  _worldToScreen.d = -_pixelsPerWorldUnit;
  _worldToScreen.tx = static_cast<float>(_width) / 2 - eye.x * _pixelsPerWorldUnit;
  _worldToScreen.ty = static_cast<float>(_height) / 2 + eye.y * _pixelsPerWorldUnit;

  _world.clear();
  for (const GameObject* root : scene.roots()) CollectWorld(*root->transform());
  std::sort(_world.begin(), _world.end(), [](const WorldItem& a, const WorldItem& b) {
    return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.sequence < b.sequence;
  });
  for (const WorldItem& item : _world) {
    _drawing = item.sprite ? item.sprite->gameObject() : item.text->gameObject();
    if (item.sprite) DrawSprite(*item.sprite);
    if (item.text) DrawWorldText(*item.text);
  }
  for (const GameObject* root : scene.roots()) WalkCanvases(*root->transform());
}

void SceneWalk::CollectWorld(const Transform& node) {
  const GameObject* object = node.gameObject();
  if (!object->activeInHierarchy()) return;
  const auto sequence = static_cast<int>(_world.size());
  const auto* sprite = Part<SpriteRenderer>(*object);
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
    WalkCanvasTree(node, Scale(_worldToScreen * rect->localToWorld()), 1);
    return;
  }
  for (const Transform* child : node.children()) WalkCanvases(*child);
}

void SceneWalk::WalkCanvasTree(const Transform& node, float pixelsPerUnit, float alpha) {
  const GameObject* object = node.gameObject();
  if (!object->activeInHierarchy()) return;
  if (const auto* group = Part<CanvasGroup>(*object); group && group->enabled()) alpha *= group->alpha;
  if (alpha <= 0) return;
  _drawing = object;
  if (const RectTransform* rect = object->rectTransform()) {
    const auto* image = Part<Image>(*object);
    if (image && image->enabled() && image->color.a > 0) {
      Color color = image->color;
      color.a *= alpha;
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
  if (clipped && !PushClip(*object->rectTransform())) return;
  for (const Transform* child : node.children()) WalkCanvasTree(*child, pixelsPerUnit, alpha);
  if (clipped) PopClip();
  // The caret goes over the field's own texts.
  const auto* field = Part<InputField>(*object);
  if (field && field->caretVisible()) {
    _drawing = object;
    DrawCaret(*field, pixelsPerUnit);
  }
}

void SceneWalk::DrawCaret(const InputField& field, float pixelsPerUnit) {
  const Text* label = field.textComponent.get();
  const RectTransform* rect = label ? label->rectTransform() : nullptr;
  if (!rect || pixelsPerUnit <= 0) return;
  const Rect area = rect->rect();
  // The caret stands after the last character, one line high; in an empty field, where its text would start.
  float width = 0, height = label->drawnFontSize() * 1.2f * label->lineSpacing;
  const int pixelSize = static_cast<int>(std::lround(label->drawnFontSize() * pixelsPerUnit));
  if (!label->text.empty() && pixelSize >= 1) {
    const int wrapWidth = label->wrap ? std::max(1, static_cast<int>(std::floor(area.width * pixelsPerUnit))) : 0;
    if (const Vector2Int block = MeasureText(*label, pixelSize, wrapWidth); block.x > 0 && block.y > 0) {
      width = static_cast<float>(block.x) / pixelsPerUnit;
      height = static_cast<float>(block.y) / pixelsPerUnit;
    }
  }
  const Vector2 topLeft = PlaceBlock(label->alignment, area, width, height);
  DrawRect(_worldToScreen * rect->localToWorld(), {topLeft.x + width, topLeft.y - height, field.caretWidth, height},
           field.caretColor);
}

}  // namespace Engine
