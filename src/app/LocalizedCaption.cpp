/*
 * Keeps a Text in step with the selected language, listening only while enabled.
 */
#include "app/LocalizedCaption.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "game/localization/Utility.h"
#include "zv/events/EventManager.h"
#include "zv/language/GAME_EVENT.h"

using ZV::Events::EventManager;
using ZV::Events::Listener;
using ZV::Multilanguage::GAME_EVENT;

void LocalizedCaption::OnEnable() {
  // Changes made while it was disabled went unheard, so the text is looked up afresh first.
  Refresh();
  EventManager::StartListening(GAME_EVENT::LANGUAGE_CHANGED, Listener<>(this, &LocalizedCaption::Refresh));
}

void LocalizedCaption::OnDisable() {
  EventManager::StopListening(GAME_EVENT::LANGUAGE_CHANGED, Listener<>(this, &LocalizedCaption::Refresh));
}

void LocalizedCaption::Refresh() {
  // An object without a Text is left alone.
  if (auto* text = GetComponent<Engine::Text>()) Utility::UpdateText(text, key);
}
