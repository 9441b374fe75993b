#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/RunState.h"
#include "zv/singleton/Singleton.h"

namespace ZV::Multilanguage {

// The package's own text registry: registered language codes, texts by key and language with an
// English fallback, and a language setting kept in the progress store. It is separate from the
// localization facility that decides what the screens show; nothing copies one into the other.
// The tables are reached without the object and belong to the running Application: each run starts
// with English alone and no texts. Main thread only.
class Localization : public ZV::Singleton::Singleton<Localization> {
 public:
  // Spelled without the second "l", unlike the event keys; stored files depend on the spelling.
  static constexpr const char* LANGUAGE_KEY = "ZV.Multianguage.lang";
  static constexpr const char* ERROR_TEXT = "[ERROR]";

  using LanguageTexts = std::map<std::string, std::string, std::less<>>;

  static std::vector<std::string>& langList() { return Engine::PerRun<Tables>().langList; }
  // Keys in the order of their first registration.
  static std::vector<std::pair<std::string, LanguageTexts>>& textList() { return Engine::PerRun<Tables>().textList; }
  // Each language's name, written in that language.
  static inline const std::vector<std::pair<std::string, std::string>> languageNames{
      {"az", "Azərbaycan"}, {"zh", "中文"},     {"en", "English"},
      {"fr", "Française"},  {"it", "Italiano"}, {"tr", "Türkçe"},
  };

  static bool isLanguageSet();
  // The language setting, loaded from the progress store at the first read (a first run stores "en").
  static std::string textLanguage();
  // Only a registered language is taken; it is stored in memory (saved with the next progress save)
  // and LANGUAGE_CHANGED is published.
  static void textLanguage(const std::string& value);
  // Stores "NONE" and saves the progress file at once.
  static void ResetLanguage();

  static const std::vector<std::string>& registeredLanguages() { return langList(); }
  static bool isLanguageRegistered(const std::string& lang);
  static void AddLanguage(const std::string& lang);
  // The first text registered for a key and language stays; later ones are reported.
  static void AddText(const std::string& key, const std::string& language, const std::string& text);
  // Logs every (key, registered language) pair without a text.
  static void CheckContent();

  // The key's text in the current language, else in English, else "[ERROR]".
  std::string operator[](const std::string& key) const;

 protected:
  // Runs before the registry's first frame: with exactly one language registered, that language
  // becomes the setting.
  void Start() override;

 private:
  struct Tables : Engine::RunState {
    std::vector<std::string> langList{"en"};
    std::vector<std::pair<std::string, LanguageTexts>> textList;
    std::string _textLanguage = "NONE";
  };
  static LanguageTexts* FindTexts(const std::string& key);
};

}  // namespace ZV::Multilanguage
