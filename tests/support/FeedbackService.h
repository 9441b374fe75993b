#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "support/LoopbackHttp.h"

namespace Test {

// The feedback service on a loopback port: it keeps every body it was sent and answers `status`.
// Under "/broken" it answers 500, under "/silent" only after 0.7 s.
class FeedbackService {
 public:
  explicit FeedbackService(int status = 200);
  FeedbackService(const FeedbackService&) = delete;
  FeedbackService& operator=(const FeedbackService&) = delete;

  // The address of the service, `prefix` before its path.
  std::string Url(const std::string& prefix = "") const;
  int port() const { return _http.port(); }
  std::vector<std::string> bodies();
  std::vector<std::string> contentTypes();

 private:
  std::mutex _lock;
  std::vector<std::string> _bodies;
  std::vector<std::string> _contentTypes;
  LoopbackHttp _http;
};

}  // namespace Test
