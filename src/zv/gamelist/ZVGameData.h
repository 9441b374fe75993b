#pragma once

#include <map>
#include <string>
#include <utility>

namespace ZV::GameList {

// One game of the catalogue.
class ZVGameData {
 public:
  struct ZVGameDetail {
    std::string name;
    std::string detail;
    bool operator==(const ZVGameDetail&) const = default;
  };

  static constexpr const char* IOS_WEB_PREFIX_KEY = "services.iosStoreWebPrefix";
  static constexpr const char* ANDROID_WEB_PREFIX_KEY = "services.androidStoreWebPrefix";
  // Used when the settings hold no prefix: an app link "itms-apps://host/path" is also a web address
  // with https, and the Android store's app pages live under this address.
  static constexpr const char* DEFAULT_IOS_WEB_PREFIX = "https://";
  static constexpr const char* DEFAULT_ANDROID_WEB_PREFIX = "https://play.google.com/store/apps/";

  ZVGameData() = default;
  ZVGameData(std::string id, std::string androidLink, std::string iosLink, int rowId, int versionNumber)
      : _id(std::move(id)),
        android(std::move(androidLink)),
        ios(std::move(iosLink)),
        rowid(rowId),
        version(versionNumber) {}

  void addDetail(const std::string& lang, std::string name, std::string detail) {
    info[lang] = ZVGameDetail{std::move(name), std::move(detail)};
  }

  // In the catalogue's selected language when the game has it, else in English; a game with
  // neither answers its first language, and an empty text when it has none.
  const std::string& name() const;
  const std::string& detail() const;
  // The language whose texts and picture the game shows: the selected one if it has it, else "en".
  std::string shownLanguage() const;
  const std::string& marketLink() const { return android; }
  // Both store links as web addresses, on two lines, for sharing.
  std::string shareLink() const;

  bool operator==(const ZVGameData&) const = default;

  std::string _id;
  std::string android;
  std::string ios;
  int rowid = 0;
  int version = 0;
  std::map<std::string, ZVGameDetail> info;

 private:
  const ZVGameDetail* ShownDetail() const;
};

}  // namespace ZV::GameList
