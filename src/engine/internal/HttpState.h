#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Callback.h"
#include "engine/Object.h"
#include "engine/services/HttpClient.h"

namespace Engine {

struct HttpRequest::State {
  std::string url;
  std::vector<std::string> headers;
  bool post = false;
  std::string body;
  Callback<void(const HttpResponse&)> onDone;  // main thread only
  HttpClient::Limits limits;                   // copied when submitted, so a worker never reads shared settings
  HttpResponse response;                       // written by the transport, read on the main thread once done
  bool done = false;                           // main thread only
};

namespace internal {

// Marks the request done and runs its callback once, unless its receiver is gone; main thread only.
void FinishHttp(HttpRequest::State& state);

}  // namespace internal

}  // namespace Engine
