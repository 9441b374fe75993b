#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace Tools {

// A local stand-in of the maker's two web services, on a loopback port:
//   GET  /incoming_webhook/rawdata                  the sample folder's rawdata.json, as it is
//   GET  /incoming_webhook/image?_id=ID&lang=LANG   the folder's ID_LANG.png, wrapped as the service
//                                                   wraps pictures; 404 when there is none
//   POST /incoming_webhook/sendfeedback             appends the body as one line to the feedback file
class ServiceStandIn {
 public:
  static constexpr std::size_t MAX_FEEDBACK_BYTES = 64 * 1024;

  ServiceStandIn(std::filesystem::path sampleFolder, std::filesystem::path feedbackFile);
  ~ServiceStandIn();
  ServiceStandIn(const ServiceStandIn&) = delete;
  ServiceStandIn& operator=(const ServiceStandIn&) = delete;

  // Listens on 127.0.0.1 at the port (0: any free one) on a thread of its own; the port, or 0 when
  // it could not listen.
  int Start(int port = 0);
  void Stop();

  std::string baseUrl() const;
  // "GET /incoming_webhook/rawdata", "GET /incoming_webhook/image?_id=a&lang=en", ... in order.
  std::vector<std::string> requests() const;
  void ClearRequests();

  // The wrapping of a picture file in an image answer.
  static std::string ImageAnswer(const std::vector<std::uint8_t>& pictureFile);

 private:
  void Record(std::string line);

  std::filesystem::path _sampleFolder;
  std::filesystem::path _feedbackFile;
  std::unique_ptr<httplib::Server> _server;
  std::thread _thread;
  int _port = 0;
  mutable std::mutex _lock;
  std::vector<std::string> _requests;
};

}  // namespace Tools
