/*
 * Keeps each share request in a list held as a service of the current Runtime, logs it, then
 * passes it to the backend if there is one.
 */
#include "engine/services/ShareSheet.h"

#include "engine/Backend.h"
#include "engine/Log.h"
#include "engine/internal/Runtime.h"

namespace Engine {

namespace {

struct SharedItems : internal::RuntimeService {
  std::vector<ShareRequest> items;
};

}  // namespace

void ShareSheet::Share(const ShareRequest& request) {
  internal::Runtime& runtime = internal::Runtime::Get();
  runtime.Service<SharedItems>().items.push_back(request);
  Log::Info("Sharing \"{}\" with {} ({}, chooser \"{}\")", request.text, request.file.string(), request.mimeType,
            request.chooserTitle);
  // Without a backend the request has still been recorded and logged.
  if (runtime.backend) runtime.backend->Share(request);
}

const std::vector<ShareRequest>& ShareSheet::sharedItems() {
  return internal::Runtime::Get().Service<SharedItems>().items;
}

}  // namespace Engine
