/*
 * Owns the objects of a scene and takes their components through waking, starting, frame steps,
 * layout, routines and destruction. A registered component waits in _pendingAwake while a build is
 * open; otherwise Activate wakes it at once. RunStarts later calls Start, and the frame steps
 * reach only started components. Destroy just queues, and FlushDestroyed runs the callbacks before
 * it frees anything, so the raw pointers in the lists hold until then. Callbacks may add to these
 * lists while they are walked, hence the loops by index and the swapped or copied lists.
 */
#include "engine/Scene.h"

#include <algorithm>
#include <limits>

#include "engine/BoxCollider2D.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/internal/Runtime.h"
#include "engine/internal/TweenCore.h"

namespace Engine {

Scene* Scene::current() { return internal::Runtime::Get().scene; }

Scene::Scene() {
  // The first scene made under a Runtime becomes the current one; a later scene does not displace
  // it.
  if (internal::Runtime* runtime = internal::Runtime::TryGet(); runtime && !runtime->scene) runtime->scene = this;
}

Scene::~Scene() {
  // Nothing that calls back outlives the scene: tweens first, as their callbacks point into objects.
  for (const auto& core : _tweens) core->Release();
  _tweens.clear();
  // Routine frames go before the objects, as their locals may point into them.
  for (RoutineEntry& entry : _routines)
    if (entry.handle) entry.handle.destroy();
  _routines.clear();
  // A copy is walked because OnDestroy may change _roots.
  for (GameObject* root : std::vector<GameObject*>(_roots)) Teardown(root);
  _layoutComponents.clear();
  _colliders.clear();
  _components.clear();
  _stepping.clear();
  _roots.clear();
  // Freed after the lists above, which hold raw pointers to these objects and their components.
  _objects.clear();
  if (internal::Runtime* runtime = internal::Runtime::TryGet(); runtime && runtime->scene == this)
    runtime->scene = nullptr;
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
  _objects.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), false)));
  GameObject* object = _objects.back().get();
  _roots.push_back(object);
  if (parent) object->transform()->SetParent(parent);
  return object;
}

GameObject* Scene::CreateUIObject(std::string name, Transform* parent) {
  _objects.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), true)));
  GameObject* object = _objects.back().get();
  _roots.push_back(object);
  if (parent) object->transform()->SetParent(parent);
  return object;
}

GameObject* Scene::Instantiate(const Prefab& prefab, Transform* parent) {
  return prefab ? prefab.build(parent) : nullptr;
}

// Searches in creation order, so the oldest of several active objects with this name is returned.
// Inactive objects and those waiting for destruction count as absent.
GameObject* Scene::Find(std::string_view name) const {
  for (const auto& object : _objects)
    if (!object->_pendingDestroy && object->activeInHierarchy() && object->name() == name) return object.get();
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& object : _objects)
    if (!object->_pendingDestroy && object->activeInHierarchy() && object->CompareTag(tag)) return object.get();
  return nullptr;
}

// Builds nest: components registered meanwhile are held back until the outermost build ends, so
// their Awake runs when the building code is done.
void Scene::BeginBuild() { ++_building; }

void Scene::EndBuild() {
  if (_building > 0 && --_building > 0) return;
  std::vector<Component*> pending;
  // Swapped out first, because an Awake may open a build of its own and append to _pendingAwake.
  pending.swap(_pendingAwake);
  for (Component* component : pending) Activate(component);
  RunLayout();
}

// Ends a build in slices: call it again until it returns true. The first call closes the build,
// and later ones find _building at zero and go on with _waking. Layout runs only after the last
// component is awake.
bool Scene::EndBuildPart(const std::function<bool()>& due) {
  if (_building > 0) {
    if (--_building > 0) return false;
    // Stored in reverse so that pop_back wakes them in registration order: A, B, C is kept as C,
    // B, A.
    _waking.assign(_pendingAwake.rbegin(), _pendingAwake.rend());
    _pendingAwake.clear();
  }
  while (!_waking.empty()) {
    Component* component = _waking.back();
    _waking.pop_back();
    Activate(component);
    // The deadline is asked after a component has woken, so each slice makes progress even when it
    // is already due.
    if (!_waking.empty() && due()) return false;
  }
  RunLayout();
  return true;
}

void Scene::Register(Component* component) {
  _components.push_back(component);
  if (component->hasFrameSteps()) _stepping.push_back(component);
  if (_building) {
    _pendingAwake.push_back(component);
  } else {
    Activate(component);
  }
}

// Can be called repeatedly: the flags let Awake run once and OnEnable once per enabling. A
// component skipped here because its object is inactive needs another call later.
void Scene::Activate(Component* component) {
  if (_building || component->_pendingDestroy || !component->gameObject()->activeInHierarchy()) return;
  if (!component->_awoken) {
    // Set before the call, so that an Activate reached from inside Awake does not run it twice.
    component->_awoken = true;
    if (component->hasFrameSteps()) _pendingStart.push_back(component);
    component->Awake();
  }
  // Read after Awake, which may have disabled the component; OnEnable is then left out.
  if (component->_enabled && !component->_enabledCalled && !component->_pendingDestroy) {
    component->_enabledCalled = true;
    component->OnEnable();
  }
}

void Scene::Deactivate(Component* component, bool objectDeactivated) {
  if (component->_enabledCalled) {
    component->_enabledCalled = false;
    component->OnDisable();
  }
  // Disabling a component alone leaves its routines running; they stop only when its object goes
  // inactive.
  if (objectDeactivated) StopRoutines(component);
}

void Scene::Destroy(GameObject* object) {
  if (!object || object->_pendingDestroy) return;
  // The whole subtree disappears from lookups at once; it is torn down at the end of the frame.
  struct Mark {
    static void Subtree(GameObject* target) {
      target->_pendingDestroy = true;
      for (Transform* child : target->transform()->children()) Subtree(child->gameObject());
    }
  };
  Mark::Subtree(object);
  // Only the top of the subtree is queued, since Teardown descends into the children itself.
  _destroyQueue.emplace_back(object);
}

void Scene::Destroy(Component* component) {
  if (!component || component->_pendingDestroy) return;
  if (component == component->gameObject()->transform()) {
    Log::Error("A Transform cannot be destroyed on its own; destroy its object instead");
    return;
  }
  // Queued without being marked, because Teardown takes a set _pendingDestroy to mean that it has
  // already run. The component keeps working until the flush, and a second Destroy merely queues
  // it again, which has no further effect.
  _componentDestroyQueue.emplace_back(component);
}

void Scene::Teardown(Component* component) {
  // A component destroyed alone may destroy its own object, whose teardown comes back here.
  if (component->_pendingDestroy) return;
  component->_pendingDestroy = true;
  if (component->_enabledCalled) {
    component->_enabledCalled = false;
    component->OnDisable();
  }
  StopRoutines(component);
  // A component that never woke gets no OnDestroy, just as one that was never enabled gets no
  // OnDisable.
  if (component->_awoken) component->OnDestroy();
}

// Runs the callbacks of the object's components, then those of its children, and frees nothing.
// _pendingDestroy says that destruction was asked for, _tornDown that this walk has reached the
// object.
void Scene::Teardown(GameObject* object) {
  if (object->_tornDown) return;
  object->_pendingDestroy = true;
  object->_tornDown = true;
  for (std::size_t i = 0; i < object->_components.size(); ++i) Teardown(object->_components[i].get());
  for (std::size_t i = 0; i < object->transform()->children().size(); ++i)
    Teardown(object->transform()->children()[i]->gameObject());
}

void Scene::FlushDestroyed() {
  if (_destroyQueue.empty() && _componentDestroyQueue.empty()) return;
  // OnDestroy may destroy more; keep going until nothing is left.
  while (!_destroyQueue.empty() || !_componentDestroyQueue.empty()) {
    // The queues are swapped out so that whatever the callbacks destroy lands in the emptied
    // members and is handled in the next round.
    std::vector<Ref<Component>> components;
    components.swap(_componentDestroyQueue);
    for (const Ref<Component>& component : components)
      if (component) Teardown(component.get());
    std::vector<Ref<GameObject>> objects;
    objects.swap(_destroyQueue);
    for (const Ref<GameObject>& object : objects) {
      if (!object || object->_tornDown) continue;
      Teardown(object.get());
      Transform* transform = object->transform();
      if (transform->parent()) {
        // Only the top of the subtree is unlinked: its parent survives and would keep a dangling
        // child pointer, while the descendants are freed along with it.
        std::erase(transform->parent()->_children, transform);
        transform->_parent = nullptr;
      } else {
        std::erase(_roots, object.get());
      }
    }
    RemoveDestroyed();
  }
}

void Scene::RemoveDestroyed() {
  // The lists are filtered before the objects are touched, since this test reads components that
  // are freed further down.
  const auto gone = [](const Component* component) { return component->_pendingDestroy; };
  std::erase_if(_components, gone);
  std::erase_if(_stepping, gone);
  std::erase_if(_pendingStart, gone);
  std::erase_if(_pendingAwake, gone);
  std::erase_if(_waking, gone);
  std::erase_if(_layoutComponents, gone);
  std::erase_if(_colliders, [&](const BoxCollider2D* c) { return gone(c); });
  // Only what has been torn down goes: an object that an OnDestroy destroyed in this round is marked
  // already but waits for its own OnDisable and OnDestroy in the next one.
  for (auto& object : _objects) {
    if (object->_tornDown) continue;
    std::erase_if(object->_components, [](const std::unique_ptr<Component>& c) { return c->_pendingDestroy; });
  }
  std::erase_if(_objects, [](const std::unique_ptr<GameObject>& object) { return object->_tornDown; });
}

void Scene::Unload() {
  // Only a root's keepAcrossLoads is read, so a kept root keeps its whole subtree whatever its
  // children say.
  for (GameObject* root : std::vector<GameObject*>(_roots))
    if (!root->keepAcrossLoads) Destroy(root);
  FlushDestroyed();
}

void Scene::RegisterCollider(BoxCollider2D* collider) { _colliders.push_back(collider); }
void Scene::UnregisterCollider(BoxCollider2D* collider) { std::erase(_colliders, collider); }
void Scene::RegisterLayout(Component* component) { _layoutComponents.push_back(component); }
void Scene::UnregisterLayout(Component* component) { std::erase(_layoutComponents, component); }

int Scene::Depth(const Component* component) {
  int depth = 0;
  for (const Transform* at = component->transform()->parent(); at; at = at->parent()) ++depth;
  return depth;
}

// Components added during the walk are appended and wait for their Start, so indexes stay valid.
void Scene::RunStep(void (Component::*step)()) {
  for (std::size_t i = 0; i < _stepping.size(); ++i) {
    Component* component = _stepping[i];
    // The flags are read at each component's turn, as an earlier one in the same step may have
    // disabled it.
    if (component->_started && !component->_pendingDestroy && component->isActiveAndEnabled()) (component->*step)();
  }
}

// Walks _components rather than _stepping, so components without frame steps are told too, and so
// are disabled ones on active objects.
void Scene::RunApplicationQuit() {
  for (std::size_t i = 0; i < _components.size(); ++i) {
    Component* component = _components[i];
    if (component && component->_awoken && !component->_pendingDestroy && component->gameObject()->activeInHierarchy())
      component->OnApplicationQuit();
  }
}

void Scene::RunFixedUpdates() { RunStep(&Component::FixedUpdate); }

void Scene::RunStarts() {
  // Start may create components; those start next frame.
  const std::size_t count = _pendingStart.size();
  for (std::size_t i = 0; i < count && i < _pendingStart.size(); ++i) {
    Component* component = _pendingStart[i];
    // A disabled component stays in the list and gets its Start in a later call, once it is
    // active.
    if (!component || component->_pendingDestroy || !component->isActiveAndEnabled()) continue;
    // Cleared rather than erased, which would shift the entries still to come; the nulls are swept
    // at the end.
    _pendingStart[i] = nullptr;
    component->_started = true;
    component->Start();
  }
  std::erase(_pendingStart, nullptr);
}

void Scene::RunUpdates() { RunStep(&Component::Update); }
void Scene::RunLateUpdates() { RunStep(&Component::LateUpdate); }

void Scene::RunLayout() {
  // Insertion sort by depth: the list is nearly always in order already, and sorting in place
  // allocates nothing.
  for (std::size_t i = 1; i < _layoutComponents.size(); ++i) {
    Component* moving = _layoutComponents[i];
    const int depth = Depth(moving);
    std::size_t j = i;
    // The strict comparison keeps equal depths in their existing order. Depths 0, 2, 1 become 0,
    // 1, 2, so a parent is laid out before its children.
    for (; j > 0 && Depth(_layoutComponents[j - 1]) > depth; --j) _layoutComponents[j] = _layoutComponents[j - 1];
    _layoutComponents[j] = moving;
  }
  for (std::size_t i = 0; i < _layoutComponents.size(); ++i) {
    Component* component = _layoutComponents[i];
    if (!component->_pendingDestroy && component->isActiveAndEnabled()) component->OnLayout();
  }
}

Coroutine Scene::StartRoutine(Component* owner, Routine routine) {
  // From here the scene owns the frame and must destroy it, even when the start is refused.
  Routine::Handle handle = routine.Release();
  if (!owner->gameObject()->activeInHierarchy() || owner->_pendingDestroy) {
    Log::Error("Coroutine couldn't be started because the game object '{}' is inactive", owner->gameObject()->name());
    handle.destroy();
    return {};
  }
  const long id = _nextRoutineId++;
  _routines.push_back({handle, owner, id});
  // Runs the routine at once up to its first wait, so it may already be finished when the caller
  // gets the id.
  Resume(_routines.size() - 1);
  return {id};
}

void Scene::Resume(std::size_t index) {
  // Copied, because a routine that starts others can make _routines reallocate while it runs.
  Routine::Handle handle = _routines[index].handle;
  _routines[index].running = true;
  // A routine that suspends without setting a new wait keeps None and is resumed in the next
  // RunRoutines.
  handle.promise().wait.kind = RoutineWait::Kind::None;
  handle.resume();
  // The routine may have started others, so the entry is looked up again.
  RoutineEntry& entry = _routines[index];
  // Cleared before KillRoutine, which would otherwise only note the request and leave the frame
  // alive.
  entry.running = false;
  if (handle.done() || entry.stopRequested) KillRoutine(entry);
}

// A frame must not be destroyed while it executes, so a routine that stops itself is only flagged,
// and Resume destroys it once it suspends. The entry stays with an empty handle until
// ResumeRoutines sweeps it, which keeps indexes valid.
void Scene::KillRoutine(RoutineEntry& entry) {
  if (!entry.handle) return;
  if (entry.running) {
    entry.stopRequested = true;
    return;
  }
  entry.handle.destroy();
  entry.handle = {};
}

void Scene::StopRoutines(const Component* owner) {
  for (RoutineEntry& entry : _routines)
    if (entry.owner == owner) KillRoutine(entry);
}

void Scene::StopRoutine(const Component* owner, Coroutine coroutine) {
  for (RoutineEntry& entry : _routines)
    if (entry.owner == owner && entry.id == coroutine.id) KillRoutine(entry);
}

// Gives the seconds of game time in which nothing here needs a frame: zero when something may act
// in the next one, infinity when nothing waits at all.
double Scene::IdleFor() const {
  if (tweenCount() > 0) return 0;
  for (const Component* component : _pendingStart)
    if (component && !component->_pendingDestroy && component->isActiveAndEnabled()) return 0;
  double idle = std::numeric_limits<double>::infinity();
  const double now = Time::timeAsDouble();
  for (const RoutineEntry& entry : _routines) {
    if (!entry.handle || entry.running || entry.stopRequested || !entry.owner) continue;
    const RoutineWait& wait = entry.handle.promise().wait;
    const bool timed =
        wait.kind == RoutineWait::Kind::Seconds || (wait.kind == RoutineWait::Kind::Until && wait.wakeTime > 0);
    if (!timed) return 0;
    // The nearest wake time decides: at time 10, waits until 12.5 and 11 leave 1 second.
    idle = std::min(idle, wait.wakeTime - now);
  }
  for (const Component* component : _stepping)
    if (!component->_pendingDestroy && component->isActiveAndEnabled()) idle = std::min(idle, component->IdleFor());
  // A wake time already past, such as that of an Until whose condition still fails, would give a
  // negative result.
  return std::max(idle, 0.0);
}

int Scene::routineCount() const {
  return static_cast<int>(std::count_if(_routines.begin(), _routines.end(), [](const RoutineEntry& entry) {
    return entry.handle && !entry.stopRequested;
  }));
}

void Scene::RunRoutines() { ResumeRoutines(false); }
void Scene::RunEndOfFrameRoutines() { ResumeRoutines(true); }

void Scene::ResumeRoutines(bool endOfFrame) {
  const double now = Time::timeAsDouble();
  const long frameCount = Time::frameCount();
  // Routines started during this pass have already run to their first wait, so they are left for
  // the next pass.
  const std::size_t count = _routines.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineEntry& entry = _routines[i];
    if (!entry.handle || entry.running) continue;
    // The owner reads as empty once it is freed, and its routine must not run on without it.
    if (!entry.owner) {
      KillRoutine(entry);
      continue;
    }
    const RoutineWait& wait = entry.handle.promise().wait;
    bool ready = false;
    switch (wait.kind) {
      case RoutineWait::Kind::Seconds:
        // A whole number of frames must reach the wake time despite rounding in the clock.
        ready = !endOfFrame && now + 1e-9 >= wait.wakeTime;
        break;
      // One suspended in frame 7 is first ready in frame 8, however often routines are resumed in
      // frame 7.
      case RoutineWait::Kind::NextFrame: ready = !endOfFrame && frameCount > wait.frame; break;
      case RoutineWait::Kind::EndOfFrame: ready = endOfFrame; break;
      // The condition is asked in each pass before rendering even if wakeTime lies ahead; that
      // time serves only IdleFor.
      case RoutineWait::Kind::Until: ready = !endOfFrame && wait.until(); break;
      case RoutineWait::Kind::None: ready = !endOfFrame; break;
    }
    if (ready) Resume(i);
  }
  // Swept only after the loop, since Resume and the loop address entries by index.
  std::erase_if(_routines, [](const RoutineEntry& entry) { return !entry.handle; });
}

}  // namespace Engine
