#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/RunState.h"
#include "zv/gamelist/TextType.h"
#include "zv/singleton/Singleton.h"

namespace ZV::GameList {

// The catalogue's language and its own small table of fixed texts, apart from the game's
// localization, so the package works in any game of the maker.
class LanguageSupport : public ZV::Singleton::Singleton<LanguageSupport> {
 public:
  // Set when the catalogue is shown; unset before, in each run.
  static std::optional<std::string>& selectedLanguage() { return Engine::PerRun<State>().selectedLanguage; }

  // Language code to text key to text, for each of the six languages the maker's games are read in.
  static const std::map<std::string, std::map<TextType, std::string>>& textData();
  static const std::vector<std::string>& registeredLanguages();
  static bool isLanguageRegistered(const std::string& lang);

  // The text in the selected language if it is registered, else in English; none, with an error
  // line, while no language is selected.
  std::optional<std::string> operator[](TextType key) const;

 private:
  struct State : Engine::RunState {
    std::optional<std::string> selectedLanguage;
  };
};

}  // namespace ZV::GameList
