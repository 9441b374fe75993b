#pragma once

#include <string>
#include <string_view>

namespace Engine {

// Which addresses the game may talk to: https anywhere (certificates verified by the HTTP client),
// plain http only to this machine (a local stand-in of a service). Everything that sends a request
// goes through the HTTP client, which asks here.
class UrlPolicy {
 public:
  // Empty when the address may be used; otherwise why not, for a log line.
  static std::string Check(std::string_view url);
  // A query value as a URL carries it: every byte but letters, digits and "-._~" percent-encoded.
  static std::string EncodeQueryValue(std::string_view value);
};

}  // namespace Engine
