/*
 * Answers whether something drawn later hides a point of an object, by replaying the renderers'
 * walk without drawing. Each draw call of the walk is reduced to a local rectangle with its
 * mapping to the screen and handed to Note, which first waits for the target to appear and then
 * tests the pieces that follow. Clips are kept as a stack of already intersected bounds, so the
 * top one alone decides what is visible. The walk's state serves one question, so each call builds
 * a new walker.
 */
#include "engine/DrawnOver.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/internal/SceneWalk.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {

// Walks the scene as a renderer does, but only notes whether the target has been drawn and whether
// a later piece lies over the point. Screen y grows downwards in the walk.
class CoverWalk final : public SceneWalk {
 public:
  CoverWalk(const GameObject& target, Vector2 point) : _target(target), _point(point) {
    _width = Screen::width();
    _height = Screen::height();
  }

  bool Run(const Scene& scene) {
    const Camera* camera = MainCamera(scene);
    // Without a camera nothing is drawn, which counts as covered.
    if (!camera) return true;
    Walk(scene, *camera);
    return !_drawn || _covered;
  }

 protected:
  void DrawSprite(const SpriteRenderer& renderer) override {
    const Vector2 size = renderer.sprite->worldSize();
    // The box is centred on the transform's origin: a sprite of world size 2 by 1 spans x -1 to 1
    // and y -0.5 to 0.5.
    Note(_worldToScreen * renderer.transform()->localToWorld(), {-size.x / 2, -size.y / 2, size.x, size.y});
  }
  // Anchored at a point and sized by its font only: taken as covering nothing.
  void DrawWorldText(const WorldText&) override { Note(Affine{}, {}); }
  void DrawImage(const Image&, const Affine& toScreen, Rect area, Color) override { Note(toScreen, area); }
  void DrawText(const Text&, const RectTransform& rect, float, Color) override {
    Note(_worldToScreen * rect.localToWorld(), rect.rect());
  }
  // Note works from a text's whole rectangle, so glyph measurements have no part in the answer.
  Vector2Int MeasureString(std::string_view, const Text&, int, int) override { return {}; }
  TextEnd MeasureTextEnd(const Text&, int, int) override { return {}; }
  void DrawRect(const Affine& toScreen, Rect local, Color) override { Note(toScreen, local); }
  bool PushClip(const RectTransform& mask) override {
    const ScreenBounds bounds = MaskBounds(mask);
    ScreenBounds clip = bounds;
    if (!_clips.empty()) {
      const ScreenBounds& outer = _clips.back();
      clip = {std::max(outer.left, bounds.left), std::max(outer.top, bounds.top), std::min(outer.right, bounds.right),
              std::min(outer.bottom, bounds.bottom)};
    }
    // Nothing is pushed for an empty intersection, so PopClip may only match a PushClip that
    // returned true.
    if (clip.right <= clip.left || clip.bottom <= clip.top) return false;
    _clips.push_back(clip);
    return true;
  }
  void PopClip() override { _clips.pop_back(); }

 private:
  bool IsTarget() const {
    // Climbing the parents makes a descendant's piece count as the target's own, so children never
    // cover it.
    for (const Transform* at = _drawing ? _drawing->transform() : nullptr; at; at = at->parent())
      if (at->gameObject() == &_target) return true;
    return false;
  }

  void Note(const Affine& toScreen, Rect local) {
    if (IsTarget()) {
      _drawn = true;
      return;
    }
    // Pieces met before the target's first one lie beneath it and are ignored.
    if (!_drawn || _covered || local.width <= 0 || local.height <= 0) return;
    // The bounds start inside out so that the corners can pull them apart. All four corners are
    // needed because a turned rectangle may have its extremes at any of them; it counts as the
    // upright box around it.
    float left = static_cast<float>(_width), right = 0, top = static_cast<float>(_height), bottom = 0;
    for (const Vector3 corner :
         {toScreen.Map({local.xMin(), local.yMin()}), toScreen.Map({local.xMax(), local.yMax()}),
          toScreen.Map({local.xMin(), local.yMax()}), toScreen.Map({local.xMax(), local.yMin()})}) {
      left = std::min(left, corner.x);
      right = std::max(right, corner.x);
      top = std::min(top, corner.y);
      bottom = std::max(bottom, corner.y);
    }
    if (!_clips.empty()) {
      const ScreenBounds& clip = _clips.back();
      left = std::max(left, clip.left);
      top = std::max(top, clip.top);
      right = std::min(right, clip.right);
      bottom = std::min(bottom, clip.bottom);
    }
    // The point counts y from the bottom, the bounds from the top: with a height of 600, y 100
    // becomes 500.
    const float x = _point.x, y = static_cast<float>(_height) - _point.y;
    if (x >= left && x < right && y >= top && y < bottom) _covered = true;
  }

  const GameObject& _target;
  Vector2 _point;
  std::vector<ScreenBounds> _clips;
  bool _drawn = false;
  bool _covered = false;
};

}  // namespace

bool IsDrawnOver(const Scene& scene, const GameObject& object, Vector2 point) {
  return CoverWalk(object, point).Run(scene);
}

}  // namespace Engine
