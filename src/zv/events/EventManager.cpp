/*
 * Delivers named events to their listeners through one bus component found in the scene. The
 * public overloads differ only in payload and each hands its own map to a shared template, which
 * does the lookup. Starting and triggering search for the bus when none is held yet, while
 * stopping uses only one already found. Listeners should be stopped with the same name and payload
 * type they were started with, or the lookup goes to another map or entry.
 */
#include "zv/events/EventManager.h"

#include "engine/Log.h"
#include "engine/Scene.h"

namespace ZV::Events {

// The bus is remembered for the run after the first search. While none is found, each call
// searches again and logs the error again.
EventManager* EventManager::instance() {
  Engine::Ref<EventManager>& eventManager = EventManager::eventManager();
  if (!eventManager) {
    Engine::Scene* scene = Engine::Scene::current();
    eventManager = scene ? scene->FindObjectOfType<EventManager>() : nullptr;
    if (eventManager) {
      // The maps are made here, as soon as the bus is found, because the templates below
      // dereference them without a check.
      eventManager->Init();
    } else {
      Engine::Log::Error("There needs to be one active EventManager component on an object of the scene.");
    }
  }
  return eventManager.get();
}

void EventManager::Init() {
  if (!eventDictionaryNull) eventDictionaryNull = std::make_unique<Map<GameEventNull>>();
  if (!eventDictionaryInt) eventDictionaryInt = std::make_unique<Map<GameEventInt>>();
  if (!eventDictionaryString) eventDictionaryString = std::make_unique<Map<GameEventString>>();
}

// The member pointer selects which of the three maps to use, so one body serves every payload
// type.
template <class Event, class L>
void EventManager::Start(std::unique_ptr<Map<Event>> EventManager::*map, std::string_view eventType,
                         const L& listener) {
  EventManager* bus = instance();
  if (!bus) return;
  Map<Event>& events = *(bus->*map);
  auto found = events.find(eventType);
  // An owned string is built only for a name seen for the first time; the lookup itself works on
  // the view.
  if (found == events.end()) found = events.emplace(std::string(eventType), Event{}).first;
  found->second.AddListener(listener);
}

template <class Event, class L>
void EventManager::Stop(std::unique_ptr<Map<Event>> EventManager::*map, std::string_view eventType, const L& listener) {
  // Stopping never searches or complains: at shutdown the bus may already be gone.
  EventManager* bus = eventManager().get();
  if (!bus) return;
  Map<Event>& events = *(bus->*map);
  // An unknown name is ignored. The entry stays in the map after its listener is removed, ready
  // for the next one.
  if (auto found = events.find(eventType); found != events.end()) found->second.RemoveListener(listener);
}

template <class Event, class... Args>
void EventManager::Trigger(std::unique_ptr<Map<Event>> EventManager::*map, std::string_view eventType, Args&&... args) {
  EventManager* bus = instance();
  if (!bus) return;
  const Map<Event>& events = *(bus->*map);
  // A name nobody has listened to has no entry, so triggering it does nothing and adds nothing to
  // the map.
  if (auto found = events.find(eventType); found != events.end()) found->second.Invoke(std::forward<Args>(args)...);
}

// The listener's signature picks the map. One taking a string is not reached by a trigger of the
// same name with an int or without a payload.
void EventManager::StartListening(std::string_view eventType, const Listener<>& listener) {
  Start(&EventManager::eventDictionaryNull, eventType, listener);
}
void EventManager::StartListening(std::string_view eventType, const Listener<int>& listener) {
  Start(&EventManager::eventDictionaryInt, eventType, listener);
}
void EventManager::StartListening(std::string_view eventType, const Listener<const std::string&>& listener) {
  Start(&EventManager::eventDictionaryString, eventType, listener);
}
void EventManager::StopListening(std::string_view eventType, const Listener<>& listener) {
  Stop(&EventManager::eventDictionaryNull, eventType, listener);
}
void EventManager::StopListening(std::string_view eventType, const Listener<int>& listener) {
  Stop(&EventManager::eventDictionaryInt, eventType, listener);
}
void EventManager::StopListening(std::string_view eventType, const Listener<const std::string&>& listener) {
  Stop(&EventManager::eventDictionaryString, eventType, listener);
}
void EventManager::TriggerEvent(std::string_view eventType) { Trigger(&EventManager::eventDictionaryNull, eventType); }
void EventManager::TriggerEvent(std::string_view eventType, int param) {
  Trigger(&EventManager::eventDictionaryInt, eventType, param);
}
void EventManager::TriggerEvent(std::string_view eventType, const std::string& param) {
  Trigger(&EventManager::eventDictionaryString, eventType, param);
}

}  // namespace ZV::Events
