#pragma once

#include "engine/Component.h"

namespace Engine {

struct RectOffset {
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// Places the active children of its rectangle in a row (horizontal) or a column (vertical), in
// sibling order. Children it controls get their size from the group; the others keep theirs.
class LayoutGroup : public Component {
 public:
  RectOffset padding;
  float spacing = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

 protected:
  explicit LayoutGroup(bool horizontal) : _horizontal(horizontal) {}
  void OnEnable() override;
  void OnDisable() override;
  void OnLayout() override;
  bool hasFrameSteps() const override { return false; }

 private:
  bool _horizontal;
};

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  HorizontalLayoutGroup() : LayoutGroup(true) {}
};

class VerticalLayoutGroup : public LayoutGroup {
 public:
  VerticalLayoutGroup() : LayoutGroup(false) {}
};

}  // namespace Engine
