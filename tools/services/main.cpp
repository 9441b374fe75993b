// tolvu-services SAMPLE_FOLDER FEEDBACK_FILE [--port N]: the local stand-in of the catalogue and
// feedback web services on 127.0.0.1. Prints its address "http://127.0.0.1:PORT" once it listens and
// stops on SIGINT or SIGTERM.

#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ServiceStandIn.h"

int main(int argc, char** argv) {
  if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--port")) {
    std::fprintf(stderr, "usage: tolvu-services SAMPLE_FOLDER FEEDBACK_FILE [--port N]\n");
    return 2;
  }
  const int port = argc == 5 ? std::atoi(argv[4]) : 0;
  // The server's threads inherit the blocked signals; this thread waits for them.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  Tools::ServiceStandIn standIn(argv[1], argv[2]);
  if (standIn.Start(port) == 0) {
    std::fprintf(stderr, "tolvu-services: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  std::printf("%s\n", standIn.baseUrl().c_str());
  std::fflush(stdout);
  int received = 0;
  sigwait(&signals, &received);
  standIn.Stop();
  return 0;
}
