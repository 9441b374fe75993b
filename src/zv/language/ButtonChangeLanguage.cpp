/*
 * Keeps a flag image in step with the selected language and turns a tap into the event that asks
 * for the language panel. The image is refreshed on enabling, on start and on each
 * LANGUAGE_CHANGED event.
 */
#include "zv/language/ButtonChangeLanguage.h"

#include "engine/GameObject.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/ui/Image.h"
#include "zv/events/EventManager.h"
#include "zv/language/GAME_EVENT.h"
#include "zv/language/PanelLanguageSelection.h"

namespace ZV::Multilanguage {

void ButtonChangeLanguage::TappedOpenLanguageSelection() {
  Events::EventManager::TriggerEvent(GAME_EVENT::OPEN_LANGUAGE_SELECTION);
}

void ButtonChangeLanguage::OnEnable() { UpdateContent(); }

void ButtonChangeLanguage::Start() {
  UpdateContent();
  Events::EventManager::StartListening(GAME_EVENT::LANGUAGE_CHANGED,
                                       Events::Listener<>(this, &ButtonChangeLanguage::UpdateContent));
}

void ButtonChangeLanguage::UpdateContent() {
  // imageFlag must be assigned before OnEnable runs, since it is used here directly.
  imageFlag->gameObject()->SetActive(true);
  imageFlag->sprite = PanelLanguageSelection::GetFlagByLang(Engine::LocalizationSettings::SelectedLocale().code);
}

}  // namespace ZV::Multilanguage
