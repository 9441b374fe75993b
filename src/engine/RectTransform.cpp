/*
 * Derives a UI rectangle and its position from anchors, pivot and offsets at each read instead of
 * storing them. A size request climbs through ParentRect for as long as the parents are
 * RectTransforms, so a change higher up shows at the next read. The position getter and setter
 * share AnchorReference, which makes them inverses of each other.
 */
#include "engine/RectTransform.h"

namespace Engine {

Rect RectTransform::ParentRect() const {
  // The cast gives null both for a missing parent and for a plain Transform; either ends the climb
  // with a default Rect.
  const auto* parentRect = dynamic_cast<const RectTransform*>(parent());
  return parentRect ? parentRect->rect() : Rect{};
}

Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
  // The pivot picks the point between the two anchors; when they coincide, the pivot has no effect
  // here.
  const Vector2 anchor{Mathf::LerpUnclamped(anchorMin.x, anchorMax.x, pivot.x),
                       Mathf::LerpUnclamped(anchorMin.y, anchorMax.y, pivot.y)};
  return {parentRect.x + anchor.x * parentRect.width, parentRect.y + anchor.y * parentRect.height};
}

Rect RectTransform::rect() const {
  const Rect parentRect = ParentRect();
  // Anchors 0 and 1 in a parent 200 wide with sizeDelta -20 give 180. Equal anchors cancel the
  // parent term, leaving sizeDelta as the size.
  const float width = (anchorMax.x - anchorMin.x) * parentRect.width + sizeDelta.x;
  const float height = (anchorMax.y - anchorMin.y) * parentRect.height + sizeDelta.y;
  return {-pivot.x * width, -pivot.y * height, width, height};
}

Vector3 RectTransform::localPosition() const {
  const Vector2 reference = AnchorReference(ParentRect());
  return {reference.x + anchoredPosition.x, reference.y + anchoredPosition.y, _z};
}

// Solves for anchoredPosition only, so anchors, pivot and size stay as they are.
void RectTransform::localPosition(Vector3 value) {
  const Vector2 reference = AnchorReference(ParentRect());
  anchoredPosition = {value.x - reference.x, value.y - reference.y};
  _z = value.z;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  // With the pivot at the centre, the offsets move the centre by half their difference.
  pivot = {0.5f, 0.5f};
  // Insets of 10 left and 30 right shrink the width by 40 and move the centre by -10.
  sizeDelta = {-(left + right), -(bottom + top)};
  anchoredPosition = {(left - right) / 2, (bottom - top) / 2};
}

void RectTransform::Place(Vector2 anchor, Vector2 size, Vector2 position, Vector2 pivotPoint) {
  anchorMin = anchor;
  anchorMax = anchor;
  pivot = pivotPoint;
  sizeDelta = size;
  anchoredPosition = position;
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  const Rect r = rect();
  const Affine toWorld = localToWorld();
  return {toWorld.Map({r.xMin(), r.yMin(), 0}), toWorld.Map({r.xMin(), r.yMax(), 0}),
          toWorld.Map({r.xMax(), r.yMax(), 0}), toWorld.Map({r.xMax(), r.yMin(), 0})};
}

}  // namespace Engine
