/*
 * Turns three game events into JSON lines passed to the output callback. Awake subscribes one
 * handler per event and OnDestroy removes the same three. The callback is checked at each event,
 * so it may be set after waking, and events before that are dropped.
 */
#include "app/ScreenReporter.h"

#include <fmt/format.h>

#include "game/Constants.h"
#include "zv/events/EventManager.h"

using ZV::Events::EventManager;

void ScreenReporter::Awake() {
  EventManager::StartListening(GameEvent::PANEL_SHOWN, {this, &ScreenReporter::PanelShown});
  EventManager::StartListening(GameEvent::PANEL_HIDDEN, {this, &ScreenReporter::PanelHidden});
  EventManager::StartListening(GameEvent::HAZELNUTS_CHANGED, {this, &ScreenReporter::BalanceChanged});
}

void ScreenReporter::OnDestroy() {
  EventManager::StopListening(GameEvent::PANEL_SHOWN, {this, &ScreenReporter::PanelShown});
  EventManager::StopListening(GameEvent::PANEL_HIDDEN, {this, &ScreenReporter::PanelHidden});
  EventManager::StopListening(GameEvent::HAZELNUTS_CHANGED, {this, &ScreenReporter::BalanceChanged});
}

// Panel names are the game's own class names, so they need no escaping.
void ScreenReporter::PanelShown(const std::string& name) {
  // Doubled braces print as single ones, giving for example
  // {"event":"panel","name":"PanelRetry","shown":true}.
  if (output) output(fmt::format(R"({{"event":"panel","name":"{}","shown":true}})", name));
}

void ScreenReporter::PanelHidden(const std::string& name) {
  if (output) output(fmt::format(R"({{"event":"panel","name":"{}","shown":false}})", name));
}

void ScreenReporter::BalanceChanged(int hazelnuts) {
  if (output) output(fmt::format(R"({{"event":"balance","hazelnuts":{}}})", hazelnuts));
}
