#include "zv/gamelist/LanguageSupport.h"

#include "engine/Log.h"

namespace ZV::GameList {

const std::map<std::string, std::map<TextType, std::string>>& LanguageSupport::textData() {
  static const std::map<std::string, std::map<TextType, std::string>> table = {
      {"en",
       {{TextType::BUTTON_NAME_SHARE, "SHARE"},
        {TextType::BUTTON_NAME_DOWNLOAD, "DOWNLOAD"},
        {TextType::TITLE_GAME_LIST, "OUR OTHER GAMES"},
        {TextType::TEXT_RATE_GAME, "Please do not forget to rate our game and share your thoughts if you liked it."},
        {TextType::SHARE_APP_INFO, "Select App To Share With."}}},
      {"tr",
       {{TextType::BUTTON_NAME_SHARE, "PAYLAŞ"},
        {TextType::BUTTON_NAME_DOWNLOAD, "İNDİR"},
        {TextType::TITLE_GAME_LIST, "DİĞER OYUNLARIMIZ"},
        {TextType::TEXT_RATE_GAME,
         "Oyunumuzu beğendiyseniz puan vermeyi ve düşüncelerinizi paylaşmayı lütfen unutmayın."},
        {TextType::SHARE_APP_INFO, "Paylaşmak istediğiniz uygulamayı seçin."}}},
  };
  return table;
}

const std::vector<std::string>& LanguageSupport::registeredLanguages() {
  static const std::vector<std::string> codes = [] {
    std::vector<std::string> result;
    for (const auto& [code, texts] : textData()) result.push_back(code);
    return result;
  }();
  return codes;
}

bool LanguageSupport::isLanguageRegistered(const std::string& lang) { return textData().contains(lang); }

std::optional<std::string> LanguageSupport::operator[](TextType key) const {
  const std::optional<std::string>& selected = selectedLanguage();
  if (!selected) {
    Engine::Log::Error("Language is not set for Game List");
    return std::nullopt;
  }
  const auto& table = textData();
  auto language = table.find(*selected);
  if (language == table.end()) language = table.find("en");
  return language->second.at(key);
}

}  // namespace ZV::GameList
