#pragma once

#include <memory>
#include <type_traits>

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

// A non-owning handle that reads as empty once its object has been destroyed. T may be an
// interface (a listener, a click handler): the handle then follows the Object that the pointee's
// dynamic type derives from. A pointee that is no Object at all (a plain listener of a test) is
// trusted to outlive the handle.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}                                       // NOLINT: a null handle reads naturally
  Ref(T* object) : _object(object), _alive(FlagOf(object)) {}  // NOLINT
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}  // NOLINT

  T* get() const { return _object && (!_alive || *_alive) ? _object : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  // True when the handle once pointed at something that has been destroyed since.
  bool expired() const { return _object && !get(); }

 private:
  static std::shared_ptr<const bool> FlagOf(T* object) {
    if (!object) return nullptr;
    if constexpr (std::is_base_of_v<Object, T>) {
      return object->aliveFlag();
    } else if constexpr (std::is_polymorphic_v<T>) {
      if (const auto* base = dynamic_cast<const Object*>(object)) return base->aliveFlag();
      return nullptr;
    } else {
      return nullptr;
    }
  }

  T* _object = nullptr;
  std::shared_ptr<const bool> _alive;
};

}  // namespace Engine
