#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/services/HttpClient.h"

namespace Engine {

struct HttpRequest::State {
  std::string url;
  std::vector<std::string> headers;
  bool post = false;
  std::string body;
  Ref<Object> owner;  // main thread only
  std::function<void(const HttpResponse&)> onDone;
  HttpClient::Limits limits;  // copied when submitted, so a worker never reads shared settings
  HttpResponse response;      // written by the transport, read on the main thread once done
  bool done = false;          // main thread only
};

namespace internal {

// Marks the request done and runs its callback once, unless its owner is gone; main thread only.
void FinishHttp(HttpRequest::State& state);

}  // namespace internal

}  // namespace Engine
