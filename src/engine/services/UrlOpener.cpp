/*
 * Records and logs each address asked for, then gives it unchanged to the Runtime's backend if
 * there is one. Turning a store link into a web address is a separate step, DesktopAddress, which
 * OpenURL does not call.
 */
#include "engine/services/UrlOpener.h"

#include <algorithm>
#include <cctype>

#include "engine/Backend.h"
#include "engine/Log.h"
#include "engine/internal/Runtime.h"
#include "engine/services/SettingsStore.h"

namespace Engine {

namespace {

struct OpenedUrls : internal::RuntimeService {
  std::vector<std::string> urls;
};

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

// Refuses blanks, control characters and DEL; bytes from 0x80 up pass, and so does an empty text.
bool Printable(std::string_view text) {
  return std::none_of(text.begin(), text.end(),
                      [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
}

// Without '&', '#', '%' or '/' in the id, it cannot add anything else to the web address built
// from it.
bool IsPackageName(std::string_view id) {
  return !id.empty() &&
         std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '_'; });
}

}  // namespace

void UrlOpener::OpenURL(const std::string& url) {
  internal::Runtime& runtime = internal::Runtime::Get();
  runtime.Service<OpenedUrls>().urls.push_back(url);
  Log::Info("Opening URL {}", url);
  if (runtime.backend) runtime.backend->OpenURL(url);
}

std::string UrlOpener::DesktopAddress(std::string_view url) {
  if (!Printable(url)) return {};
  static constexpr std::string_view STORE_LINK = "market://details?id=";
  if (StartsWithNoCase(url, STORE_LINK)) {
    const std::string_view id = url.substr(STORE_LINK.size());
    if (!IsPackageName(id)) return {};
    // The prefix is looked up at each call and comes from an editable file, so it is checked like
    // the address itself; a plain http prefix gives an empty result.
    const std::string prefix = SettingsStore::Main().GetString(STORE_WEB_PREFIX_KEY, DEFAULT_STORE_WEB_PREFIX);
    if (!StartsWithNoCase(prefix, "https://") || !Printable(prefix)) return {};
    return prefix + "details?id=" + std::string(id);
  }
  if (StartsWithNoCase(url, "https://") || StartsWithNoCase(url, "http://")) return std::string(url);
  return {};
}

const std::vector<std::string>& UrlOpener::openedUrls() { return internal::Runtime::Get().Service<OpenedUrls>().urls; }

}  // namespace Engine
