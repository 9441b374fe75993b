/*
 * Gives code outside Scene one place to reach its frame phases and its registration of colliders,
 * layout components and tweens. Every function forwards to the Scene method of the same name on
 * the scene passed in, and the struct keeps no state. Nothing here checks or enforces an order, so
 * running the phases in sequence and pairing registrations with removals is up to the caller.
 */
#pragma once

#include <memory>

#include "engine/Scene.h"

namespace Engine::internal {

// The scene's frame phases and registrations, for the frame loop and the engine's own components.
struct SceneAccess {
  static void BeginFrame(Scene& scene) { scene.BeginFrame(); }
  static void RunFixedUpdates(Scene& scene) { scene.RunFixedUpdates(); }
  static void RunStarts(Scene& scene) { scene.RunStarts(); }
  static void RunUpdates(Scene& scene) { scene.RunUpdates(); }
  static void RunRoutines(Scene& scene) { scene.RunRoutines(); }
  static void RunTweens(Scene& scene) { scene.RunTweens(); }
  static void RunLateUpdates(Scene& scene) { scene.RunLateUpdates(); }
  static void RunLayout(Scene& scene) { scene.RunLayout(); }
  static void RunEndOfFrameRoutines(Scene& scene) { scene.RunEndOfFrameRoutines(); }
  static void FlushDestroyed(Scene& scene) { scene.FlushDestroyed(); }
  static void RunApplicationQuit(Scene& scene) { scene.RunApplicationQuit(); }

  static void RegisterCollider(Scene& scene, BoxCollider2D* collider) { scene.RegisterCollider(collider); }
  static void UnregisterCollider(Scene& scene, BoxCollider2D* collider) { scene.UnregisterCollider(collider); }
  static void RegisterLayout(Scene& scene, Component* component) { scene.RegisterLayout(component); }
  static void UnregisterLayout(Scene& scene, Component* component) { scene.UnregisterLayout(component); }
  // Taken by value and moved on, so a caller that keeps its own pointer shares the core with the
  // scene.
  static void RegisterTween(Scene& scene, std::shared_ptr<detail::TweenCore> core) {
    scene.RegisterTween(std::move(core));
  }
};

}  // namespace Engine::internal
