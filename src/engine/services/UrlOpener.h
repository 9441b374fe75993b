#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Opens a web address or a store link with the platform, through the running Application's
// backend: the desktop hands it to the system's browser, headless it is only logged. Every address
// asked for is recorded for tests, whatever became of it.
class UrlOpener {
 public:
  // Where a store link "market://details?id=ID" leads on a desktop: this prefix + "details?id=ID".
  static constexpr const char* STORE_WEB_PREFIX_KEY = "services.androidStoreWebPrefix";
  static constexpr const char* DEFAULT_STORE_WEB_PREFIX = "https://play.google.com/store/apps/";

  static void OpenURL(const std::string& url);
  // The address a desktop opens for `url`: a store link becomes the store's web page, an http(s)
  // address stays as it is; empty for anything else (files, other programs' schemes).
  static std::string DesktopAddress(std::string_view url);

  // Every address asked for in this run.
  static const std::vector<std::string>& openedUrls();
};

}  // namespace Engine
