#pragma once

#include <optional>
#include <string>

namespace ZV::Rate {

// The feedback record, in the order of the members of the upload body. A field that was never set
// is empty here and an empty string in the body; the panel tells the two apart at its start.
struct FeedbackData {
  std::optional<std::string> deviceid;
  std::optional<std::string> os;
  std::optional<std::string> gameName;
  std::optional<std::string> version;
  std::optional<std::string> package;
  std::optional<std::string> language;
  std::optional<std::string> content;
  std::optional<std::string> iOSappid;

  // One compact JSON object of eight string members in the order above, UTF-8; bytes that are not
  // UTF-8 become U+FFFD rather than failing the upload.
  std::string ToJson() const;
};

}  // namespace ZV::Rate
