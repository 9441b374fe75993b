/*
 * Draws values as dots joined by thin rotated images. SetValues cleans the values, creates the two
 * layers on its first call, tops up the dots and segments, which are reused afterwards, and marks
 * the layout stale. OnLayout maps each value to a point inside the rectangle, then places a dot on
 * each point and stretches a segment between each neighbouring pair. It runs on enabling, on new
 * values and in the layout phase, where an unchanged size ends it early.
 */
#include "engine/ui/LineChart.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/internal/SceneAccess.h"
#include "engine/ui/Image.h"

namespace Engine {

namespace {

Image* Piece(Scene& scene, const char* name, Transform* parent) {
  GameObject* object = scene.CreateUIObject(name, parent);
  auto* image = object->AddComponent<Image>();
  // The pieces take no touches, so they don't hide what lies under the chart from the pointer.
  image->raycastTarget = false;
  return image;
}

// Above zero and finite, or 1: a chart of nothing but zeros lies along its bottom.
float Scale(float maxValue, std::span<const float> values) {
  // A positive maxValue is used as it is; values above it are held at the top edge by OnLayout.
  float top = maxValue;
  if (top <= 0)
    for (const float value : values) top = std::max(top, value);
  return std::isfinite(top) && top > 0 ? top : 1;
}

}  // namespace

void LineChart::OnEnable() {
  internal::SceneAccess::RegisterLayout(scene(), this);
  OnLayout();
}
void LineChart::OnDisable() { internal::SceneAccess::UnregisterLayout(scene(), this); }

void LineChart::SetValues(std::span<const float> values) {
  _values.assign(values.begin(), values.end());
  for (float& value : _values)
    if (!std::isfinite(value) || value < 0) value = 0;
  if (!_segmentLayer) {
    // The dots are drawn over the line: their layer comes after the segments'.
    _segmentLayer = scene().CreateUIObject("Segments", transform())->rectTransform();
    _segmentLayer->Stretch();
    _pointLayer = scene().CreateUIObject("Points", transform())->rectTransform();
    _pointLayer->Stretch();
  }
  while (_points.size() < _values.size()) _points.push_back(Piece(scene(), "Point", _pointLayer));
  while (_segments.size() + 1 < _values.size()) _segments.push_back(Piece(scene(), "Segment", _segmentLayer));
  for (std::size_t i = 0; i < _points.size(); ++i) _points[i]->gameObject()->SetActive(i < _values.size());
  // There is one segment fewer than there are values. Writing i + 1 on the left avoids size() - 1,
  // which would wrap round for an empty list.
  for (std::size_t i = 0; i < _segments.size(); ++i) _segments[i]->gameObject()->SetActive(i + 1 < _values.size());
  _dirty = true;
  if (enabled()) OnLayout();
}

void LineChart::OnLayout() {
  const RectTransform* self = rectTransform();
  if (!self) return;
  const Rect area = self->rect();
  // Colours, pointSize, lineWidth and maxValue are not compared here, so a change to them shows
  // after the next SetValues or resize.
  if (!_dirty && _laidOutFor == Vector2{area.width, area.height}) return;
  _dirty = false;
  _laidOutFor = {area.width, area.height};
  // The dots keep inside the rectangle: the line runs between their centres.
  const float inset = pointSize / 2;
  // With a width of 220 and a pointSize of 20, the centres run over the 200 units in between, and
  // 5 values stand 50 apart.
  const float left = area.x + inset, width = std::max(0.0f, area.width - 2 * inset);
  const float bottom = area.y + inset, height = std::max(0.0f, area.height - 2 * inset);
  const float top = Scale(maxValue, _values);
  const std::size_t count = _values.size();
  // Positions relative to the rectangle's centre, where each piece is anchored.
  const Vector2 centre{area.x + area.width / 2, area.y + area.height / 2};
  auto at = [&](std::size_t i) {
    // A single value stands in the middle; the general formula would divide by 0.
    const float x =
        count == 1 ? left + width / 2 : left + width * static_cast<float>(i) / static_cast<float>(count - 1);
    const float y = bottom + height * std::min(_values[i] / top, 1.0f);
    return Vector2{x - centre.x, y - centre.y};
  };
  for (std::size_t i = 0; i < count; ++i) {
    Image* point = _points[i];
    point->color = pointColor;
    point->rectTransform()->Place({0.5f, 0.5f}, {pointSize, pointSize}, at(i));
  }
  for (std::size_t i = 0; i + 1 < count; ++i) {
    const Vector2 from = at(i), to = at(i + 1);
    const float dx = to.x - from.x, dy = to.y - from.y;
    Image* segment = _segments[i];
    segment->color = lineColor;
    RectTransform* rect = segment->rectTransform();
    // A segment is a flat strip as long as the distance between its dots, placed at their midpoint
    // and then turned: from (0, 0) to (30, 40) it is 50 long, at (15, 20), turned by about 53
    // degrees.
    rect->Place({0.5f, 0.5f}, {std::sqrt(dx * dx + dy * dy), lineWidth}, {(from.x + to.x) / 2, (from.y + to.y) / 2});
    // atan2 gives radians, while the rotation is set in degrees.
    rect->localRotationZ(std::atan2(dy, dx) * 180 / std::numbers::pi_v<float>);
  }
}

}  // namespace Engine
