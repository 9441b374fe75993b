#include "engine/services/HttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/internal/HttpInternal.h"
#include "engine/internal/HttpState.h"
#include "engine/internal/Runtime.h"
#include "engine/internal/SharedLibrary.h"
#include "engine/services/UrlPolicy.h"

namespace Engine {

namespace {

// libcurl and the libraries it brings are loaded on the worker with the first request, so a game
// that starts without going online never pays for loading them.
struct Curl {
  // The types come from curl's header through decltype, which does not use the functions
  // themselves, so the program needs no link-time dependency on the library.
  decltype(&::curl_global_init) global_init = nullptr;
  decltype(&::curl_multi_init) multi_init = nullptr;
  decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&::curl_multi_wakeup) multi_wakeup = nullptr;
  decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&::curl_multi_perform) multi_perform = nullptr;
  decltype(&::curl_multi_poll) multi_poll = nullptr;
  decltype(&::curl_multi_info_read) multi_info_read = nullptr;
  decltype(&::curl_easy_init) easy_init = nullptr;
  decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&::curl_easy_setopt) easy_setopt = nullptr;
  decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&::curl_easy_strerror) easy_strerror = nullptr;
  decltype(&::curl_slist_append) slist_append = nullptr;
  decltype(&::curl_slist_free_all) slist_free_all = nullptr;
};

// The library, loaded once for the process; null with the reason when it cannot be.
const Curl* LoadCurl(std::string& error) {
  static Curl curl;
  static bool loaded = false;
  static std::string failure;
  static std::once_flag once;
  std::call_once(once, [] {
    constexpr const char* LIBRARY = "libcurl.so.4";
    std::string why;
    const internal::SharedLibrary library = internal::SharedLibrary::Open(LIBRARY, why);
    if (!library) {
      failure = std::string("cannot load ") + LIBRARY + ": " + why;
      return;
    }
    loaded =
        library.Find("curl_global_init", curl.global_init) && library.Find("curl_multi_init", curl.multi_init) &&
        library.Find("curl_multi_cleanup", curl.multi_cleanup) &&
        library.Find("curl_multi_wakeup", curl.multi_wakeup) &&
        library.Find("curl_multi_add_handle", curl.multi_add_handle) &&
        library.Find("curl_multi_remove_handle", curl.multi_remove_handle) &&
        library.Find("curl_multi_perform", curl.multi_perform) && library.Find("curl_multi_poll", curl.multi_poll) &&
        library.Find("curl_multi_info_read", curl.multi_info_read) && library.Find("curl_easy_init", curl.easy_init) &&
        library.Find("curl_easy_cleanup", curl.easy_cleanup) && library.Find("curl_easy_setopt", curl.easy_setopt) &&
        library.Find("curl_easy_getinfo", curl.easy_getinfo) &&
        library.Find("curl_easy_strerror", curl.easy_strerror) &&
        library.Find("curl_slist_append", curl.slist_append) &&
        library.Find("curl_slist_free_all", curl.slist_free_all);
    if (!loaded) {
      failure = std::string(LIBRARY) + " lacks a function the client uses";
    } else if (curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      loaded = false;
      failure = "libcurl does not start";
    }
  });
  error = failure;
  return loaded ? &curl : nullptr;
}

// One running request, held by the worker through a unique_ptr because libcurl keeps its raw
// address for Collect and for finding it again on completion; the address must not move when the
// list grows. It also keeps alive what libcurl only points to: the header list and, through state,
// the request body.
struct Transfer {
  std::shared_ptr<HttpRequest::State> state;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  std::size_t limit = 0;
  bool tooLarge = false;
};

// Called by libcurl for each piece of the answer. Returning fewer bytes than offered aborts the
// transfer. With a limit of 1000 and 900 bytes held, a piece of 200 is refused whole, and the 900
// are still passed on beside the error.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (transfer->body.size() + bytes > transfer->limit) {
    transfer->tooLarge = true;
    return 0;  // makes libcurl stop this transfer
  }
  transfer->body.append(data, bytes);
  return bytes;
}

// The worker: one multi handle, one easy handle per request, woken when a request arrives.
class Worker {
 public:
  void Submit(std::shared_ptr<HttpRequest::State> state) {
    CURLM* multi = nullptr;
    {
      const std::lock_guard<std::mutex> lock(_lock);
      // Set once libcurl has proved unusable. The worker thread has ended by then, so a request
      // queued now would never be picked up.
      if (!_unavailable.empty()) {
        Fail(std::move(state));
        return;
      }
      _incoming.push_back(std::move(state));
      // The thread is started under the lock, after the request is queued, so its first look at
      // the queue finds the request.
      if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
      multi = _multi;
    }
    // Before the worker made its multi handle it has not looked at the queue yet.
    if (multi) _curl->multi_wakeup(multi);
  }

  // A request that is never sent still completes in a later frame, like any failure.
  void Refuse(std::shared_ptr<HttpRequest::State> state) {
    const std::lock_guard<std::mutex> lock(_lock);
    _finished.push_back(std::move(state));
    _anyFinished.store(true, std::memory_order_release);
  }

  // Called every frame: without answers waiting it takes no lock and allocates nothing.
  void Deliver() {
    if (!_anyFinished.load(std::memory_order_acquire)) return;
    std::vector<std::shared_ptr<HttpRequest::State>> finished;
    {
      const std::lock_guard<std::mutex> lock(_lock);
      // Swapped out so that the completions run without the lock: one that submits another request
      // takes the same mutex, which would deadlock. The flag is cleared in the same locked
      // section, so an answer arriving afterwards raises it again and is not lost.
      finished.swap(_finished);
      _anyFinished.store(false, std::memory_order_release);
    }
    for (const auto& state : finished) internal::FinishHttp(*state);
  }

  // Ends the thread and drops whatever is unfinished or undelivered, without completing it. The
  // worker can be used again afterwards: with the thread joined, the next Submit starts a new one.
  void Stop() {
    bool running = false;
    CURLM* multi = nullptr;
    {
      const std::lock_guard<std::mutex> lock(_lock);
      // Also true for a thread that has already returned because libcurl was unusable; it still
      // has to be joined.
      running = _thread.joinable();
      _stopping = running;
      multi = _multi;
    }
    if (running) {
      // Cuts the poll short. Without a multi handle no poll has begun, and the worker sees
      // _stopping before its first round.
      if (multi) _curl->multi_wakeup(multi);
      _thread.join();
    }
    const std::lock_guard<std::mutex> lock(_lock);
    // Only after the join: the worker uses the multi handle without the lock and takes its
    // transfers out of it before it returns.
    if (_multi) _curl->multi_cleanup(_multi);
    _multi = nullptr;
    _stopping = false;
    _incoming.clear();
    _finished.clear();
    _anyFinished = false;
  }

  ~Worker() { Stop(); }

  HttpClient::Limits limits;  // main thread only

 private:
  // Under the lock.
  void Fail(std::shared_ptr<HttpRequest::State> state) {
    state->response.error = _unavailable;
    _finished.push_back(std::move(state));
    _anyFinished.store(true, std::memory_order_release);
  }

  void Begin(std::shared_ptr<HttpRequest::State> state, std::vector<std::unique_ptr<Transfer>>& running) {
    const Curl& curl = *_curl;
    auto transfer = std::make_unique<Transfer>();
    transfer->state = std::move(state);
    const HttpClient::Limits& requestLimits = transfer->state->limits;
    transfer->limit = requestLimits.maxResponseBytes;
    CURL* easy = curl.easy_init();
    transfer->easy = easy;
    const HttpRequest::State& request = *transfer->state;
    curl.easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    // Only web addresses: a configured address must not reach files or other protocols. Redirects
    // are not followed: the services answer where they are asked, and a hop would pass the address
    // policy unchecked (a local stand-in could send the game's requests to any host).
    curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, requestLimits.connectTimeoutMs);
    curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, requestLimits.totalTimeoutMs);
    curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
    curl.easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    for (const std::string& header : request.headers)
      transfer->headers = curl.slist_append(transfer->headers, header.c_str());
    if (transfer->headers) curl.easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    if (request.post) {
      curl.easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
      curl.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    curl.easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl.multi_add_handle(_multi, easy);
    running.push_back(std::move(transfer));
  }

  void End(Transfer& transfer, CURLcode result) {
    const Curl& curl = *_curl;
    HttpResponse& response = transfer.state->response;
    curl.easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.status);
    if (transfer.tooLarge) {
      response.error = "the answer is larger than " + std::to_string(transfer.limit) + " bytes";
    } else if (result != CURLE_OK) {
      response.error = curl.easy_strerror(result);
    } else if (response.status >= 300 && response.status < 400) {
      response.error =
          "the answer is a redirect (HTTP status " + std::to_string(response.status) + "), which is not followed";
      transfer.body.clear();
    }
    response.body = std::move(transfer.body);
    curl.multi_remove_handle(_multi, transfer.easy);
    curl.easy_cleanup(transfer.easy);
    curl.slist_free_all(transfer.headers);
    const std::lock_guard<std::mutex> lock(_lock);
    _finished.push_back(std::move(transfer.state));
    _anyFinished.store(true, std::memory_order_release);
  }

  // Loads libcurl and makes the multi handle; without them every request ends with the reason.
  bool Prepare() {
    std::string error;
    // Done outside the lock, so that a slow load does not hold up Submit on the main thread. A
    // restarted worker reuses the table it already has.
    const Curl* curl = _curl ? _curl : LoadCurl(error);
    CURLM* multi = curl ? curl->multi_init() : nullptr;
    if (curl && !multi) error = "libcurl cannot make a multi handle";
    // One locked section publishes the outcome and empties the queue on failure, so a request is
    // either failed here or meets _unavailable in Submit; none is left between the two.
    const std::lock_guard<std::mutex> lock(_lock);
    _curl = curl;
    _multi = multi;
    if (multi) return true;
    _unavailable = error;
    for (auto& state : _incoming) Fail(std::move(state));
    _incoming.clear();
    return false;
  }

  // The thread's body. Each round takes new requests, lets libcurl do what it can without
  // blocking, finishes completed transfers and then sleeps until something happens.
  void Run() {
    if (!Prepare()) return;
    const Curl& curl = *_curl;
    std::vector<std::unique_ptr<Transfer>> running;
    for (;;) {
      std::deque<std::shared_ptr<HttpRequest::State>> incoming;
      {
        const std::lock_guard<std::mutex> lock(_lock);
        // Requests still queued at this point are not started; Stop clears them after the join.
        if (_stopping) break;
        incoming.swap(_incoming);
      }
      for (auto& state : incoming) Begin(std::move(state), running);
      int active = 0;
      curl.multi_perform(_multi, &active);
      int queued = 0;
      while (CURLMsg* message = curl.multi_info_read(_multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        curl.easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        // Copied before End, because removing the easy handle from the multi handle invalidates
        // the message.
        const CURLcode result = message->data.result;
        End(*transfer, result);
        // Destroys the Transfer, so it must follow End, which has moved the state out and freed
        // the handles.
        std::erase_if(running, [transfer](const auto& item) { return item.get() == transfer; });
      }
      // Sleeps until there is network activity, a wakeup or one second has passed. A wakeup sent
      // before the poll begins makes it return at once, so a request queued since the swap above
      // does not wait.
      curl.multi_poll(_multi, nullptr, 0, 1000, nullptr);
    }
    // Transfers cut off by Stop: their handles are freed, but they are not put into _finished and
    // so never complete.
    for (auto& transfer : running) {
      curl.multi_remove_handle(_multi, transfer->easy);
      curl.easy_cleanup(transfer->easy);
      curl.slist_free_all(transfer->headers);
    }
  }

  std::mutex _lock;
  std::deque<std::shared_ptr<HttpRequest::State>> _incoming;
  std::vector<std::shared_ptr<HttpRequest::State>> _finished;
  // Tells whether _finished holds anything. Changed under the lock but read without it, which
  // keeps Deliver cheap in frames without answers.
  std::atomic<bool> _anyFinished{false};
  const Curl* _curl = nullptr;  // set by the worker; read by the main thread only once _multi is set
  CURLM* _multi = nullptr;
  std::string _unavailable;  // why libcurl cannot be used; empty while it can
  std::thread _thread;
  bool _stopping = false;
};

// The worker of the running Application, made at its first request and stopped with the
// Application: a game that never goes online never starts libcurl.
struct HttpService : internal::RuntimeService {
  Worker worker;
};

Worker& TheWorker() { return internal::Runtime::Get().Service<HttpService>().worker; }

}  // namespace

void internal::DeliverHttp() {
  // Allows for there being no service yet, as in a game that has made no request, where there is
  // nothing to deliver.
  if (auto* service = Runtime::Get().FindService<HttpService>()) service->worker.Deliver();
}

HttpRequest HttpClient::Submit(std::shared_ptr<HttpRequest::State> state) {
  // A copy is taken for each request, so a later SetLimits affects only requests submitted after
  // it.
  state->limits = TheWorker().limits;
  HttpRequest request;
  // Copied, not moved: the caller's request and the worker share one state, and state is still
  // needed below.
  request._state = state;
  if (std::string refused = UrlPolicy::Check(state->url); !refused.empty()) {
    state->response.error = std::move(refused);
    TheWorker().Refuse(std::move(state));
    return request;
  }
  TheWorker().Submit(std::move(state));
  return request;
}

void HttpClient::SetLimits(Limits limits) { TheWorker().limits = limits; }

}  // namespace Engine
