#include "support/FeedbackService.h"

#include <chrono>

#include "zv/rating/Feedback.h"

namespace Test {

FeedbackService::FeedbackService(int status) {
  const std::string tail = ZV::Rate::Feedback::FEEDBACK_TAIL;
  _server.Post(tail, [this, status](const httplib::Request& request, httplib::Response& response) {
    const std::lock_guard<std::mutex> lock(_lock);
    _bodies.push_back(request.body);
    _contentTypes.push_back(request.get_header_value("Content-Type"));
    response.status = status;
  });
  _server.Post("/broken" + tail, [](const httplib::Request&, httplib::Response& response) { response.status = 500; });
  _server.Post("/silent" + tail, [](const httplib::Request&, httplib::Response& response) {
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    response.status = 200;
  });
  _port = _server.bind_to_any_port("127.0.0.1");
  _thread = std::thread([this] { _server.listen_after_bind(); });
  while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FeedbackService::~FeedbackService() {
  _server.stop();
  _thread.join();
}

std::string FeedbackService::Url(const std::string& prefix) const {
  return "http://127.0.0.1:" + std::to_string(_port) + prefix + ZV::Rate::Feedback::FEEDBACK_TAIL;
}

std::vector<std::string> FeedbackService::bodies() {
  const std::lock_guard<std::mutex> lock(_lock);
  return _bodies;
}

std::vector<std::string> FeedbackService::contentTypes() {
  const std::lock_guard<std::mutex> lock(_lock);
  return _contentTypes;
}

}  // namespace Test
