#pragma once

#include <span>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

class Image;
class RectTransform;

// A line through values drawn left to right over its rectangle, from 0 at the bottom to maxValue
// (or the largest value) at the top, with a dot on each value. It is made of plain images (thin
// rotated rectangles for the segments) kept as its children, so every renderer draws it as it draws
// any image; they are made as the values need them and reused.
class LineChart : public Component {
 public:
  Color lineColor = Color::White();
  Color pointColor = Color::White();
  float lineWidth = 6;
  float pointSize = 16;
  float maxValue = 0;  // 0: the largest value

  void SetValues(std::span<const float> values);
  const std::vector<float>& values() const { return _values; }

 protected:
  bool hasFrameSteps() const override { return false; }
  void OnEnable() override;
  void OnDisable() override;
  // Places the segments and dots for the rectangle's size of this frame.
  void OnLayout() override;

 private:
  std::vector<float> _values;
  RectTransform* _segmentLayer = nullptr;
  RectTransform* _pointLayer = nullptr;
  std::vector<Image*> _segments;
  std::vector<Image*> _points;
  Vector2 _laidOutFor{-1, -1};
  bool _dirty = true;
};

}  // namespace Engine
