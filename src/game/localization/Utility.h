#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/localization/Locale.h"
#include "engine/localization/LocalizedStringDatabase.h"

namespace Engine {
class Object;
class Text;
class WorldText;
}  // namespace Engine

// Puts localized texts where the screens need them: each call looks the key up in the string table
// and writes the result into a text field, or hands it to a callback. When the table is loaded
// that happens before the call returns, otherwise when the lookup completes (a field or owner
// destroyed by then is skipped); nothing is merged, so of two lookups into one field the one that
// completes last decides.
class Utility {
 public:
  using Arguments = Engine::FormatArguments;
  using TextCallback = std::function<void(const std::string&)>;

  // In the selected locale, without arguments.
  static void UpdateText(Engine::Text* textfield, std::string_view textKey);
  static void UpdateText(Engine::Text* textfield, std::string_view textKey, Arguments arguments);
  // In the given locale, whatever locale is selected.
  static void UpdateText(Engine::Text* textfield, std::string_view textKey, const Engine::Locale& locale);

  static void UpdateText(Engine::WorldText* textfield, std::string_view textKey);
  static void UpdateText(Engine::WorldText* textfield, std::string_view textKey, Arguments arguments);
  static void UpdateText(Engine::WorldText* textfield, std::string_view textKey, const Engine::Locale& locale);

  // The callback is not called once its owner has been destroyed.
  static void CallbackWithText(Engine::Object* owner, std::string_view textKey, TextCallback callback);
  static void CallbackWithText(Engine::Object* owner, std::string_view textKey, Arguments arguments,
                               TextCallback callback);

 private:
  // Starts the lookup and delivers its result to the target now or at completion, unless the
  // owner is gone by then.
  static void Lookup(Engine::Object* owner, std::string_view textKey, const Engine::Locale* locale, Arguments arguments,
                     TextCallback deliver);
};
