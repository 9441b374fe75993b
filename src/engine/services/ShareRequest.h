#pragma once

#include <filesystem>
#include <string>

namespace Engine {

// What is handed to the platform's share sheet: a text, a file to go with it, the title of the
// chooser of apps and the file's kind.
struct ShareRequest {
  std::string text;
  std::filesystem::path file;
  std::string chooserTitle;
  std::string mimeType;
  bool operator==(const ShareRequest&) const = default;
};

}  // namespace Engine
