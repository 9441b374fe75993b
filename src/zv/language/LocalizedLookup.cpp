/*
 * Starts a string-table lookup and writes its result into a text field, directly or through a
 * completion callback that is tied to the field.
 */
#include "zv/language/LocalizedLookup.h"

#include "engine/Object.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/ui/Text.h"

namespace ZV::Multilanguage {

void LookupInto(Engine::Text* textfield, std::string_view key, const Engine::Locale* locale) {
  Engine::StringLookupHandle handle = Engine::LocalizationSettings::StringDatabase().GetLocalizedStringAsync(
      Engine::TableEntryReference{std::string(key)}, locale, Engine::FallbackBehavior::UseProjectSettings, {});
  // A finished handle is read directly, so the field holds its text on return.
  if (handle.isDone()) {
    textfield->text = handle.Result();
    return;
  }
  // The lookup dies with the field it writes into.
  handle.Completed(textfield, [textfield](const std::string& text) { textfield->text = text; });
}

}  // namespace ZV::Multilanguage
