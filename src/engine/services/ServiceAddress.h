#pragma once

#include <string>
#include <string_view>

namespace Engine {

// The addresses of the web services. Each is a setting; the Application's configuration can point
// every service at one local stand-in instead (scripts/play does, with tools/services), without
// touching the settings.
class ServiceAddress {
 public:
  // The setting's value, or with a stand-in its base address followed by the service's fixed tail
  // ("/incoming_webhook/rawdata", say).
  static std::string Get(std::string_view settingKey, std::string_view tail);
};

}  // namespace Engine
