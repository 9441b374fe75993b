/*
 * Serves a sample catalogue and collects feedback over HTTP on the loopback address. The
 * constructor registers all routes; `Start` then binds the port and runs the server on its own
 * thread, and `Stop`, also called by the destructor, ends that thread. The handlers run on the
 * server's threads while the owner may call `requests` or `ClearRequests`, so `_lock` guards the
 * request log, and it also keeps feedback lines from mixing in the file. CORS headers are added in
 * one place, after routing.
 */
#include "ServiceStandIn.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/services/Base64.h"

namespace Tools {

namespace {

// True for 1 to 64 ASCII letters, digits, '_' or '-'. Neither '.' nor '/' passes, so "../a" is
// refused, and so is a parameter missing from the request, which reads as an empty string.
bool IsPlain(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (const char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
      return false;
  return true;
}

// A page served from this machine (scripts/web) calls the stand-in from its own origin, another
// port; only such pages are answered with CORS headers, so no site a browser visits can read the
// sample or post feedback through it.
bool IsLoopbackOrigin(const std::string& origin) {
  for (const char* prefix : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
    const std::string start(prefix);
    if (origin.compare(0, start.size(), start) != 0) continue;
    const std::string rest = origin.substr(start.size());
    if (rest.empty()) return true;
    if (rest.size() < 2 || rest.size() > 6 || rest[0] != ':') return false;
    for (std::size_t i = 1; i < rest.size(); ++i)
      if (rest[i] < '0' || rest[i] > '9') return false;
    return true;
  }
  return false;
}

void AllowLoopbackPages(const httplib::Request& request, httplib::Response& response) {
  const std::string origin = request.get_header_value("Origin");
  if (!IsLoopbackOrigin(origin)) return;
  response.set_header("Access-Control-Allow-Origin", origin);
  // The allowed origin differs from caller to caller, so a cache must not reuse one origin's
  // answer for another.
  response.set_header("Vary", "Origin");
}

// `found` tells a missing file from an empty one, since both return no bytes.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& file, bool& found) {
  std::ifstream in(file, std::ios::binary);
  found = static_cast<bool>(in);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

ServiceStandIn::ServiceStandIn(std::filesystem::path sampleFolder, std::filesystem::path feedbackFile)
    : _sampleFolder(std::move(sampleFolder)),
      _feedbackFile(std::move(feedbackFile)),
      _server(std::make_unique<httplib::Server>()) {
  httplib::Server& server = *_server;
  server.set_payload_max_length(MAX_FEEDBACK_BYTES);
  server.set_post_routing_handler(&AllowLoopbackPages);
  // The browser asks before it posts JSON from another origin.
  server.Options(R"(/incoming_webhook/[a-z]+)", [](const httplib::Request& request, httplib::Response& response) {
    response.status = 204;
    // Without these headers the browser does not send its JSON post. The allowed origin itself is
    // added by the post-routing handler.
    if (!IsLoopbackOrigin(request.get_header_value("Origin"))) return;
    response.set_header("Access-Control-Allow-Methods", "GET, POST");
    response.set_header("Access-Control-Allow-Headers", "Content-Type");
    response.set_header("Access-Control-Max-Age", "600");
  });
  server.Get("/incoming_webhook/rawdata", [this](const httplib::Request& request, httplib::Response& response) {
    Record("GET " + request.path);
    bool found = false;
    const auto list = ReadFile(_sampleFolder / "rawdata.json", found);
    if (!found) {
      response.status = 404;
      return;
    }
    response.set_content(std::string(list.begin(), list.end()), "application/json");
  });
  server.Get("/incoming_webhook/image", [this](const httplib::Request& request, httplib::Response& response) {
    const std::string id = request.get_param_value("_id");
    const std::string lang = request.get_param_value("lang");
    // Logged as asked, before the names are checked, so requests answered with 404 appear in the
    // log too.
    Record("GET " + request.path + "?_id=" + id + "&lang=" + lang);
    bool found = false;
    // Plain names only, so a request cannot reach a file outside the sample folder.
    const auto picture = IsPlain(id) && IsPlain(lang) ? ReadFile(_sampleFolder / (id + "_" + lang + ".png"), found)
                                                      : std::vector<std::uint8_t>{};
    if (!found) {
      response.status = 404;
      return;
    }
    response.set_content(ImageAnswer(picture), "application/json");
  });
  server.Post("/incoming_webhook/sendfeedback", [this](const httplib::Request& request, httplib::Response& response) {
    Record("POST " + request.path);
    // Taken only after `Record` has returned: `Record` locks the same mutex, which is not
    // recursive, so calling it under this lock would deadlock.
    const std::lock_guard<std::mutex> lock(_lock);
    std::ofstream out(_feedbackFile, std::ios::app | std::ios::binary);
    // One record a line: a line break inside a body is kept as an escape.
    std::string line;
    for (const char c : request.body) line += c == '\n' ? std::string("\\n") : std::string(1, c);
    out << line << '\n';
    // A file that could not be opened fails here as well, because the stream is already in its
    // failed state.
    if (!out.flush()) {
      response.status = 500;
      return;
    }
    response.set_content(R"({"status":"ok"})", "application/json");
  });
}

// Needed because destroying a `std::thread` that is still joinable terminates the program.
ServiceStandIn::~ServiceStandIn() { Stop(); }

int ServiceStandIn::Start(int port) {
  // Binding happens on the caller's thread, so the port, or the failure, is known before the
  // server thread exists.
  _port = port == 0 ? _server->bind_to_any_port("127.0.0.1") : (_server->bind_to_port("127.0.0.1", port) ? port : -1);
  if (_port <= 0) {
    _port = 0;
    return 0;
  }
  // `listen_after_bind` blocks until the server stops, hence the thread. The wait below holds the
  // caller until the server is running. A second `Start` needs a `Stop` first, as a joinable
  // thread cannot be assigned to.
  _thread = std::thread([this] { _server->listen_after_bind(); });
  while (!_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return _port;
}

void ServiceStandIn::Stop() {
  // Makes a repeated `Stop`, or one without a successful `Start`, do nothing.
  if (!_thread.joinable()) return;
  _server->stop();
  _thread.join();
}

std::string ServiceStandIn::baseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }

std::vector<std::string> ServiceStandIn::requests() const {
  // The copy is made under the lock, so the caller can read it while new requests arrive.
  const std::lock_guard<std::mutex> lock(_lock);
  return _requests;
}

void ServiceStandIn::ClearRequests() {
  const std::lock_guard<std::mutex> lock(_lock);
  _requests.clear();
}

std::string ServiceStandIn::ImageAnswer(const std::vector<std::uint8_t>& pictureFile) {
  // The picture is encoded twice, so a reader must decode twice: the bytes 89 50 4E become "iVBO",
  // and that text becomes "aVZCTw==".
  const std::string inner = Engine::Base64::Encode(pictureFile);
  const std::string outer =
      Engine::Base64::Encode(std::span(reinterpret_cast<const std::uint8_t*>(inner.data()), inner.size()));
  return nlohmann::json{{"$binary", {{"base64", outer}, {"subType", "00"}}}}.dump();
}

void ServiceStandIn::Record(std::string line) {
  const std::lock_guard<std::mutex> lock(_lock);
  _requests.push_back(std::move(line));
}

}  // namespace Tools
