#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Callback.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/RunState.h"
#include "engine/Sprite.h"
#include "engine/services/AtomicFileWorker.h"
#include "zv/gamelist/GameListFormat.h"
#include "zv/gamelist/GameListParams.h"
#include "zv/gamelist/ZVGameData.h"
#include "zv/singleton/Singleton.h"

namespace ZV::GameList {

// Games by id in the order they were first put in; a game put again under its id replaces the
// earlier one in its place.
class GameDataList {
 public:
  const ZVGameData* Find(std::string_view id) const;
  void Put(ZVGameData game);
  void Clear() { _games.clear(); }
  bool empty() const { return _games.empty(); }
  std::size_t size() const { return _games.size(); }
  std::span<const ZVGameData> entries() const { return _games; }
  auto begin() const { return _games.begin(); }
  auto end() const { return _games.end(); }

 private:
  std::vector<ZVGameData> _games;
};

// The catalogue of the maker's other games: downloaded at most once a week, kept in a cache file in
// the app data folder, with one cached picture per game and language.
class ZVGameList : public ZV::Singleton::Singleton<ZVGameList> {
 public:
  using PictureCallback = std::function<void(std::shared_ptr<const Engine::Texture>)>;
  // Seconds since 1970-01-01 00:00:00 UTC.
  using Clock = std::function<std::int64_t()>;

  static constexpr int WEEK_AS_SECOND = 604800;
  static constexpr const char* LIST_URL_KEY = "services.catalogueListUrl";
  static constexpr const char* IMAGE_URL_KEY = "services.catalogueImageUrl";
  static constexpr const char* LIST_URL_TAIL = "/incoming_webhook/rawdata";
  static constexpr const char* IMAGE_URL_TAIL = "/incoming_webhook/image";
  // Far above any real catalogue; the cache file is bounded alike.
  static constexpr std::size_t MAX_LIST_BYTES = 2u << 20;
  // Decoded pictures handed out and still held take at most this many bytes in all; a picture
  // that would go beyond is not shown. Pictures are decoded to the size they are drawn at, so a
  // screen of cards takes a few megabytes.
  static constexpr std::size_t PICTURE_BUDGET_BYTES = 48u << 20;
  // A picture is whole, at its full size, while it is decoded: so few are decoded at once.
  static constexpr int MAX_DECODES_AT_ONCE = 2;

  // The size in pixels a picture is drawn at; 0 keeps the picture's own size.
  struct DrawnSize {
    int width = 0;
    int height = 0;
  };

  GameDataList gameDataList;
  std::optional<ZVGameData> thisGameData;
  // Set when the list starts, in each run.
  static std::filesystem::path& dataPath() { return Engine::PerRun<State>().dataPath; }
  static std::filesystem::path& imageFolderPath() { return Engine::PerRun<State>().imageFolderPath; }
  static std::filesystem::path& jsonPath() { return Engine::PerRun<State>().jsonPath; }
  int lastCheck = 0;
  // Called once the list is loaded, if it holds any game and its receiver still exists.
  Engine::Callback<void()> listLoadedCallback;
  bool isLoadingCompleted = false;
  std::size_t pictureBudgetBytes = PICTURE_BUDGET_BYTES;

  static const std::optional<std::string>& gameid() { return GameListParams::currentGameId(); }
  static void gameid(std::string value) { GameListParams::currentGameId() = std::move(value); }
  std::vector<std::string> gameIdList() const;

  // The week of now, counted in UTC from 1970-01-01 (a new week begins on Thursdays).
  static int WEEK_ID();
  static int WeekOf(std::int64_t secondsSince1970);
  // The clock WEEK_ID reads in this run; null is the system's clock.
  static void SetClock(Clock clock);

  // Calls back with the game's picture in the language, or in English when the game has no texts
  // in it: from the picture cache, else downloaded and cached. Nothing for an unknown id or a picture
  // that cannot be had. The callback is dropped if its receiver is destroyed before it.
  void LoadImage(const Engine::Object* receiver, const std::string& id, const std::string& lang,
                 PictureCallback callback) {
    LoadImage(receiver, id, lang, {}, std::move(callback), nullptr);
  }
  // The same, decoded to cover the drawn size and no more. While the receiver lives, `stillWanted`
  // is asked before a cached picture is read or a download starts: a card that shows another game
  // by then needs neither.
  void LoadImage(const Engine::Object* receiver, const std::string& id, const std::string& lang, DrawnSize size,
                 PictureCallback callback, std::function<bool()> stillWanted);
  // The bytes of the decoded pictures handed out that are still held somewhere, and the most they
  // ever were.
  std::size_t pictureBytes() const { return _pictureBytes->load(); }
  std::size_t peakPictureBytes() const { return _peakPictureBytes; }

  void SaveGameListAsJSON();
  void LoadGameDataFromDisk();
  // Waits until the cache file holds what was last handed to its writer.
  void FlushCache() const {
    if (_cacheWriter) _cacheWriter->Flush();
  }

 protected:
  // Runs on the first frame: reads the cache, then loads it or downloads a fresh list.
  void Start() override;

 private:
  struct State : Engine::RunState {
    std::filesystem::path dataPath;
    std::filesystem::path imageFolderPath;
    std::filesystem::path jsonPath;
    Clock clock;
  };

  bool PrepareFolders();
  int ReadLastCheck();
  Engine::Routine DownloadGameList();
  Engine::Routine DownloadImageAsJSON(std::string id, std::string lang, DrawnSize size,
                                      Engine::Callback<void(std::shared_ptr<const Engine::Texture>)> callback,
                                      std::function<bool()> stillWanted);
  // The picture as it is handed out: counted in pictureBytes for as long as it is held.
  std::shared_ptr<const Engine::Texture> Counted(std::shared_ptr<const Engine::Texture> picture);

  // The cache file is written on a thread of its own and read from the disk once a start: what it
  // holds after that is what was last read or handed to the writer, kept here.
  void WriteCache(std::string_view text);
  GameListFormat::ReadList ReadCacheFile();
  std::unique_ptr<Engine::AtomicFileWorker> _cacheWriter;
  std::optional<std::string> _cacheText;
  bool _cacheCreated = false;  // by this start, empty

  // Picture files being read or written, so two requests of one picture never write it at once.
  std::shared_ptr<std::set<std::string>> _picturesInFlight = std::make_shared<std::set<std::string>>();
  // Shared with the pictures handed out and the decodes running, which may outlive the list.
  std::shared_ptr<std::atomic<std::size_t>> _pictureBytes = std::make_shared<std::atomic<std::size_t>>(0);
  std::size_t _peakPictureBytes = 0;
  std::shared_ptr<int> _decodesRunning = std::make_shared<int>(0);
};

}  // namespace ZV::GameList
