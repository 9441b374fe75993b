#include "game/localization/Utility.h"

#include "engine/Object.h"
#include "engine/WorldText.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/ui/Text.h"

namespace {

// The pending lookup's hold on a text field: a field destroyed before its text arrives is skipped.
template <class Field>
Utility::TextCallback WriteInto(Field* textfield) {
  return [target = Engine::Ref<Field>(textfield)](const std::string& text) {
    if (target) target->text = text;
  };
}

}  // namespace

void Utility::Lookup(std::string_view textKey, const Engine::Locale* locale, Arguments arguments,
                     TextCallback deliver) {
  Engine::LocalizedStringDatabase& database = Engine::LocalizationSettings::StringDatabase();
  Engine::StringLookupHandle handle =
      database.GetLocalizedStringAsync(Engine::TableEntryReference{std::string(textKey)}, locale,
                                       Engine::FallbackBehavior::UseProjectSettings, std::move(arguments));
  if (handle.isDone()) {
    deliver(handle.Result());
    return;
  }
  handle.Completed(std::move(deliver));
}

void Utility::UpdateText(Engine::Text* textfield, std::string_view textKey) {
  Lookup(textKey, nullptr, {}, WriteInto(textfield));
}

void Utility::UpdateText(Engine::Text* textfield, std::string_view textKey, Arguments arguments) {
  Lookup(textKey, nullptr, std::move(arguments), WriteInto(textfield));
}

void Utility::UpdateText(Engine::Text* textfield, std::string_view textKey, const Engine::Locale& locale) {
  Lookup(textKey, &locale, {}, WriteInto(textfield));
}

void Utility::UpdateText(Engine::WorldText* textfield, std::string_view textKey) {
  Lookup(textKey, nullptr, {}, WriteInto(textfield));
}

void Utility::UpdateText(Engine::WorldText* textfield, std::string_view textKey, Arguments arguments) {
  Lookup(textKey, nullptr, std::move(arguments), WriteInto(textfield));
}

void Utility::UpdateText(Engine::WorldText* textfield, std::string_view textKey, const Engine::Locale& locale) {
  Lookup(textKey, &locale, {}, WriteInto(textfield));
}

void Utility::CallbackWithText(std::string_view textKey, TextCallback callback) {
  Lookup(textKey, nullptr, {}, std::move(callback));
}

void Utility::CallbackWithText(std::string_view textKey, Arguments arguments, TextCallback callback) {
  Lookup(textKey, nullptr, std::move(arguments), std::move(callback));
}
