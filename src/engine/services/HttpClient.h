#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Object;

struct HttpResponse {
  long status = 0;  // the HTTP status; 0 when no answer came
  std::string body;
  std::string error;  // why there is no answer, or why it was cut off; empty when it came whole
  bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

// One request in flight. Done only on the main thread, in the frame after the answer arrived, so
// a routine can wait for it with `co_await WaitUntil{[&request] { return request.isDone(); }}`.
class HttpRequest {
 public:
  bool isDone() const;
  const HttpResponse& response() const;
  struct State;

 private:
  friend class HttpClient;
  std::shared_ptr<State> _state;
};

// GET and POST over HTTP(S) with libcurl on a worker thread of the running Application; a frame
// never waits for the network. Only addresses that UrlPolicy allows are asked (https with verified
// certificates, or http to this machine); every request has connect and total time-outs, and an
// answer larger than maxResponseBytes is cut off and reported as an error. A request's callback
// is bound to its receiver, which every request names: it never runs once the receiver is destroyed.
class HttpClient {
 public:
  struct Limits {
    long connectTimeoutMs = 10'000;
    long totalTimeoutMs = 30'000;
    std::size_t maxResponseBytes = 8u << 20;
  };

  static HttpRequest Get(const Object* receiver, const std::string& url, const std::vector<std::string>& headers = {},
                         std::function<void(const HttpResponse&)> onDone = nullptr);
  static HttpRequest Post(const Object* receiver, const std::string& url, const std::vector<std::string>& headers,
                          std::string body, std::function<void(const HttpResponse&)> onDone = nullptr);
  static void SetLimits(Limits limits);

 private:
  static HttpRequest Submit(std::shared_ptr<HttpRequest::State> state);
};

}  // namespace Engine
