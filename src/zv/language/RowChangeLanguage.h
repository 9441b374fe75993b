#pragma once

#include <string>

#include "engine/Component.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace ZV::Multilanguage {

// One row of the language panel: the flag and own-language name of one locale, highlighted while
// that locale is selected. A tap selects it.
class RowChangeLanguage : public Engine::Component {
 public:
  Engine::Image* imageFlag = nullptr;
  Engine::Text* textLanguage = nullptr;
  Engine::Image* background = nullptr;

  void InitData(const std::string& lang);
  void TappedChangeLanguage();
  const std::string& lang() const { return rowLang; }
  // Takes the highlight and colours of the panel's colour table as they are now.
  void UpdateContent();

 protected:
  // Runs when the row first becomes active: takes its highlight and follows later changes.
  void Start() override;

 private:
  std::string rowLang;
};

}  // namespace ZV::Multilanguage
