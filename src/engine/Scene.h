#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace Engine {

class BoxCollider2D;

namespace detail {
struct TweenCore;
}
namespace internal {
struct SceneAccess;
}

// A function that builds an object tree under a parent and returns its root: the engine's
// object template.
struct Prefab {
  std::function<GameObject*(Transform* parent)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

// Owns every object of the running game and runs their lifecycle, routines and the frame phases.
class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The running Application's scene, which lookups by type, name and tag search.
  static Scene* current();

  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  GameObject* CreateUIObject(std::string name, Transform* parent = nullptr);
  GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);

  // Destruction waits for the end of the frame, so an object may destroy itself from its own code.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Destroys every object not kept across loads, at once, as loading another scene would.
  void Unload();

  // While a scene is being built, Awake and OnEnable wait until EndBuild, so that every object
  // exists before any of them looks for another. Builds nest: the outermost EndBuild ends it.
  void BeginBuild();
  void EndBuild();
  // Ends the outermost build a part at a time: wakes the objects it made, in their order, until
  // `due` says the time is up (at least one each call), then lays the scene out; true once done.
  // No frame may run until it is. The browser's page yields to the browser between the parts.
  bool EndBuildPart(const std::function<bool()>& due);
  bool building() const { return _building > 0; }

  // Active objects only, in creation order.
  template <class T>
  T* FindObjectOfType() const {
    for (Component* component : _components)
      if (component && !component->_pendingDestroy && component->gameObject()->activeInHierarchy())
        if (auto* match = dynamic_cast<T*>(component)) return match;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> found;
    for (Component* component : _components)
      if (component && !component->_pendingDestroy && component->gameObject()->activeInHierarchy())
        if (auto* match = dynamic_cast<T*>(component)) found.push_back(match);
    return found;
  }
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  const std::vector<GameObject*>& roots() const { return _roots; }

  long frame() const { return _frame; }
  const std::vector<BoxCollider2D*>& colliders() const { return _colliders; }
  int routineCount() const;
  // Tweens and sequences still running, sequences counted once.
  int tweenCount() const;
  // Seconds of game time from now until anything in the scene is due without input: the earliest
  // wake time of a routine waiting for seconds, or a component's IdleFor; 0 while a tween runs, a
  // component waits to start, or a routine waits for a frame or a condition.
  double IdleFor() const;

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  friend struct internal::SceneAccess;

  struct RoutineEntry {
    Routine::Handle handle;
    Ref<Component> owner;
    long id = 0;
    bool running = false;
    bool stopRequested = false;
  };

  void Register(Component* component);
  void Activate(Component* component);
  void Deactivate(Component* component, bool objectDeactivated);
  void Teardown(Component* component);
  void Teardown(GameObject* object);
  void RemoveDestroyed();
  void RunStep(void (Component::*step)());
  void ResumeRoutines(bool endOfFrame);
  void Resume(std::size_t index);
  static int Depth(const Component* component);
  void StopRoutines(const Component* owner);
  Coroutine StartRoutine(Component* owner, Routine routine);
  void StopRoutine(const Component* owner, Coroutine coroutine);
  void KillRoutine(RoutineEntry& entry);
  void CompactRoutines();

  // Frame phases, in the order the frame loop calls them.
  void RunFixedUpdates();
  void RunStarts();
  void RunUpdates();
  void RunRoutines();
  void RunTweens();
  void RunLateUpdates();
  void RunLayout();
  void RunEndOfFrameRoutines();
  void FlushDestroyed();
  // Tells every component that the application ends; the application calls it once, last.
  void RunApplicationQuit();
  void BeginFrame() { ++_frame; }
  void RegisterCollider(BoxCollider2D* collider);
  void UnregisterCollider(BoxCollider2D* collider);
  // Components whose OnLayout runs in the layout phase, parents before children.
  void RegisterLayout(Component* component);
  void UnregisterLayout(Component* component);
  void RegisterTween(std::shared_ptr<detail::TweenCore> core);

  std::vector<std::unique_ptr<GameObject>> _objects;
  std::vector<GameObject*> _roots;
  std::vector<Component*> _components;
  std::vector<Component*> _stepping;  // the components the frame steps visit
  std::vector<Component*> _pendingAwake;
  std::vector<Component*> _waking;  // of a build ended part by part, those not woken yet, last first
  std::vector<Component*> _pendingStart;
  std::vector<Ref<GameObject>> _destroyQueue;
  std::vector<Ref<Component>> _componentDestroyQueue;
  std::vector<BoxCollider2D*> _colliders;
  std::vector<Component*> _layoutComponents;
  std::vector<RoutineEntry> _routines;
  std::vector<std::shared_ptr<detail::TweenCore>> _tweens;
  long _nextRoutineId = 1;
  int _building = 0;  // builds begun and not ended
  long _frame = 0;
};

}  // namespace Engine
