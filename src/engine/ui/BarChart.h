#pragma once

#include <span>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

class Image;

// Bars of the values side by side over its rectangle, each from the bottom up to its share of
// maxValue (or of the largest value), with `gap` of each bar's slot left empty between them. Made
// of plain images kept as its children, made as the values need them and reused.
class BarChart : public Component {
 public:
  Color barColor = Color::White();
  float gap = 0.25f;    // of a slot's width
  float minHeight = 0;  // a bar of a value above 0 is at least this tall, so that it shows
  float maxValue = 0;   // 0: the largest value

  void SetValues(std::span<const float> values);
  const std::vector<float>& values() const { return _values; }
  // The bar of the value at `index`, for a caller that colours one apart after SetValues; null
  // beyond the values.
  Image* bar(std::size_t index) const { return index < _values.size() ? _bars[index] : nullptr; }

 protected:
  bool hasFrameSteps() const override { return false; }
  void OnEnable() override;
  void OnDisable() override;
  void OnLayout() override;

 private:
  std::vector<float> _values;
  std::vector<Image*> _bars;
  Vector2 _laidOutFor{-1, -1};
  bool _dirty = true;
};

}  // namespace Engine
