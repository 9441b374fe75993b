#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/RunState.h"
#include "zv/events/GameEventList.h"

namespace ZV::Events {

// The bus of named events. One must be placed in the scene; the system never creates it. Events
// without payload, with an int and with a string are separate key spaces.
class EventManager : public Engine::Component {
 public:
  // The bus object of the scene, found at first use; null, with an error line, when there is none.
  static EventManager* instance();
  // Makes each map that does not exist yet; existing maps keep their registrations.
  void Init();

  static void StartListening(std::string_view eventType, const Listener<>& listener);
  static void StartListening(std::string_view eventType, const Listener<int>& listener);
  static void StartListening(std::string_view eventType, const Listener<const std::string&>& listener);
  static void StopListening(std::string_view eventType, const Listener<>& listener);
  static void StopListening(std::string_view eventType, const Listener<int>& listener);
  static void StopListening(std::string_view eventType, const Listener<const std::string&>& listener);
  static void TriggerEvent(std::string_view eventType);
  static void TriggerEvent(std::string_view eventType, int param);
  static void TriggerEvent(std::string_view eventType, const std::string& param);

 private:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  template <class Event>
  using Map = std::unordered_map<std::string, Event, KeyHash, std::equal_to<>>;

  template <class Event, class L>
  static void Start(std::unique_ptr<Map<Event>> EventManager::*map, std::string_view eventType, const L& listener);
  template <class Event, class L>
  static void Stop(std::unique_ptr<Map<Event>> EventManager::*map, std::string_view eventType, const L& listener);
  template <class Event, class... Args>
  static void Trigger(std::unique_ptr<Map<Event>> EventManager::*map, std::string_view eventType, Args&&... args);

  std::unique_ptr<Map<GameEventNull>> eventDictionaryNull;
  std::unique_ptr<Map<GameEventInt>> eventDictionaryInt;
  std::unique_ptr<Map<GameEventString>> eventDictionaryString;
  // The bus found in the running Application's scene.
  struct Found : Engine::RunState {
    Engine::Ref<EventManager> eventManager;
  };
  static Engine::Ref<EventManager>& eventManager() { return Engine::PerRun<Found>().eventManager; }
};

}  // namespace ZV::Events
