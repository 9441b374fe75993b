#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

// Position, rotation about the view axis and scale of an object relative to its parent.
class Transform : public Component {
 public:
  Transform* parent() const { return _parent; }
  // Keeps the local values, as a newly parented template does.
  void SetParent(Transform* parent);
  const std::vector<Transform*>& children() const { return _children; }
  int childCount() const { return static_cast<int>(_children.size()); }
  Transform* GetChild(int index) const { return _children.at(static_cast<std::size_t>(index)); }
  int GetSiblingIndex() const;
  // Moves the object to this place among its siblings (clamped to their number), which decides its
  // place in a layout group and in drawing order.
  void SetSiblingIndex(int index);

  virtual Vector3 localPosition() const { return _localPosition; }
  virtual void localPosition(Vector3 value) { _localPosition = value; }
  Vector3 localScale() const { return _localScale; }
  void localScale(Vector3 value) { _localScale = value; }
  // Rotation about z in degrees; the value is kept as set, so whole turns count.
  float localRotationZ() const { return _localRotationZ; }
  void localRotationZ(float degrees) { _localRotationZ = degrees; }

  Vector3 position() const { return localToWorld().Map({0, 0, 0}); }
  void position(Vector3 world);
  Vector3 lossyScale() const;

  Affine localMatrix() const { return Affine::TRS(localPosition(), _localRotationZ, _localScale); }
  Affine localToWorld() const;
  Vector3 TransformPoint(Vector3 local) const { return localToWorld().Map(local); }
  Vector3 InverseTransformPoint(Vector3 world) const { return localToWorld().Inverse().Map(world); }

 protected:
  bool hasFrameSteps() const override { return false; }

 private:
  friend class GameObject;
  friend class Scene;
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
  Vector3 _localPosition;
  Vector3 _localScale{1, 1, 1};
  float _localRotationZ = 0;
};

}  // namespace Engine
