#pragma once

#include <string>

namespace Engine {

// Who the app is and which device it runs on, as a phone platform would tell: the product name and
// version come from the build; the package identifier and the other store's app id are settings; the
// device identifier is a random one made at the first ask and kept in the settings store. No
// hardware serial is ever read.
class AppIdentity {
 public:
  static constexpr const char* PACKAGE_IDENTIFIER_KEY = "app.packageIdentifier";
  static constexpr const char* DEFAULT_PACKAGE_IDENTIFIER = "org.tolvu.game";
  static constexpr const char* OTHER_STORE_APP_ID_KEY = "app.iosAppId";
  static constexpr const char* DEVICE_ID_KEY = "device.id";

  static std::string productName();
  static std::string version();
  // The setting when it reads as a package name (letters, digits, "." and "_"), else the default:
  // it becomes part of a store link.
  static std::string packageIdentifier();
  // The app's numeric id in the other mobile platform's store; empty when not configured.
  static std::string otherStoreAppId();
  // 32 lowercase hexadecimal digits, made once and saved with the settings.
  static std::string deviceUniqueIdentifier();
};

}  // namespace Engine
