#pragma once

#include <httplib.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Test {

// The feedback service on a loopback port: it keeps every body it was sent and answers `status`.
// Under "/broken" it answers 500, under "/silent" only after 0.7 s.
class FeedbackService {
 public:
  explicit FeedbackService(int status = 200);
  ~FeedbackService();
  FeedbackService(const FeedbackService&) = delete;
  FeedbackService& operator=(const FeedbackService&) = delete;

  // The address of the service, `prefix` before its path.
  std::string Url(const std::string& prefix = "") const;
  int port() const { return _port; }
  std::vector<std::string> bodies();
  std::vector<std::string> contentTypes();

 private:
  httplib::Server _server;
  int _port = 0;
  std::thread _thread;
  std::mutex _lock;
  std::vector<std::string> _bodies;
  std::vector<std::string> _contentTypes;
};

}  // namespace Test
