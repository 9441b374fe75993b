#pragma once

#include <vector>

#include "engine/services/ShareRequest.h"

namespace Engine {

// The platform's native share sheet, through the running Application's backend: the desktop puts
// the text on the clipboard and opens the file's folder, headless the call is only logged. Every
// request of the run is recorded for tests, whatever became of it.
class ShareSheet {
 public:
  void Share(const ShareRequest& request);

  static const std::vector<ShareRequest>& sharedItems();
};

}  // namespace Engine
