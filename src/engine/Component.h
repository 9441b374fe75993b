#pragma once

#include <cstdint>
#include <limits>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace Engine {

class GameObject;
class Transform;
class RectTransform;
class Scene;

// Base of every behaviour attached to a GameObject. The scene calls the lifecycle steps below;
// game code never calls them itself.
class Component : public Object {
 public:
  // The engine's own components that the renderers' walk over the scene draws or obeys: the walk
  // finds them on each object every frame by this, with no type test per component. Other for
  // every other component; a class derived from one of these has its role.
  enum class Role : std::uint8_t {
    Other,
    SpriteRenderer,
    WorldText,
    Canvas,
    CanvasGroup,
    Image,
    Text,
    Button,
    RectMask2D,
    InputField
  };
  Role role() const { return _role; }
  // Destroyed at the end of this frame.
  bool destroying() const { return _pendingDestroy; }

  GameObject* gameObject() const { return _gameObject; }
  Transform* transform() const;
  RectTransform* rectTransform() const;
  Scene& scene() const;

  bool enabled() const { return _enabled; }
  void enabled(bool value);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // Runs the routine at once up to its first wait; it then resumes from the frame loop. It dies with
  // this component and stops when the object is deactivated.
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(Coroutine coroutine);
  void StopAllCoroutines();

 protected:
  Component() = default;
  explicit Component(Role role) : _role(role) {}

  // Runs once, when the component is created on an active object; while a scene is being built,
  // after every object of it exists.
  virtual void Awake() {}
  // Runs whenever the component becomes enabled on an active object, right after Awake the first time.
  virtual void OnEnable() {}
  // Runs whenever the component stops being enabled on an active object, and before OnDestroy.
  virtual void OnDisable() {}
  // Runs once, at the start of the first frame in which the component is enabled, before its first Update.
  virtual void Start() {}
  // Runs every frame while enabled; game time is read from Time, never from a real clock.
  virtual void Update() {}
  // Runs at each fixed step of Time::fixedDeltaTime() game time while enabled.
  virtual void FixedUpdate() {}
  // Runs every frame after every Update, routine and tween of that frame.
  virtual void LateUpdate() {}
  // Runs once, when the component or its object is destroyed at the end of a frame.
  virtual void OnDestroy() {}
  // Runs in the layout phase for the engine components that register for it (canvas, layout groups).
  virtual void OnLayout() {}
  // Runs once when the application ends, on every component of an active object, before anything
  // is destroyed: the last moment to save what must not be lost.
  virtual void OnApplicationQuit() {}
  // False for components without Start, Update, FixedUpdate or LateUpdate of their own (pictures,
  // texts, rectangles, layouts): the frame loop then never visits them, which keeps a scene of many
  // UI objects as cheap per frame as one of few. Asked once, when the component is added.
  virtual bool hasFrameSteps() const { return true; }
  // Seconds of game time from now during which this component's frame steps change nothing on
  // their own: only input (a touch, a key, text, a new screen size) or a routine, a tween or another
  // component would. A component whose steps count down, poll or animate without drawing anything
  // new every frame answers 0 while they do. A backend may skip frames while nothing in the scene
  // is due (the browser's idle menu, see Scene::IdleFor).
  virtual double IdleFor() const { return std::numeric_limits<double>::infinity(); }

 private:
  friend class GameObject;
  friend class Scene;

  GameObject* _gameObject = nullptr;
  Role _role = Role::Other;
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _enabledCalled = false;  // OnEnable ran and OnDisable has not since
  bool _pendingDestroy = false;
};

}  // namespace Engine
