/*
 * Resolves text keys against a per-run registry, with the chosen language held both in memory and
 * in the progress store. Lookups take the language from textLanguage(), which fills the in-memory
 * copy from the store while it still reads "NONE". Changes go through the setter, which accepts
 * registered codes, so a language has to be added before it can be chosen.
 */
#include "zv/language/Localization.h"

#include <algorithm>

#include "engine/Log.h"
#include "zv/events/EventManager.h"
#include "zv/gameprogress/GameProgress.h"
#include "zv/language/GAME_EVENT.h"
#include "zv/language/LANG.h"

namespace ZV::Multilanguage {

namespace {

using ZV::Progress::GameProgress;

}  // namespace

bool Localization::isLanguageSet() { return textLanguage() != LANG::NONE; }

// The string doubles as its own "not loaded" mark: while it is "NONE", a read asks the progress
// store, which fills it through the reference. Any other value is returned without asking the
// store.
std::string Localization::textLanguage() {
  std::string& language = Engine::PerRun<Tables>()._textLanguage;
  if (language == LANG::NONE) {
    GameProgress::Instance()->GetValueInitIfRequired<std::string>(language, LANGUAGE_KEY, LANG::EN, LANG::NONE);
  }
  return language;
}

void Localization::textLanguage(const std::string& value) {
  if (!isLanguageRegistered(value)) {
    Engine::Log::Error("Language [{}] is not registered", value);
    return;
  }
  GameProgress::Instance()->SetAndUpdateValue<std::string>(Engine::PerRun<Tables>()._textLanguage, LANGUAGE_KEY, value);
  // Comes after the update, so that a listener calling textLanguage() gets the new code. Choosing
  // the current language again publishes too.
  ZV::Events::EventManager::TriggerEvent(GAME_EVENT::LANGUAGE_CHANGED);
}

// Bypasses the setter, which refuses "NONE" unless that code is registered. No LANGUAGE_CHANGED is
// published here.
void Localization::ResetLanguage() {
  GameProgress* progress = GameProgress::Instance();
  progress->SetAndUpdateValue<std::string>(Engine::PerRun<Tables>()._textLanguage, LANGUAGE_KEY, LANG::NONE);
  progress->Save();
}

bool Localization::isLanguageRegistered(const std::string& lang) {
  const std::vector<std::string>& languages = langList();
  return std::find(languages.begin(), languages.end(), lang) != languages.end();
}

void Localization::AddLanguage(const std::string& lang) {
  if (isLanguageRegistered(lang)) {
    Engine::Log::Info("Language [{}] is already registered", lang);
    return;
  }
  langList().push_back(lang);
}

void Localization::AddText(const std::string& key, const std::string& language, const std::string& text) {
  if (!isLanguageRegistered(language)) {
    // Logs without returning: the text is stored all the same, and is found once its language is
    // registered and chosen.
    Engine::Log::Info("Language [{1}] is not registered. You wont be able to display text [{2}] for key [{0}] in [{1}]",
                      key, language, text);
  }
  LanguageTexts* texts = FindTexts(key);
  // Adding a key can move the vector's entries, so a pointer from FindTexts must not be kept
  // across this call.
  if (!texts) texts = &textList().emplace_back(key, LanguageTexts{}).second;
  const auto stored = texts->find(language);
  if (stored == texts->end()) {
    texts->emplace(language, text);
  } else if (stored->second == text) {
    Engine::Log::Info("Localization Error: DUPLICATE ENTRY FOR [ key:{0}, lang: {1}, text: {2} ]", key, language, text);
  } else {
    Engine::Log::Error(
        "Localization Error: DIFFERENT ENTRY FOR [ key:{0}, lang: {1}, text previous: {2}, text next: {3} ]", key,
        language, stored->second, text);
  }
}

void Localization::CheckContent() {
  for (const auto& [key, texts] : textList()) {
    for (const std::string& language : langList()) {
      if (language == LANG::NONE) continue;
      if (!texts.contains(language)) Engine::Log::Info("MISSING TEXT => " + key + " - " + language);
    }
  }
}

// With "tr" selected, a key that has just an "en" text gives that text and a warning, while a key
// that has just a "fr" text gives ERROR_TEXT.
std::string Localization::operator[](const std::string& key) const {
  const LanguageTexts* texts = FindTexts(key);
  if (!texts) {
    Engine::Log::Warning("Language support for [{}] is not set", key);
    return ERROR_TEXT;
  }
  const std::string language = textLanguage();
  if (const auto own = texts->find(language); own != texts->end()) return own->second;
  if (const auto english = texts->find(LANG::EN); english != texts->end()) {
    Engine::Log::Warning("[{0}] Language support for [{1}] is not set. Using default ENGLISH content", language, key);
    return english->second;
  }
  Engine::Log::Warning("[{0}] Language support for [{1}] is not set", language, key);
  return ERROR_TEXT;
}

void Localization::Start() {
  if (langList().empty()) {
    Engine::Log::Error("No language is registered. Please register at least one");
  } else if (langList().size() == 1) {
    // Goes through the setter, so a different stored choice is replaced and LANGUAGE_CHANGED is
    // published.
    textLanguage(langList().front());
  }
}

Localization::LanguageTexts* Localization::FindTexts(const std::string& key) {
  auto& texts = textList();
  const auto found = std::find_if(texts.begin(), texts.end(), [&key](const auto& entry) { return entry.first == key; });
  return found == texts.end() ? nullptr : &found->second;
}

}  // namespace ZV::Multilanguage
