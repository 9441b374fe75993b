/*
 * Looks up localized strings by key and delivers them to a text field or a callback. The public
 * overloads all pass through Lookup and differ in the locale, the arguments and the receiver they
 * hand it.
 */
#include "game/localization/Utility.h"

#include "engine/Object.h"
#include "engine/WorldText.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/ui/Text.h"

namespace {

// Serves Text and WorldText alike, as both have a text member. The callback holds a bare pointer,
// so the field must still exist when it runs.
template <class Field>
Utility::TextCallback WriteInto(Field* textfield) {
  return [textfield](const std::string& text) { textfield->text = text; };
}

}  // namespace

void Utility::Lookup(Engine::Object* owner, std::string_view textKey, const Engine::Locale* locale, Arguments arguments,
                     TextCallback deliver) {
  Engine::LocalizedStringDatabase& database = Engine::LocalizationSettings::StringDatabase();
  Engine::StringLookupHandle handle =
      database.GetLocalizedStringAsync(Engine::TableEntryReference{std::string(textKey)}, locale,
                                       Engine::FallbackBehavior::UseProjectSettings, std::move(arguments));
  // A finished lookup delivers before this function returns; otherwise the callback waits in the
  // handle together with its owner.
  if (handle.isDone()) {
    deliver(handle.Result());
    return;
  }
  handle.Completed(owner, std::move(deliver));
}

// The field is both the owner of the lookup and the target of the text; a null locale means that
// the caller names none.
void Utility::UpdateText(Engine::Text* textfield, std::string_view textKey) {
  Lookup(textfield, textKey, nullptr, {}, WriteInto(textfield));
}

void Utility::UpdateText(Engine::Text* textfield, std::string_view textKey, Arguments arguments) {
  Lookup(textfield, textKey, nullptr, std::move(arguments), WriteInto(textfield));
}

void Utility::UpdateText(Engine::Text* textfield, std::string_view textKey, const Engine::Locale& locale) {
  Lookup(textfield, textKey, &locale, {}, WriteInto(textfield));
}

void Utility::UpdateText(Engine::WorldText* textfield, std::string_view textKey) {
  Lookup(textfield, textKey, nullptr, {}, WriteInto(textfield));
}

void Utility::UpdateText(Engine::WorldText* textfield, std::string_view textKey, Arguments arguments) {
  Lookup(textfield, textKey, nullptr, std::move(arguments), WriteInto(textfield));
}

void Utility::UpdateText(Engine::WorldText* textfield, std::string_view textKey, const Engine::Locale& locale) {
  Lookup(textfield, textKey, &locale, {}, WriteInto(textfield));
}

// The callback may run inside this call, so whatever it uses has to be ready beforehand.
void Utility::CallbackWithText(Engine::Object* owner, std::string_view textKey, TextCallback callback) {
  Lookup(owner, textKey, nullptr, {}, std::move(callback));
}

void Utility::CallbackWithText(Engine::Object* owner, std::string_view textKey, Arguments arguments,
                               TextCallback callback) {
  Lookup(owner, textKey, nullptr, std::move(arguments), std::move(callback));
}
