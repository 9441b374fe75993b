/*
 * Binds the port on the calling thread and listens on a second one, so the port is known before
 * the first request comes.
 */
#include "support/LoopbackHttp.h"

#include <chrono>

namespace Test {

void LoopbackHttp::Start() {
  _port = server.bind_to_any_port("127.0.0.1");
  _thread = std::thread([this] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackHttp::~LoopbackHttp() {
  // Without Start there is no thread, and so nothing to stop or join.
  if (!_thread.joinable()) return;
  server.stop();
  _thread.join();
}

}  // namespace Test
