/*
 * Keeps enabled boxes registered with their scene and answers point and ray queries against them.
 * Both queries move the world input into the box's local space, where the box is axis-aligned
 * whatever its transform. Raycast then asks EnterDistance about each registered box and keeps the
 * nearest entry.
 */
#include "engine/BoxCollider2D.h"

#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/internal/SceneAccess.h"

namespace Engine {

void BoxCollider2D::OnEnable() { internal::SceneAccess::RegisterCollider(scene(), this); }
void BoxCollider2D::OnDisable() { internal::SceneAccess::UnregisterCollider(scene(), this); }

bool BoxCollider2D::OverlapPoint(Vector2 worldPoint) const {
  const Vector3 local = transform()->InverseTransformPoint(worldPoint);
  return std::fabs(local.x - offset.x) <= size.x / 2 && std::fabs(local.y - offset.y) <= size.y / 2;
}

namespace {

// Entry distance of a local-space ray into the box (slab test), or a negative value for a miss.
float EnterDistance(Vector2 origin, Vector2 direction, Vector2 min, Vector2 max) {
  // Starting at 0 makes an origin inside the box enter at 0, and a box wholly behind the origin
  // ends with leave below enter, a miss. From x = -3 towards +x, a box spanning -1 to 1 gives
  // enter 2, leave 4.
  float enter = 0, leave = std::numeric_limits<float>::infinity();
  const float o[2] = {origin.x, origin.y}, d[2] = {direction.x, direction.y};
  const float lo[2] = {min.x, min.y}, hi[2] = {max.x, max.y};
  for (int axis = 0; axis < 2; ++axis) {
    // A ray parallel to this axis never crosses its sides, so it misses unless it already lies
    // between them; this also avoids dividing by zero.
    if (d[axis] == 0) {
      if (o[axis] < lo[axis] || o[axis] > hi[axis]) return -1;
      continue;
    }
    float t0 = (lo[axis] - o[axis]) / d[axis], t1 = (hi[axis] - o[axis]) / d[axis];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return -1;
  }
  return enter;
}

}  // namespace

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance) {
  RaycastHit2D best;
  best.distance = std::numeric_limits<float>::infinity();
  Scene* scene = Scene::current();
  if (!scene) return {};
  const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  const Vector2 unit = length > 0 ? direction / length : Vector2{};
  for (BoxCollider2D* collider : scene->colliders()) {
    // An object destroyed earlier in the frame may still be registered, so it is passed over here.
    if (!collider->isActiveAndEnabled() || collider->gameObject()->pendingDestroy()) continue;
    const Affine toLocal = collider->transform()->localToWorld().Inverse();
    const Vector3 localOrigin = toLocal.Map(origin);
    const Vector2 localDirection = toLocal.MapVector(unit);
    const Vector2 half = collider->size / 2;
    const float enterLocal =
        EnterDistance(localOrigin.xy(), localDirection, collider->offset - half, collider->offset + half);
    if (enterLocal < 0) continue;
    // The local parameter equals the world distance because the direction was mapped, not normalised.
    if (enterLocal > distance || enterLocal >= best.distance) continue;
    // Reached only by a strictly nearer hit, so on equal distances the collider listed first wins.
    best.collider = collider;
    best.distance = enterLocal;
    best.point = origin + unit * enterLocal;
  }
  if (!best.collider) return {};
  return best;
}

}  // namespace Engine
