/*
 * Holds the catalogue's fixed texts and looks them up by key in the selected language. The table
 * is the single source: the list of codes and the registration test are both derived from it, so a
 * language is added in one place. The lookup reads the selection afresh each time, so a change of
 * language shows at the next call, but texts already fetched are copies and stay as they were.
 */
#include "zv/gamelist/LanguageSupport.h"

#include "engine/Log.h"

namespace ZV::GameList {

// Built on the first call and shared by reference afterwards. Two rules hold it together with
// operator[]: "en" must be present, since it is the fallback, and each language must have every
// key that is asked for, since a missing one makes at() throw.
const std::map<std::string, std::map<TextType, std::string>>& LanguageSupport::textData() {
  static const std::map<std::string, std::map<TextType, std::string>> table = {
      {"az",
       {{TextType::BUTTON_NAME_SHARE, "PAYLAŞ"},
        {TextType::BUTTON_NAME_DOWNLOAD, "YÜKLƏ"},
        {TextType::TITLE_GAME_LIST, "DİGƏR OYUNLARIMIZ"},
        {TextType::TEXT_RATE_GAME,
         "Oyunumuzu bəyəndinizsə, onu qiymətləndirməyi və fikirlərinizi bölüşməyi unutmayın."},
        {TextType::SHARE_APP_INFO, "Paylaşmaq istədiyiniz tətbiqi seçin."}}},
      {"en",
       {{TextType::BUTTON_NAME_SHARE, "SHARE"},
        {TextType::BUTTON_NAME_DOWNLOAD, "DOWNLOAD"},
        {TextType::TITLE_GAME_LIST, "OUR OTHER GAMES"},
        {TextType::TEXT_RATE_GAME, "Please do not forget to rate our game and share your thoughts if you liked it."},
        {TextType::SHARE_APP_INFO, "Select App To Share With."}}},
      {"fr",
       {{TextType::BUTTON_NAME_SHARE, "PARTAGER"},
        {TextType::BUTTON_NAME_DOWNLOAD, "TÉLÉCHARGER"},
        {TextType::TITLE_GAME_LIST, "NOS AUTRES JEUX"},
        {TextType::TEXT_RATE_GAME, "Si le jeu t’a plu, n’oublie pas de le noter et de nous donner ton avis."},
        {TextType::SHARE_APP_INFO, "Choisis l’application avec laquelle partager."}}},
      {"it",
       {{TextType::BUTTON_NAME_SHARE, "CONDIVIDI"},
        {TextType::BUTTON_NAME_DOWNLOAD, "SCARICA"},
        {TextType::TITLE_GAME_LIST, "I NOSTRI ALTRI GIOCHI"},
        {TextType::TEXT_RATE_GAME, "Se il gioco ti è piaciuto, non dimenticare di valutarlo e di dirci cosa ne pensi."},
        {TextType::SHARE_APP_INFO, "Scegli l’app con cui condividere."}}},
      {"tr",
       {{TextType::BUTTON_NAME_SHARE, "PAYLAŞ"},
        {TextType::BUTTON_NAME_DOWNLOAD, "İNDİR"},
        {TextType::TITLE_GAME_LIST, "DİĞER OYUNLARIMIZ"},
        {TextType::TEXT_RATE_GAME,
         "Oyunumuzu beğendiyseniz puan vermeyi ve düşüncelerinizi paylaşmayı lütfen unutmayın."},
        {TextType::SHARE_APP_INFO, "Paylaşmak istediğiniz uygulamayı seçin."}}},
      {"zh",
       {{TextType::BUTTON_NAME_SHARE, "分享"},
        {TextType::BUTTON_NAME_DOWNLOAD, "下载"},
        {TextType::TITLE_GAME_LIST, "我们的其他游戏"},
        {TextType::TEXT_RATE_GAME, "如果你喜欢这款游戏，别忘了给它评分，并告诉我们你的想法。"},
        {TextType::SHARE_APP_INFO, "选择要分享的应用。"}}},
  };
  return table;
}

const std::vector<std::string>& LanguageSupport::registeredLanguages() {
  // The lambda runs once, on the first call. The codes come out in the map's sorted order: az, en,
  // fr, it, tr, zh.
  static const std::vector<std::string> codes = [] {
    std::vector<std::string> result;
    for (const auto& [code, texts] : textData()) result.push_back(code);
    return result;
  }();
  return codes;
}

// The match is exact, including case: "en" is registered, "EN" and "en-US" are not.
bool LanguageSupport::isLanguageRegistered(const std::string& lang) { return textData().contains(lang); }

std::optional<std::string> LanguageSupport::operator[](TextType key) const {
  const std::optional<std::string>& selected = selectedLanguage();
  if (!selected) {
    Engine::Log::Error("Language is not set for Game List");
    return std::nullopt;
  }
  const auto& table = textData();
  auto language = table.find(*selected);
  // An unregistered selection, such as "de", falls back to English without a log line. The result
  // is used unchecked below, which is why the table must keep its "en" entry.
  if (language == table.end()) language = table.find("en");
  return language->second.at(key);
}

}  // namespace ZV::GameList
