// What every transport of HttpClient shares: the requests' own state, how a request is made and
// how a finished one is handed back. Submit and the delivery belong to the transport.
#include "engine/internal/HttpState.h"

namespace Engine {

bool HttpRequest::isDone() const { return _state && _state->done; }

const HttpResponse& HttpRequest::response() const {
  static const HttpResponse none;
  return _state ? _state->response : none;
}

HttpRequest HttpClient::Get(const Object* receiver, const std::string& url, const std::vector<std::string>& headers,
                            std::function<void(const HttpResponse&)> onDone) {
  auto state = std::make_shared<HttpRequest::State>();
  state->url = url;
  state->headers = headers;
  state->onDone = {receiver, std::move(onDone)};
  return Submit(std::move(state));
}

HttpRequest HttpClient::Post(const Object* receiver, const std::string& url, const std::vector<std::string>& headers,
                             std::string body, std::function<void(const HttpResponse&)> onDone) {
  auto state = std::make_shared<HttpRequest::State>();
  state->url = url;
  state->headers = headers;
  state->post = true;
  state->body = std::move(body);
  state->onDone = {receiver, std::move(onDone)};
  return Submit(std::move(state));
}

void internal::FinishHttp(HttpRequest::State& state) {
  state.done = true;
  const auto callback = std::move(state.onDone);
  state.onDone = nullptr;
  callback(state.response);
}

}  // namespace Engine
