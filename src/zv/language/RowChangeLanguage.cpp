/*
 * Keeps one row's look in step with the selected locale. InitData stores the code and fills in
 * flag and name; UpdateContent then colours the row at its start and after each LANGUAGE_CHANGED.
 * A tap only calls the panel, and the highlight follows when the panel's event comes back.
 */
#include "zv/language/RowChangeLanguage.h"

#include "engine/GameObject.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "zv/events/EventManager.h"
#include "zv/language/GAME_EVENT.h"
#include "zv/language/LocalizedLookup.h"
#include "zv/language/PanelLanguageSelection.h"

using namespace Engine;

namespace ZV::Multilanguage {

void RowChangeLanguage::InitData(const std::string& lang) {
  rowLang = lang;
  imageFlag->sprite = PanelLanguageSelection::GetFlagByLang(rowLang);
  // Each row names its language in that language, whatever is selected.
  if (const Locale* locale = LocalizationSettings::GetLocale(rowLang)) LookupInto(textLanguage, "LANG_NAME", locale);
  imageFlag->color = Color::White();
}

void RowChangeLanguage::TappedChangeLanguage() { PanelLanguageSelection::Instance()->ChangeLanguage(rowLang); }

void RowChangeLanguage::Start() {
  // The listener reports later changes only, so the present selection is applied here once.
  UpdateContent();
  Events::EventManager::StartListening(GAME_EVENT::LANGUAGE_CHANGED,
                                       Events::Listener<>(this, &RowChangeLanguage::UpdateContent));
}

void RowChangeLanguage::UpdateContent() {
  if (!rowLang.empty()) {
    imageFlag->color = Color::White();
    imageFlag->sprite = PanelLanguageSelection::GetFlagByLang(rowLang);
  } else {
    // A row without a code has no flag to show, so its image is made transparent.
    imageFlag->color = Color::Clear();
  }
  // Codes are compared whole: a row for "en" stays inactive while "en-GB" is selected.
  const bool selected = LocalizationSettings::SelectedLocale().code == rowLang;
  background->color =
      PanelLanguageSelection::GetColor(selected ? ColorType::ButtonBackSelected : ColorType::ButtonBackInactive);
  textLanguage->color =
      PanelLanguageSelection::GetColor(selected ? ColorType::TextLanguageSelected : ColorType::TextLanguageInactive);
}

}  // namespace ZV::Multilanguage
