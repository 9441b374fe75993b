/*
 * Draws numbers as a row of upright images. SetValues cleans and stores the values, adds images
 * until there are enough and marks the layout stale; OnLayout then sizes and places them, and
 * returns early while the values and the rectangle's size are unchanged. Surplus images are
 * switched off and kept for a later, longer list.
 */
#include "engine/ui/BarChart.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/internal/SceneAccess.h"
#include "engine/ui/Image.h"

namespace Engine {

void BarChart::OnEnable() {
  internal::SceneAccess::RegisterLayout(scene(), this);
  OnLayout();
}
void BarChart::OnDisable() { internal::SceneAccess::UnregisterLayout(scene(), this); }

void BarChart::SetValues(std::span<const float> values) {
  _values.assign(values.begin(), values.end());
  for (float& value : _values)
    if (!std::isfinite(value) || value < 0) value = 0;
  while (_bars.size() < _values.size()) {
    GameObject* object = scene().CreateUIObject("Bar", transform());
    auto* image = object->AddComponent<Image>();
    image->raycastTarget = false;
    _bars.push_back(image);
  }
  for (std::size_t i = 0; i < _bars.size(); ++i) {
    _bars[i]->color = barColor;
    _bars[i]->gameObject()->SetActive(i < _values.size());
  }
  _dirty = true;
  // While disabled, the stale mark stays set, and OnEnable lays the bars out.
  if (enabled()) OnLayout();
}

void BarChart::OnLayout() {
  const RectTransform* self = rectTransform();
  if (!self || _values.empty()) return;
  const Rect area = self->rect();
  if (!_dirty && _laidOutFor == Vector2{area.width, area.height}) return;
  _dirty = false;
  _laidOutFor = {area.width, area.height};
  float top = maxValue;
  if (top <= 0)
    for (const float value : _values) top = std::max(top, value);
  // Values that are all 0 would otherwise divide 0 by 0 below.
  if (!std::isfinite(top) || top <= 0) top = 1;
  const float slot = area.width / static_cast<float>(_values.size());
  const float width = slot * (1 - std::clamp(gap, 0.0f, 0.9f));
  for (std::size_t i = 0; i < _values.size(); ++i) {
    float height = area.height * std::min(_values[i] / top, 1.0f);
    if (_values[i] > 0) height = std::max(height, std::min(minHeight, area.height));
    // Offsets count from the middle: 4 values over a width of 400 have slots of 100 and centres at
    // -150, -50, 50 and 150.
    const float x = area.width * -0.5f + slot * (static_cast<float>(i) + 0.5f);
    // Anchored at the bottom centre of the rectangle, growing upwards.
    _bars[i]->rectTransform()->Place({0.5f, 0}, {width, height}, {x, 0}, {0.5f, 0});
  }
}

}  // namespace Engine
