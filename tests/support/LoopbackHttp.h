#pragma once

#include <httplib.h>

#include <string>
#include <thread>

namespace Test {

// A real HTTP server on a loopback port of its own, for the length of a test: routes are set on
// `server`, then Start listens. Declared after whatever its routes write to, so it stops first.
class LoopbackHttp {
 public:
  LoopbackHttp() = default;
  ~LoopbackHttp();
  LoopbackHttp(const LoopbackHttp&) = delete;
  LoopbackHttp& operator=(const LoopbackHttp&) = delete;

  // Returns once the server answers.
  void Start();
  int port() const { return _port; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

  httplib::Server server;

 private:
  int _port = 0;
  std::thread _thread;
};

}  // namespace Test
