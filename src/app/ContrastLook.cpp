/*
 * Switches a few static colours of the language and feedback panels between their own values and
 * high contrast ones. Start copies the panels' own colours into two maps, subscribes to
 * SETTINGS_CHANGED and applies the setting once. From then on each such event runs Apply, which
 * writes either the stored or the lifted colours and repaints the panels it finds in the scene.
 */
#include "app/ContrastLook.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "game/Constants.h"
#include "game/settings/PlayerSettings.h"
#include "zv/events/EventManager.h"
#include "zv/language/PanelLanguageSelection.h"
#include "zv/language/RowChangeLanguage.h"
#include "zv/rating/Feedback.h"

using ZV::Events::EventManager;
using ZV::Multilanguage::ColorType;
using ZV::Multilanguage::PanelLanguageSelection;
using ZV::Rate::Feedback;

// The copies must be taken before the first Apply, which overwrites the very colours GetColor
// reads here; taken later they could hold the lifted ones, and the panels' own would be lost.
void ContrastLook::Start() {
  for (ColorType key : {ColorType::TextLanguageInactive, ColorType::ButtonBackInactive, ColorType::ButtonClose})
    _language[key] = PanelLanguageSelection::GetColor(key);
  for (ColorType key : {ColorType::ButtonTextNo, ColorType::ButtonBackNo}) _feedback[key] = Feedback::GetColor(key);
  EventManager::StartListening(GameEvent::SETTINGS_CHANGED, {this, &ContrastLook::Apply});
  Apply();
}

void ContrastLook::OnDestroy() {
  // Names the same event, object and method as the subscription in Start.
  EventManager::StopListening(GameEvent::SETTINGS_CHANGED, {this, &ContrastLook::Apply});
}

void ContrastLook::Apply() {
  const bool high = PlayerSettings::Instance()->highContrast();
  // White on a dark grey is 11:1 and more, where the panels' own greys give 2.7:1 and 3.6:1.
  const auto pick = [high](const auto& own, ColorType key, Engine::Color lifted) {
    // at() throws for a key that is not in the map, so a key added to Apply must also be stored in
    // Start. With high contrast off, the stored colour goes back unchanged.
    return high ? lifted : own.at(key);
  };
  PanelLanguageSelection::SetColorForKey(ColorType::TextLanguageInactive,
                                         pick(_language, ColorType::TextLanguageInactive, TEXT_INACTIVE));
  PanelLanguageSelection::SetColorForKey(ColorType::ButtonBackInactive,
                                         pick(_language, ColorType::ButtonBackInactive, BACK_INACTIVE));
  PanelLanguageSelection::SetColorForKey(ColorType::ButtonClose, pick(_language, ColorType::ButtonClose, CLOSE));
  Feedback::SetColorForKey(ColorType::ButtonTextNo, pick(_feedback, ColorType::ButtonTextNo, TEXT_INACTIVE));
  Feedback::SetColorForKey(ColorType::ButtonBackNo, pick(_feedback, ColorType::ButtonBackNo, BACK_INACTIVE));

  // The calls above change only the colours kept per key, so what already took its colour is
  // repainted from here on.
  if (PanelLanguageSelection* panel = scene().FindObjectOfType<PanelLanguageSelection>()) {
    if (panel->imageButtonClose)
      panel->imageButtonClose->color = PanelLanguageSelection::GetColor(ColorType::ButtonClose);
    // The rows are hidden with the panel most of the time, where a search of the scene does not look.
    if (panel->rectScrollContent)
      for (Engine::Transform* child : panel->rectScrollContent->children())
        if (auto* row = child->gameObject()->GetComponent<ZV::Multilanguage::RowChangeLanguage>()) row->UpdateContent();
  }
  if (Feedback* feedback = scene().FindObjectOfType<Feedback>()) feedback->UpdateColors();
}
