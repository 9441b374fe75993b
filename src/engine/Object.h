#pragma once

#include <memory>

namespace Engine {

// Base of everything that lives in a scene. Its liveness flag outlives it, so handles can tell that
// the object was destroyed without touching freed memory.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { *_alive = false; }

  bool destroyed() const { return !*_alive; }
  const std::shared_ptr<bool>& aliveFlag() const { return _alive; }

 protected:
  Object() = default;

 private:
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// A non-owning handle that reads as empty once its object has been destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: a null handle reads naturally
  Ref(T* object) : _object(object), _alive(object ? object->aliveFlag() : nullptr) {}  // NOLINT
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}  // NOLINT

  T* get() const { return _object && *_alive ? _object : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }

 private:
  T* _object = nullptr;
  std::shared_ptr<const bool> _alive;
};

}  // namespace Engine
