#pragma once

#include <cassert>
#include <mutex>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/RunState.h"
#include "engine/Scene.h"
#include "engine/TypeName.h"

namespace ZV::Singleton {

// Base of every scene-wide manager: Instance() finds the active component of T in the scene, or
// creates an object for it that survives scene loads. T derives from Singleton<T>. The slot belongs to
// the running Application, so a new one starts with none.
template <class T>
class Singleton : public Engine::Component {
 public:
  static T* Instance() {
    InstanceSlot& slot = Engine::PerRun<InstanceSlot>();
    // Recursive, because a manager created here may reach its own Instance from Awake.
    std::lock_guard<std::recursive_mutex> lock(slot.m_Lock);
    Engine::Ref<T>& m_Instance = slot.m_Instance;
    if (!m_Instance) {
      Engine::Scene* scene = Engine::Scene::current();
      assert(scene && "Singleton<T>::Instance() needs a current scene; create an Application or a Scene first");
      m_Instance = scene->FindObjectOfType<T>();
      if (!m_Instance) {
        Engine::GameObject* object = scene->CreateGameObject(Engine::TypeName<T>() + " (Singleton)");
        object->keepAcrossLoads = true;
        m_Instance = object->AddComponent<T>();
      }
    }
    return m_Instance.get();
  }

 protected:
  Singleton() = default;

 private:
  struct InstanceSlot : Engine::RunState {
    std::recursive_mutex m_Lock;
    Engine::Ref<T> m_Instance;
  };
};

}  // namespace ZV::Singleton
