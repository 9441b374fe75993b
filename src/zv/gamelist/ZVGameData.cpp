/*
 * Picks the text a game shows by falling back from the selected language to English to whatever
 * exists, and turns its stored store links into shareable web addresses.
 */
#include "zv/gamelist/ZVGameData.h"

#include "engine/services/SettingsStore.h"
#include "zv/gamelist/LanguageSupport.h"

namespace ZV::GameList {

namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // The search resumes behind the inserted text, so a replacement is never scanned again: "===="
  // with "==" to "=" ends as "==".
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

std::string Setting(const char* key, const char* defaultValue) {
  const Engine::SettingsStore& settings = Engine::SettingsStore::Main();
  return settings.HasKey(key) ? settings.GetString(key) : std::string(defaultValue);
}

}  // namespace

std::string ZVGameData::shownLanguage() const {
  const auto& selected = LanguageSupport::selectedLanguage();
  // The "en" below is returned even if the game has no English texts, so callers must still look
  // it up.
  if (selected && info.contains(*selected)) return *selected;
  return "en";
}

const ZVGameData::ZVGameDetail* ZVGameData::ShownDetail() const {
  if (const auto found = info.find(shownLanguage()); found != info.end()) return &found->second;
  // The map is sorted by language code, so "de" comes before "fr" whichever was added first.
  return info.empty() ? nullptr : &info.begin()->second;
}

const std::string& ZVGameData::name() const {
  // Static because a reference to it is returned.
  static const std::string none;
  const ZVGameDetail* shown = ShownDetail();
  return shown ? shown->name : none;
}

const std::string& ZVGameData::detail() const {
  static const std::string none;
  const ZVGameDetail* shown = ShownDetail();
  return shown ? shown->detail : none;
}

std::string ZVGameData::shareLink() const {
  std::string iosWeb = ios;
  ReplaceAll(iosWeb, "itms-apps://", Setting(IOS_WEB_PREFIX_KEY, DEFAULT_IOS_WEB_PREFIX));
  std::string androidWeb = android;
  ReplaceAll(androidWeb, "market://", Setting(ANDROID_WEB_PREFIX_KEY, DEFAULT_ANDROID_WEB_PREFIX));
  ReplaceAll(androidWeb, "==", "=");
  return "iOS: " + iosWeb + "\r\nAndroid: " + androidWeb;
}

}  // namespace ZV::GameList
