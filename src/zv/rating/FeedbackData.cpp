/*
 * Collects the fields in an ordered_json, because the default json type would sort the keys
 * alphabetically; dump's indent of -1 keeps the body on one line and leaves non-ASCII text
 * unescaped.
 */
#include "zv/rating/FeedbackData.h"

#include <nlohmann/json.hpp>

namespace ZV::Rate {

std::string FeedbackData::ToJson() const {
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  body["deviceid"] = deviceid.value_or("");
  body["os"] = os.value_or("");
  body["gameName"] = gameName.value_or("");
  body["version"] = version.value_or("");
  body["package"] = package.value_or("");
  body["language"] = language.value_or("");
  body["content"] = content.value_or("");
  body["iOSappid"] = iOSappid.value_or("");
  return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace ZV::Rate
