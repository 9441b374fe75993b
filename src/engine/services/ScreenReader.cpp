/*
 * Adds each announced line to a list held by the runtime, then passes it to the backend if there
 * is one, so lines are recorded even without a backend.
 */
#include "engine/services/ScreenReader.h"

#include "engine/Backend.h"
#include "engine/internal/Runtime.h"

namespace Engine {

namespace {

struct Lines : internal::RuntimeService {
  std::vector<std::string> said;
};

}  // namespace

void ScreenReader::Announce(const std::string& text) {
  internal::Runtime& runtime = internal::Runtime::Get();
  runtime.Service<Lines>().said.push_back(text);
  if (runtime.backend) runtime.backend->Announce(text);
}

const std::vector<std::string>& ScreenReader::announcements() { return internal::Runtime::Get().Service<Lines>().said; }

}  // namespace Engine
