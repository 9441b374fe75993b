// The engine's HTTP client over the browser's fetch, for the build that has no libcurl. The page
// does the work; answers are handed to their requests in the frame after they arrived, as on the
// desktop. The browser also applies its own rules (CORS, mixed content) on top of UrlPolicy's.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <map>

#include "engine/Object.h"
#include "engine/backends/web/WebBackend.h"
#include "engine/internal/HttpInternal.h"
#include "engine/internal/HttpState.h"
#include "engine/internal/Runtime.h"
#include "engine/services/HttpClient.h"
#include "engine/services/UrlPolicy.h"

// clang-format off
EM_JS(void, tolvu_http_start, (int id, const char* method, const char* url, const char* headers, const char* body,
                               int bodyLength, int timeoutMs, double limit),
      { TolvuWeb.httpStart(id, method, url, headers, body, bodyLength, timeoutMs, limit); });
EM_JS(int, tolvu_http_next, (), { return TolvuWeb.httpNext(); });
EM_JS(int, tolvu_http_result, (int id, int field), { return TolvuWeb.httpResult(id, field); });
EM_JS(void, tolvu_http_copy, (int id, char* body, char* error, int errorCapacity),
      { TolvuWeb.httpCopy(id, body, error, errorCapacity); });
// clang-format on

namespace Engine {

namespace {

// The requests of the running Application: a new one starts with none.
struct Requests : internal::RuntimeService {
  HttpClient::Limits limits;
  std::map<int, std::shared_ptr<HttpRequest::State>> inFlight;
  std::vector<std::shared_ptr<HttpRequest::State>> refused;
  int nextId = 1;
};

Requests& TheRequests() { return internal::Runtime::Get().Service<Requests>(); }

}  // namespace

bool WebBackend::Requesting() {
  const Requests& requests = TheRequests();
  return !requests.inFlight.empty() || !requests.refused.empty();
}

HttpRequest HttpClient::Submit(std::shared_ptr<HttpRequest::State> state) {
  Requests& requests = TheRequests();
  HttpRequest request;
  request._state = state;
  if (std::string refused = UrlPolicy::Check(state->url); !refused.empty()) {
    state->response.error = std::move(refused);
    requests.refused.push_back(std::move(state));
    return request;
  }
  std::string joined;
  for (const std::string& header : state->headers) joined += header + '\n';
  const int id = requests.nextId++;
  // The page has no separate connect time-out; the whole request gets the longer of the two.
  const long timeout = std::max(requests.limits.totalTimeoutMs, requests.limits.connectTimeoutMs);
  tolvu_http_start(id, state->post ? "POST" : "GET", state->url.c_str(), joined.c_str(), state->body.data(),
                   static_cast<int>(state->body.size()), static_cast<int>(timeout),
                   static_cast<double>(requests.limits.maxResponseBytes));
  requests.inFlight.emplace(id, std::move(state));
  return request;
}

void HttpClient::SetLimits(Limits limits) { TheRequests().limits = limits; }

void internal::DeliverHttp() {
  Requests* service = internal::Runtime::Get().FindService<Requests>();
  if (!service) return;
  Requests& requests = *service;
  if (!requests.refused.empty()) {
    std::vector<std::shared_ptr<HttpRequest::State>> refused;
    refused.swap(requests.refused);
    for (const auto& state : refused) internal::FinishHttp(*state);
  }
  if (requests.inFlight.empty()) return;
  while (const int id = tolvu_http_next()) {
    const auto found = requests.inFlight.find(id);
    if (found == requests.inFlight.end()) continue;
    const std::shared_ptr<HttpRequest::State> state = found->second;
    requests.inFlight.erase(found);
    HttpResponse& response = state->response;
    response.status = tolvu_http_result(id, 0);
    response.body.resize(static_cast<std::size_t>(tolvu_http_result(id, 1)));
    char error[256] = {};
    tolvu_http_copy(id, response.body.data(), error, sizeof error);
    response.error = error;
    if (response.error.empty() && response.status == 0) response.error = "no answer";
    internal::FinishHttp(*state);
  }
}

}  // namespace Engine
