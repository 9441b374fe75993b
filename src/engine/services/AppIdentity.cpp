/*
 * Builds the app's identity strings from build macros and from the main settings store. Nothing is
 * cached, so each call to a settings-backed method reads the store again. Two stored values are
 * checked for shape on the way out: a bad package identifier is replaced by the default for that
 * call only, while a bad device identifier is replaced by a new one that is stored and saved.
 */
#include "engine/services/AppIdentity.h"

#include <algorithm>
#include <cctype>
#include <random>

#include "engine/Log.h"
#include "engine/services/SettingsStore.h"

#ifndef TOLVU_PRODUCT_NAME
#error "the build defines TOLVU_PRODUCT_NAME and TOLVU_VERSION for this file"
#endif

namespace Engine {

namespace {

bool IsPackageName(const std::string& value) {
  if (value.empty() || value.size() > 200 || value.front() == '.' || value.back() == '.') return false;
  // The character classes require a value in the range of unsigned char; a negative char from a
  // non-ASCII byte would be undefined behaviour.
  return std::all_of(value.begin(), value.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '_'; });
}

bool IsDeviceId(const std::string& value) {
  return value.size() == 32 && std::all_of(value.begin(), value.end(),
                                           [](unsigned char c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); });
}

// From the operating system's random source, not the game's seeded one: two devices started
// with the same seed must not share an identifier.
std::string MakeDeviceId() {
  static constexpr char HEX[] = "0123456789abcdef";
  std::random_device source;
  std::string id;
  id.reserve(32);
  for (int word = 0; word < 8; ++word) {
    const unsigned int bits = source();
    // Takes the low 16 bits of each word, lowest nibble first: 0xABCD appends "dcba". Eight words
    // of four digits give the 32 that IsDeviceId demands.
    for (int nibble = 0; nibble < 4; ++nibble) id += HEX[(bits >> (4 * nibble)) & 0xF];
  }
  return id;
}

}  // namespace

std::string AppIdentity::productName() { return TOLVU_PRODUCT_NAME; }

std::string AppIdentity::version() { return TOLVU_VERSION; }

std::string AppIdentity::packageIdentifier() {
  const std::string value = SettingsStore::Main().GetString(PACKAGE_IDENTIFIER_KEY, DEFAULT_PACKAGE_IDENTIFIER);
  if (IsPackageName(value)) return value;
  Log::Warning("The setting {} is not a package name; using {}", PACKAGE_IDENTIFIER_KEY, DEFAULT_PACKAGE_IDENTIFIER);
  return DEFAULT_PACKAGE_IDENTIFIER;
}

std::string AppIdentity::otherStoreAppId() { return SettingsStore::Main().GetString(OTHER_STORE_APP_ID_KEY); }

std::string AppIdentity::deviceUniqueIdentifier() {
  SettingsStore& settings = SettingsStore::Main();
  std::string id = settings.GetString(DEVICE_ID_KEY);
  if (IsDeviceId(id)) return id;
  id = MakeDeviceId();
  settings.SetString(DEVICE_ID_KEY, id);
  // Saved at once, so that the next start reads this identifier back instead of making another.
  settings.Save();
  return id;
}

}  // namespace Engine
