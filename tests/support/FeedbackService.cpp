/*
 * Answers feedback posts on a local HTTP server and records what arrives, so that tests can
 * compare it. Handlers run on the server's side while a test reads, so both take the same lock.
 */
#include "support/FeedbackService.h"

#include <chrono>
#include <thread>

#include "zv/rating/Feedback.h"

namespace Test {

FeedbackService::FeedbackService(int status) {
  const std::string tail = ZV::Rate::Feedback::FEEDBACK_TAIL;
  _http.server.Post(tail, [this, status](const httplib::Request& request, httplib::Response& response) {
    const std::lock_guard<std::mutex> lock(_lock);
    _bodies.push_back(request.body);
    _contentTypes.push_back(request.get_header_value("Content-Type"));
    response.status = status;
  });
  _http.server.Post("/broken" + tail,
                    [](const httplib::Request&, httplib::Response& response) { response.status = 500; });
  _http.server.Post("/silent" + tail, [](const httplib::Request&, httplib::Response& response) {
    // The delay lets a test see how a sender copes with a late answer.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    response.status = 200;
  });
  // The routes are registered before the server starts, so no request can arrive too early.
  _http.Start();
}

std::string FeedbackService::Url(const std::string& prefix) const {
  return _http.Url(prefix + ZV::Rate::Feedback::FEEDBACK_TAIL);
}

std::vector<std::string> FeedbackService::bodies() {
  const std::lock_guard<std::mutex> lock(_lock);
  // Returns a copy made under the lock, so later requests do not change what the caller holds.
  return _bodies;
}

std::vector<std::string> FeedbackService::contentTypes() {
  const std::lock_guard<std::mutex> lock(_lock);
  return _contentTypes;
}

}  // namespace Test
