/*
 * Keeps the two-way links between parent and child transforms, and works out world values by
 * climbing them. An object is listed either in its parent's children or, without a parent, in the
 * scene's roots.
 */
#include "engine/Transform.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace Engine {

void Transform::SetParent(Transform* parent) {
  if (parent == _parent) return;
  Scene& scene = gameObject()->scene();
  if (_parent) {
    std::erase(_parent->_children, this);
  } else {
    std::erase(scene._roots, gameObject());
  }
  _parent = parent;
  if (_parent) {
    _parent->_children.push_back(this);
  } else {
    scene._roots.push_back(gameObject());
  }
  // Runs last, once the parent pointer and both lists already show the new place.
  gameObject()->RefreshActiveInHierarchy();
}

int Transform::GetSiblingIndex() const {
  const auto& siblings = _parent ? _parent->_children : std::vector<Transform*>{};
  const auto at = std::find(siblings.begin(), siblings.end(), this);
  return at == siblings.end() ? 0 : static_cast<int>(at - siblings.begin());
}

// The index counts places after removal: in A, B, C, moving A to 1 gives B, A, C, and 9 clamps to
// the end.
void Transform::SetSiblingIndex(int index) {
  if (!_parent) return;
  std::vector<Transform*>& siblings = _parent->_children;
  std::erase(siblings, this);
  const auto at = static_cast<std::ptrdiff_t>(std::clamp(index, 0, static_cast<int>(siblings.size())));
  siblings.insert(siblings.begin() + at, this);
}

Affine Transform::localToWorld() const {
  const Affine local = localMatrix();
  return _parent ? _parent->localToWorld() * local : local;
}

void Transform::position(Vector3 world) { localPosition(_parent ? _parent->InverseTransformPoint(world) : world); }

// Multiplies scales axis by axis up the chain, leaving rotation out.
Vector3 Transform::lossyScale() const {
  const Vector3 parentScale = _parent ? _parent->lossyScale() : Vector3{1, 1, 1};
  return {parentScale.x * _localScale.x, parentScale.y * _localScale.y, parentScale.z * _localScale.z};
}

}  // namespace Engine
