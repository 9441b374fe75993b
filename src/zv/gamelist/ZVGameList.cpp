#include "zv/gamelist/ZVGameList.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <future>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/BackgroundWork.h"
#include "engine/Log.h"
#include "engine/services/AppFolders.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/HttpClient.h"
#include "engine/services/PlatformImageDecoder.h"
#include "engine/services/ServiceAddress.h"
#include "engine/services/UrlPolicy.h"
#include "zv/gamelist/GameListFormat.h"
#include "zv/gamelist/GamePicture.h"

namespace ZV::GameList {

namespace {

using Engine::Log::Error;
using Engine::Log::Info;
using Engine::Log::Warning;

std::string ErrorText(const Engine::HttpResponse& response) {
  if (!response.error.empty()) return response.error;
  return "the service answered with the HTTP status " + std::to_string(response.status);
}

// The view borrows the bytes, so it must not outlive the vector.
std::string_view AsText(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

template <class T>
bool Ready(const std::future<T>& job) {
  // A wait of zero seconds only polls, so the game's thread is not held up. A deferred future
  // would never count as ready; the job must really run elsewhere.
  return job.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Work of a picture that runs off the main thread; it logs nothing, its caller does.
struct PictureJob {
  std::shared_ptr<const Engine::Texture> picture;
  bool cached = false;  // a downloaded picture written to the cache
  std::string error;
  // A file the game's decoder did not take, for the platform's own decoder where it has one.
  std::vector<std::uint8_t> file;
};

// The picture the platform's decoder made of a job's file, at the size it is drawn at; null with
// the reason added to the job's.
void TakePlatformPicture(Engine::PlatformImageDecoder& platform, ZVGameList::DrawnSize size, PictureJob& job) {
  std::string error;
  if (std::optional<Engine::DecodedImage> image = platform.Take(error))
    job.picture = GamePicture::FromPixels(std::move(*image), size.width, size.height);
  else
    job.error += "; " + error;
}

Engine::ImageLimits PictureLimits() {
  Engine::ImageLimits limits;
  limits.maxWidth = limits.maxHeight = GamePicture::MAX_DIMENSION;
  limits.maxBytes = GamePicture::MAX_FILE_BYTES;
  return limits;
}

PictureJob ReadCachedPicture(const std::filesystem::path& file, ZVGameList::DrawnSize size) {
  PictureJob job;
  const auto read = Engine::AtomicFile::Read(file, GamePicture::MAX_FILE_BYTES);
  if (read.status != Engine::AtomicFile::ReadStatus::Ok) {
    job.error = read.error;
    return job;
  }
  job.picture = GamePicture::Decode(read.bytes, job.error, size.width, size.height);
  if (!job.picture && Engine::PlatformImageDecoder::available()) job.file = read.bytes;
  return job;
}

// Decodes the answer and, when it is a picture, writes the file as it came to the cache: all of it
// off the game's thread, since the write waits for the disk. The file is kept, not the decoded
// picture, so that a later start decodes it again to the size it is drawn at then.
PictureJob ReadDownloadedPicture(const Engine::HttpRequest& request, const std::filesystem::path& file,
                                 ZVGameList::DrawnSize size) {
  PictureJob job;
  const auto answer = GameListFormat::ReadImageAnswer(request.response().body, GamePicture::MAX_FILE_BYTES);
  if (!answer.error.empty()) {
    job.error = answer.error;
    return job;
  }
  job.picture = GamePicture::Decode(answer.bytes, job.error, size.width, size.height);
  if (!job.picture) {
    if (Engine::PlatformImageDecoder::available()) job.file = answer.bytes;
    return job;
  }
  job.cached = Engine::AtomicFile::Write(file, std::span<const std::uint8_t>(answer.bytes));
  return job;
}

// Holds one of the few places for a decode for as long as it lives.
class DecodeSlot {
 public:
  explicit DecodeSlot(std::shared_ptr<int> running) : _running(std::move(running)) { ++*_running; }
  ~DecodeSlot() { --*_running; }
  DecodeSlot(const DecodeSlot&) = delete;
  DecodeSlot& operator=(const DecodeSlot&) = delete;

 private:
  std::shared_ptr<int> _running;
};

// Marks a picture file busy for as long as it lives.
class InFlight {
 public:
  InFlight(std::shared_ptr<std::set<std::string>> files, std::string name)
      : _files(std::move(files)), _name(std::move(name)) {
    _files->insert(_name);
  }
  // Runs on each way out of the routine, early returns included, so a failed download does not
  // leave its file marked. A copy would unmark the file too soon, hence no copying.
  ~InFlight() { _files->erase(_name); }
  InFlight(const InFlight&) = delete;
  InFlight& operator=(const InFlight&) = delete;

 private:
  std::shared_ptr<std::set<std::string>> _files;
  std::string _name;
};

}  // namespace

// Use the pointer before the next Put or Clear, which may move or drop the entry.
const ZVGameData* GameDataList::Find(std::string_view id) const {
  for (const ZVGameData& game : _games)
    if (game._id == id) return &game;
  return nullptr;
}

void GameDataList::Put(ZVGameData game) {
  for (ZVGameData& existing : _games) {
    if (existing._id == game._id) {
      // Replaced in place, so the order of the games, and with it that of the cards, stays the
      // same.
      existing = std::move(game);
      return;
    }
  }
  _games.push_back(std::move(game));
}

std::vector<std::string> ZVGameList::gameIdList() const {
  std::vector<std::string> ids;
  ids.reserve(gameDataList.size());
  for (const ZVGameData& game : gameDataList) ids.push_back(game._id);
  return ids;
}

// Whole spans of WEEK_AS_SECOND counted from 1970, not calendar weeks. From 2^31 seconds on the
// 32-bit value turns negative, so week numbers suit a test for equality, not for order.
int ZVGameList::WeekOf(std::int64_t secondsSince1970) {
  // Truncated to 32 bits first, as the service's other clients count.
  return static_cast<std::int32_t>(secondsSince1970) / WEEK_AS_SECOND;
}

int ZVGameList::WEEK_ID() {
  const Clock& clock = Engine::PerRun<State>().clock;
  const std::int64_t now =
      clock ? clock()
            : std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                  .count();
  return WeekOf(now);
}

void ZVGameList::SetClock(Clock clock) { Engine::PerRun<State>().clock = std::move(clock); }

void ZVGameList::Start() {
  if (!GameListParams::currentGameId()) Error("Game ID is not set");
  State& state = Engine::PerRun<State>();
  state.dataPath = Engine::AppFolders::DataFolder() / "zvgames";
  state.imageFolderPath = state.dataPath / "images";
  state.jsonPath = state.dataPath / "games.json";
  _cacheWriter = std::make_unique<Engine::AtomicFileWorker>(Engine::AtomicFile::Target(jsonPath()));
  Info(dataPath().string());
  if (!PrepareFolders()) {
    // Nothing can be cached; the game plays on without its catalogue.
    isLoadingCompleted = true;
    return;
  }
  // The empty cache just handed to the writer was checked in no week.
  lastCheck = _cacheCreated ? 0 : ReadLastCheck();
  if (lastCheck == WEEK_ID()) {
    LoadGameDataFromDisk();
  } else {
    StartCoroutine(DownloadGameList());
  }
}

bool ZVGameList::PrepareFolders() {
  std::error_code error;
  // Why a folder could not be made; the checks after it would overwrite the reason with none.
  std::error_code failure;
  if (!std::filesystem::is_directory(dataPath(), error)) {
    Warning("DATA Directory does not exist, being created");
    std::filesystem::create_directories(dataPath(), failure);
  }
  if (!std::filesystem::is_directory(imageFolderPath(), error)) {
    Warning("IMAGE Directory does not exist, being created");
    std::error_code images;
    std::filesystem::create_directories(imageFolderPath(), images);
    if (!failure) failure = images;
  }
  if (!std::filesystem::is_directory(imageFolderPath(), error)) {
    if (!failure) failure = error ? error : std::make_error_code(std::errc::not_a_directory);
    Error("The catalogue folder {} cannot be created: {}", imageFolderPath().string(), failure.message());
    return false;
  }
  if (!std::filesystem::exists(jsonPath(), error)) {
    Info("File does not exist, creating an empty one");
    WriteCache(GameListFormat::EMPTY_CACHE_FILE);
    _cacheCreated = true;
  }
  return true;
}

int ZVGameList::ReadLastCheck() {
  const GameListFormat::ReadList cached = ReadCacheFile();
  if (cached.readable) return cached.lastcheck;
  // A cache can always be had again: an unreadable one starts over empty, and the download follows.
  Error("The catalogue cache {} is not used ({}); it starts over empty", jsonPath().string(), cached.error);
  WriteCache(GameListFormat::EMPTY_CACHE_FILE);
  return 0;
}

void ZVGameList::WriteCache(std::string_view text) {
  // From here on ReadCacheFile answers from this text, whether or not the file has been written.
  _cacheText = std::string(text);
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  _cacheWriter->Write(bytes, false);
}

GameListFormat::ReadList ZVGameList::ReadCacheFile() {
  if (_cacheText) return GameListFormat::ReadCacheFile(*_cacheText);
  const auto read = Engine::AtomicFile::Read(jsonPath(), MAX_LIST_BYTES);
  if (read.status != Engine::AtomicFile::ReadStatus::Ok) {
    GameListFormat::ReadList unread;
    unread.error = read.error.empty() ? "it cannot be read" : read.error;
    return unread;
  }
  _cacheText = std::string(AsText(read.bytes));
  return GameListFormat::ReadCacheFile(*_cacheText);
}

Engine::Routine ZVGameList::DownloadGameList() {
  const Engine::HttpRequest request =
      Engine::HttpClient::Get(this, Engine::ServiceAddress::Get(LIST_URL_KEY, LIST_URL_TAIL));
  co_await Engine::WaitUntil{[&request] { return request.isDone(); }};
  // Refers into request, a local of this routine, which lives until its end.
  const Engine::HttpResponse& response = request.response();
  if (!response.ok()) {
    Error("ERROR: {}", ErrorText(response));
  } else if (response.body.size() > MAX_LIST_BYTES) {
    Error("ERROR: the game list is larger than {} bytes", MAX_LIST_BYTES);
  } else {
    const int week = WEEK_ID();
    GameListFormat::ReadList received = GameListFormat::ReadRawList(response.body);
    for (const std::string& reason : received.skipped) Warning(reason);
    if (!received.readable) {
      // Saving it would throw the cached list away for a week: the cache stays as it was.
      Error("ERROR: {}", received.error);
    } else {
      for (ZVGameData& game : received.games) {
        const ZVGameData* held = gameDataList.Find(game._id);
        // Only a higher version replaces a held game: with version 3 held, a received 3 is skipped
        // and a 4 is taken.
        if (held && held->version >= game.version) continue;
        gameDataList.Put(std::move(game));
      }
      if (week != lastCheck) SaveGameListAsJSON();
    }
  }
  // Reached after failures too. The games always come from the cache text, so a failed download
  // leaves the last saved list in use, and loading still completes.
  LoadGameDataFromDisk();
}

void ZVGameList::SaveGameListAsJSON() { WriteCache(GameListFormat::WriteCacheFile(WEEK_ID(), gameDataList.entries())); }

void ZVGameList::LoadGameDataFromDisk() {
  gameDataList.Clear();
  GameListFormat::ReadList cached = ReadCacheFile();
  if (!cached.readable) Error("The catalogue cache {} is not used ({})", jsonPath().string(), cached.error);
  for (const std::string& reason : cached.skipped) Warning(reason);
  for (ZVGameData& game : cached.games) {
    if (game._id != GameListParams::currentGameId()) {
      gameDataList.Put(std::move(game));
    } else {
      thisGameData = std::move(game);
    }
  }
  if (listLoadedCallback && !gameDataList.empty()) {
    listLoadedCallback();
  } else {
    Warning(
        "ZV Game List Loading callback function is NULL. (You can ignore this warning if you set the callback "
        "somewhere else).");
  }
  isLoadingCompleted = true;
}

void ZVGameList::LoadImage(const Engine::Object* receiver, const std::string& id, const std::string& lang,
                           DrawnSize size, PictureCallback callback, std::function<bool()> stillWanted) {
  const ZVGameData* game = gameDataList.Find(id);
  if (!game) return;
  const std::string language = game->info.contains(lang) ? lang : "en";
  // Every id in the list is plain already; the language comes from the caller.
  if (!GameListFormat::IsPlainName(language)) {
    Warning("No picture of {}: the language code is not a plain name", id);
    return;
  }
  StartCoroutine(DownloadImageAsJSON(id, language, size, {receiver, std::move(callback)}, std::move(stillWanted)));
}

std::shared_ptr<const Engine::Texture> ZVGameList::Counted(std::shared_ptr<const Engine::Texture> picture) {
  const std::size_t bytes = picture->pixels()->size();
  _peakPictureBytes = std::max(_peakPictureBytes, *_pictureBytes += bytes);
  const Engine::Texture* shown = picture.get();
  return {shown, [held = std::move(picture), counter = _pictureBytes, bytes](const Engine::Texture*) mutable {
            held.reset();
            *counter -= bytes;
          }};
}

Engine::Routine ZVGameList::DownloadImageAsJSON(std::string id, std::string lang, DrawnSize size,
                                                Engine::Callback<void(std::shared_ptr<const Engine::Texture>)> callback,
                                                std::function<bool()> stillWanted) {
  const std::string fileName = id + "_" + lang + ".png";
  const std::filesystem::path file = imageFolderPath() / fileName;
  // Once the callback's receiver is gone, nobody is asked: the picture is still cached.
  const auto wanted = [&] { return !stillWanted || !callback || stillWanted(); };
  const auto deliver = [&](const std::shared_ptr<const Engine::Texture>& picture) {
    if (!callback) return;
    const std::size_t held = pictureBytes(), bytes = picture->pixels()->size();
    if (held + bytes > pictureBudgetBytes) {
      Warning("The picture of {} in {} is not shown: the pictures shown take {} of the {} bytes they may", id, lang,
              held, pictureBudgetBytes);
      return;
    }
    callback(Counted(picture));
  };
  const std::shared_ptr<std::set<std::string>> busy = _picturesInFlight;
  const std::shared_ptr<int> decodes = _decodesRunning;
  // Captures by reference only: GCC 12 destroys a co_await operand's lambda captures twice.
  co_await Engine::WaitUntil{[&busy, &fileName] { return !busy->contains(fileName); }};
  const InFlight mark(busy, fileName);

  std::error_code ignored;
  if (std::filesystem::exists(file, ignored)) {
    co_await Engine::WaitUntil{[&decodes] { return *decodes < MAX_DECODES_AT_ONCE; }};
    if (!wanted()) co_return;
    std::optional<DecodeSlot> slot(std::in_place, decodes);
    std::future<PictureJob> reading = Engine::RunInBackground([file, size] { return ReadCachedPicture(file, size); });
    co_await Engine::WaitUntil{[&reading] { return Ready(reading); }};
    PictureJob cached = reading.get();
    if (!cached.file.empty()) {
      Engine::PlatformImageDecoder platform(cached.file, PictureLimits());
      co_await Engine::WaitUntil{[&platform] { return platform.done(); }};
      TakePlatformPicture(platform, size, cached);
    }
    slot.reset();
    if (cached.picture) {
      deliver(std::exchange(cached.picture, nullptr));
      co_return;
    }
    Warning("The cached picture {} is not used ({}); it is downloaded again", file.string(), cached.error);
    std::filesystem::remove(file, ignored);
  }

  const std::string url = Engine::ServiceAddress::Get(IMAGE_URL_KEY, IMAGE_URL_TAIL) +
                          "?_id=" + Engine::UrlPolicy::EncodeQueryValue(id) +
                          "&lang=" + Engine::UrlPolicy::EncodeQueryValue(lang);
  if (!wanted()) co_return;
  Info(url);
  const Engine::HttpRequest request = Engine::HttpClient::Get(this, url);
  co_await Engine::WaitUntil{[&request] { return request.isDone(); }};
  if (!request.response().ok()) {
    Error("ERROR: {}", ErrorText(request.response()));
    co_return;
  }
  // Decoded even when no longer wanted: only a picture that decodes is cached.
  co_await Engine::WaitUntil{[&decodes] { return *decodes < MAX_DECODES_AT_ONCE; }};
  std::optional<DecodeSlot> slot(std::in_place, decodes);
  std::future<PictureJob> decoding =
      Engine::RunInBackground([request, file, size] { return ReadDownloadedPicture(request, file, size); });
  co_await Engine::WaitUntil{[&decoding] { return Ready(decoding); }};
  PictureJob downloaded = decoding.get();
  if (!downloaded.file.empty()) {
    // The platform's own decoder takes more formats (the browser's: JPEG, WebP, GIF...); the
    // cache keeps the file as served, as it keeps every picture.
    Engine::PlatformImageDecoder platform(downloaded.file, PictureLimits());
    co_await Engine::WaitUntil{[&platform] { return platform.done(); }};
    TakePlatformPicture(platform, size, downloaded);
    if (downloaded.picture) {
      std::future<bool> writing = Engine::RunInBackground([bytes = std::move(downloaded.file), file] {
        return Engine::AtomicFile::Write(file, std::span<const std::uint8_t>(bytes));
      });
      co_await Engine::WaitUntil{[&writing] { return Ready(writing); }};
      downloaded.cached = writing.get();
    }
  }
  slot.reset();
  if (!downloaded.picture) {
    Warning("The picture of {} in {} is not used: {}", id, lang, downloaded.error);
    co_return;
  }
  if (!downloaded.cached) Warning("The picture of {} in {} is shown but not cached", id, lang);
  deliver(std::exchange(downloaded.picture, nullptr));
}

}  // namespace ZV::GameList
