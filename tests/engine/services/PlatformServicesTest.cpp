/*
 * Tests the services that tie the program to its surroundings: the identity values it reports and
 * the opening of addresses. The tests start an Application on the headless backend, mostly over
 * temporary folders, and then use the services' static functions. The settings store links them,
 * since it keeps the device id and can override the package name and the store's address prefix.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/services/AppIdentity.h"
#include "engine/services/SettingsStore.h"
#include "engine/services/UrlOpener.h"
#include "support/ScopedAppFolders.h"

using namespace Engine;

TEST(AppIdentity, TheDeviceIdIsMadeOnceAndKeptInTheSettingsFile) {
  ::Test::ScopedAppFolders folders;
  HeadlessBackend backend;
  std::string id;
  {
    // No Save is called here, so the id has to reach the file without the caller's help by the
    // time this application is gone.
    Application first(backend, folders.config());
    id = AppIdentity::deviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(AppIdentity::deviceUniqueIdentifier(), id);
  }

  // A later start reads it from the file.
  Application second(backend, folders.config());
  // Looks at the stored value before asking the service, which could itself write a fresh id under
  // this key.
  EXPECT_EQ(SettingsStore::Main().GetString(AppIdentity::DEVICE_ID_KEY), id);
  EXPECT_EQ(AppIdentity::deviceUniqueIdentifier(), id);

  // A damaged entry is replaced, never sent as it is.
  SettingsStore::Main().SetString(AppIdentity::DEVICE_ID_KEY, "not an id\"");
  const std::string fresh = AppIdentity::deviceUniqueIdentifier();
  EXPECT_EQ(fresh.size(), 32u);
  EXPECT_NE(fresh, id);
}

TEST(AppIdentity, NameAndVersionComeFromTheBuildAndThePackageFromASetting) {
  ::Test::ScopedAppFolders folders;
  HeadlessBackend backend;
  Application app(backend, folders.config());
  EXPECT_EQ(AppIdentity::productName(), "tolvu");
  EXPECT_FALSE(AppIdentity::version().empty());
  EXPECT_EQ(AppIdentity::packageIdentifier(), AppIdentity::DEFAULT_PACKAGE_IDENTIFIER);
  SettingsStore::Main().SetString(AppIdentity::PACKAGE_IDENTIFIER_KEY, "com.example.numbers");
  EXPECT_EQ(AppIdentity::packageIdentifier(), "com.example.numbers");

  LogCapture log;
  SettingsStore::Main().SetString(AppIdentity::PACKAGE_IDENTIFIER_KEY, "x&evil=1");
  // Put into an address, a name with an ampersand would add a parameter of its own, so the default
  // is answered instead and one line is logged.
  EXPECT_EQ(AppIdentity::packageIdentifier(), AppIdentity::DEFAULT_PACKAGE_IDENTIFIER);
  EXPECT_EQ(log.Count("is not a package name"), 1);
}

TEST(UrlOpener, HeadlessTheAddressIsLoggedAndRecorded) {
  HeadlessBackend backend;
  Application app(backend);
  LogCapture log;
  UrlOpener::OpenURL("market://details?id=org.tolvu.game");
  EXPECT_EQ(UrlOpener::openedUrls(), std::vector<std::string>{"market://details?id=org.tolvu.game"});
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"Opening URL market://details?id=org.tolvu.game"});
}

TEST(UrlOpener, TheDesktopOpensWebAddressesAndTurnsStoreLinksIntoTheStoresPage) {
  ::Test::ScopedAppFolders folders;
  HeadlessBackend backend;
  Application app(backend, folders.config());
  // An empty result means the address is refused: for an id that is empty or holds an ampersand, a
  // scheme other than http, https or market, or a space.
  const struct {
    const char* url;
    const char* opened;
  } cases[] = {
      {"market://details?id=org.tolvu.game", "https://play.google.com/store/apps/details?id=org.tolvu.game"},
      {"https://example.org/help", "https://example.org/help"},
      {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/"},
      {"market://details?id=a&b=c", ""},
      {"market://details?id=", ""},
      {"file:///etc/passwd", ""},
      {"javascript:alert(1)", ""},
      {"https://example.org/a b", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlOpener::DesktopAddress(c.url), c.opened) << c.url;

  SettingsStore::Main().SetString(UrlOpener::STORE_WEB_PREFIX_KEY, "https://store.example/apps/");
  EXPECT_EQ(UrlOpener::DesktopAddress("market://details?id=x.y"), "https://store.example/apps/details?id=x.y");
  SettingsStore::Main().SetString(UrlOpener::STORE_WEB_PREFIX_KEY, "file:///tmp/");
  // A prefix that is not a web address gives no address at all; the built-in one is not used in
  // its place.
  EXPECT_EQ(UrlOpener::DesktopAddress("market://details?id=x.y"), "");
}
