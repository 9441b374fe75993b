/*
 * Switches a container and then announces the change, so listeners find the new state in place; a
 * null container or a repeated call raises no event.
 */
#include "game/screens/PanelVisibility.h"

#include <string>

#include "engine/GameObject.h"
#include "game/Constants.h"
#include "zv/events/EventManager.h"

void SetPanelShown(Engine::GameObject* container, std::string_view panel, bool shown) {
  if (!container || container->activeSelf() == shown) return;
  container->SetActive(shown);
  ZV::Events::EventManager::TriggerEvent(shown ? GameEvent::PANEL_SHOWN : GameEvent::PANEL_HIDDEN, std::string(panel));
}
