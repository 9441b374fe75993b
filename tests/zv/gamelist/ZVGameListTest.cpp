/*
 * Runs the game catalogue end to end: a headless application downloads the list and pictures over
 * loopback HTTP, writes them to temporary folders, and the tests compare the logs, requests, files
 * and lists that result. The fixture's Launch stands for one start of the game. Folders, clock
 * value and addresses live in the fixture and outlast a launch, so a second Launch in a test sees
 * the cache the first one left. Tests change those members first and then call Launch, which
 * applies them before the first frame. The tests at the end check texts, share links and text
 * lengths without a server.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "ServiceStandIn.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/services/HttpClient.h"
#include "engine/services/SettingsStore.h"
#include "support/Files.h"
#include "support/LogPrinting.h"
#include "support/LoopbackHttp.h"
#include "support/RealTime.h"
#include "support/ScopedAppFolders.h"
#include "zv/gamelist/GameListFormat.h"
#include "zv/gamelist/GameListParams.h"
#include "zv/gamelist/GamePicture.h"
#include "zv/gamelist/LanguageSupport.h"
#include "zv/gamelist/ZVGameList.h"

namespace {

namespace fs = std::filesystem;
using Engine::LogLevel;
using Engine::LogLine;
using ZV::GameList::GameListParams;
using ZV::GameList::GamePicture;
using ZV::GameList::LanguageSupport;
using ZV::GameList::ZVGameList;

// 1797465600 / 604800 is exactly 2972, so this second still divides down to 2971 and one second
// more begins week 2972.
constexpr std::int64_t LAST_SECOND_OF_WEEK_2971 = 1797465599;  // 2026-12-16 23:59:59 UTC

// The running game comes first, and the rowids 1, 7, 2 are out of order, so a list sorted by rowid
// would differ from the service's order. Only pebble-garden has Turkish texts; tide-cards, with
// English alone, serves the fallback tests.
constexpr const char* RAW_LIST = R"([
  {"_id": "tolvu", "version": {"$numberInt": "2"}, "rowid": {"$numberInt": "1"},
   "ios": "itms-apps://apps.example.com/app/id1", "android": "market://details?id=com.example.tolvu",
   "data": {"en": {"name": "Tolvu", "detail": "Numbers."}}, "extra": true},
  {"_id": "pebble-garden", "version": {"$numberInt": "3"}, "rowid": {"$numberInt": "7"},
   "ios": "itms-apps://apps.example.com/app/id2", "android": "market://details?id=com.example.pebble",
   "data": {"en": {"name": "Pebble Garden", "detail": "Stones."}, "tr": {"name": "Çakıl Bahçesi", "detail": "Taşlar."}}},
  {"_id": "tide-cards", "version": {"$numberInt": "1"}, "rowid": {"$numberInt": "2"},
   "ios": "itms-apps://apps.example.com/app/id3", "android": "market://details?id=com.example.tide",
   "data": {"en": {"name": "Tide Cards", "detail": "Cards."}}}
])";

// The cache file the list above becomes: compact, keys in their order, numbers as numbers.
std::string CacheOfRawList(int week) {
  // The unknown key "extra" of tolvu is dropped, and android comes before ios and rowid before
  // version, whatever order the service used. The tests compare the whole file as text, so a
  // change to the writer's key order or spacing must be made here too.
  return R"({"lastcheck":)" + std::to_string(week) +
         R"(,"list":[{"_id":"tolvu","android":"market://details?id=com.example.tolvu",)"
         R"("ios":"itms-apps://apps.example.com/app/id1","rowid":1,"version":2,"data":{"en":{"name":"Tolvu","detail":"Numbers."}}},)"
         R"({"_id":"pebble-garden","android":"market://details?id=com.example.pebble",)"
         R"("ios":"itms-apps://apps.example.com/app/id2","rowid":7,"version":3,)"
         R"("data":{"en":{"name":"Pebble Garden","detail":"Stones."},"tr":{"name":"Çakıl Bahçesi","detail":"Taşlar."}}},)"
         R"({"_id":"tide-cards","android":"market://details?id=com.example.tide",)"
         R"("ios":"itms-apps://apps.example.com/app/id3","rowid":2,"version":1,"data":{"en":{"name":"Tide Cards","detail":"Cards."}}}]})";
}

// Makes a real PNG through the game's own encoder, four bytes a pixel. Tests give each picture a
// size of its own, so the width of what arrives tells which file was served.
std::vector<std::uint8_t> Png(int width, int height) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4));
  // The width is mixed into the pattern, so pictures of different widths differ in content as
  // well: the first byte is 4 in a 4x2 picture and 6 in a 6x3 one.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 7 + width);
  return GamePicture::EncodePng(Engine::Texture(width, height, std::move(pixels)));
}

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// A PNG whose header claims a size, with no pixels behind it.
std::vector<std::uint8_t> PngClaiming(std::uint32_t width, std::uint32_t height) {
  // The eight signature bytes, then the length of the first chunk as a big-endian 32-bit number:
  // 13, for two four-byte sizes and five single bytes. The length does not count the chunk's type
  // or its checksum.
  std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};
  std::vector<std::uint8_t> chunk = {'I', 'H', 'D', 'R'};
  // PNG stores numbers with the highest byte first, so the shifts run 24, 16, 8, 0. 60000 is
  // 0xEA60 and becomes the bytes 00 00 EA 60.
  for (const std::uint32_t value : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<std::uint8_t>(value >> shift));
  // Eight bits a channel, colour type 6 (RGBA), then the standard compression and filter methods
  // and no interlacing. These are valid values, so the claimed size is the only thing in the
  // header to object to.
  chunk.insert(chunk.end(), {8, 6, 0, 0, 0});
  // The CRC-32 that PNG uses, computed bit by bit over the chunk's type and data but not its
  // length. It has to be right, or a decoder could refuse the file for its checksum before it
  // looks at the size.
  std::uint32_t crc = 0xffffffffu;
  for (const std::uint8_t byte : chunk) {
    crc ^= byte;
    // 0u - (crc & 1u) is all ones when the lowest bit is set and zero otherwise, so the polynomial
    // is applied just for set bits, without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  crc ^= 0xffffffffu;
  file.insert(file.end(), chunk.begin(), chunk.end());
  for (int shift = 24; shift >= 0; shift -= 8) file.push_back(static_cast<std::uint8_t>(crc >> shift));
  return file;
}

// A server that answers badly in every way a web service can.
class MisbehavingServer {
 public:
  // Each kind of bad answer has its own first path segment, while the rest of the path matches the
  // real service. A test picks a behaviour by storing that address in the settings through listUrl
  // or imageUrl.
  MisbehavingServer() {
    loopback.server.Get("/status500/incoming_webhook/rawdata",
                        [](const httplib::Request&, httplib::Response& response) { response.status = 500; });
    // An array cut off in the middle of its first entry, so parsing fails.
    loopback.server.Get("/notjson/incoming_webhook/rawdata", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("[{\"_id\": \"tolvu\",", "application/json");
    });
    // Well-formed JSON, but an object instead of an array, so it gets past the parser and has to
    // be refused by its shape.
    loopback.server.Get("/object/incoming_webhook/rawdata", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(R"({"list": []})", "application/json");
    });
    // 3145730 bytes of valid JSON: over the list's own limit of 2097152 but under the HTTP
    // client's 8388608, so the refusal comes from the catalogue and not from the transfer.
    loopback.server.Get("/three-megabytes/incoming_webhook/rawdata",
                        [](const httplib::Request&, httplib::Response& response) {
                          response.set_content("[" + std::string(3u << 20, ' ') + "]", "application/json");
                        });
    // Fifty megabytes, streamed, so the test itself never holds them.
    loopback.server.Get(
        "/fifty-megabytes/incoming_webhook/rawdata", [](const httplib::Request&, httplib::Response& response) {
          // 52428800 bytes are announced, over the client's limit of 8388608, so this case ends in
          // the HTTP client's error and not in the list's own.
          response.set_content_provider(50u << 20, "application/json",
                                        [](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                          // One shared block of 64 KiB is sent again and again;
                                          // httplib calls the provider until the announced length
                                          // is reached. Static, because it must not be built anew
                                          // for each call.
                                          static const std::string block(64 * 1024, ' ');
                                          (void)offset;
                                          // The smaller of the two lengths keeps the last piece
                                          // from running past the announced size. A failed write
                                          // returns false, which ends the transfer when the client
                                          // has hung up.
                                          return sink.write(block.data(), std::min(length, block.size()));
                                        });
        });
    loopback.server.Get("/slow/incoming_webhook/rawdata", [](const httplib::Request&, httplib::Response& response) {
      // The answer that follows is a valid empty list, so its lateness alone can make this case
      // fail.
      std::this_thread::sleep_for(std::chrono::milliseconds(800));
      response.set_content("[]", "application/json");
    });
    loopback.server.Get("/picture-notjson/incoming_webhook/image",
                        [](const httplib::Request&, httplib::Response& response) {
                          response.set_content("{oops", "application/json");
                        });
    // The JSON has the right shape, but the space and the exclamation mark are outside the Base64
    // alphabet, so the failure comes one step later than in the route above.
    loopback.server.Get("/picture-notbase64/incoming_webhook/image",
                        [](const httplib::Request&, httplib::Response& response) {
                          response.set_content(R"({"$binary": {"base64": "not base64!"}})", "application/json");
                        });
    // One request a connection, so stopping never waits out a kept-alive one.
    loopback.server.set_keep_alive_max_count(1);
    loopback.Start();
  }
  std::string Url(const std::string& path) const { return loopback.Url(path); }

  ::Test::LoopbackHttp loopback;
};

// The catalogue in a fresh scene per launch of the game, against the local stand-in of its service,
// with the clock set by the test.
class Catalogue : public ::testing::Test {
 protected:
  Catalogue() {
    ::Test::WriteBytes(sample / "rawdata.json", Bytes(RAW_LIST));
    ::Test::WriteBytes(sample / "pebble-garden_en.png", Png(4, 2));
    ::Test::WriteBytes(sample / "pebble-garden_tr.png", Png(6, 3));
    ::Test::WriteBytes(sample / "tide-cards_en.png", Png(8, 4));
    standIn.Start();
    listUrl = standIn.baseUrl() + ZVGameList::LIST_URL_TAIL;
    imageUrl = standIn.baseUrl() + ZVGameList::IMAGE_URL_TAIL;
  }
  ~Catalogue() override { app.reset(); }

  // A start of the game: a new scene whose catalogue starts on its first frame; runs until it has
  // loaded its list.
  ZVGameList& Launch(const std::function<void(ZVGameList&)>& beforeFirstFrame = {}) {
    // The old application must be gone before the new one is built. Assigning alone would
    // construct the second while the first still lives, and both would meet in the static
    // Instance() and Main() used below.
    app.reset();
    app = std::make_unique<Engine::Application>(backend, folders.config());
    // The clock reads the fixture's member at each call, so a test moves time by assigning to now.
    ZVGameList::SetClock([this] { return now; });
    Engine::HttpClient::SetLimits(httpLimits);
    Engine::SettingsStore& settings = Engine::SettingsStore::Main();
    // The addresses reach the catalogue through the settings, as in the game, and are written anew
    // at each launch. Changing listUrl or imageUrl therefore takes effect at the next Launch and
    // not in a running one.
    settings.SetString(ZVGameList::LIST_URL_KEY, listUrl);
    settings.SetString(ZVGameList::IMAGE_URL_KEY, imageUrl);
    settings.Save();
    // Set before the first frame, because the catalogue starts then and needs the id to set its
    // own entry apart. An empty optional stands for a game that never set one.
    GameListParams::currentGameId() = gameId;
    ZVGameList* list = ZVGameList::Instance();
    if (beforeFirstFrame) beforeFirstFrame(*list);
    // Cleared after the hook, so a test sees the log lines and requests of the frames run below.
    // Whatever a hook causes by running frames itself is not among them.
    log.Clear();
    standIn.ClearRequests();
    RunUntil([list] { return list->isLoadingCompleted; });
    return *list;
  }

  // Frames in real time, since answers come over a socket; false if it took too long.
  bool RunUntil(const std::function<bool()>& done) { return ::Test::RunInRealTimeUntil(*app, done); }

  fs::path cacheFile() const { return folders.dataFolder() / "zvgames" / "games.json"; }
  // The cache file once its writer is done.
  std::string CacheOnDisk() const {
    // The cache is written in the background; without waiting for it the test could read an old or
    // half-written file.
    ZVGameList::Instance()->FlushCache();
    return ::Test::ReadText(cacheFile());
  }
  fs::path imageFolder() const { return folders.dataFolder() / "zvgames" / "images"; }
  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    for (const LogLine& line : log.lines())
      if (line.level == LogLevel::Error) errors.push_back(line.text);
    return errors;
  }

  // Loads a picture and runs until it arrives or the catalogue has logged why not.
  std::shared_ptr<const Engine::Texture> LoadPicture(ZVGameList& list, const std::string& id, const std::string& lang) {
    // Returns null when the picture was refused. The wait ends either with the callback or with a
    // log line above Info, since a refused picture is reported in the log and not through the
    // callback.
    std::shared_ptr<const Engine::Texture> picture;
    bool called = false;
    // Only lines logged from here on count, so a warning from the start of the game does not end
    // the wait early.
    const std::size_t logged = log.lines().size();
    list.LoadImage(&list, id, lang, [&](std::shared_ptr<const Engine::Texture> arrived) {
      called = true;
      picture = std::move(arrived);
    });
    EXPECT_TRUE(RunUntil([&] {
      if (called) return true;
      for (std::size_t i = logged; i < log.lines().size(); ++i)
        if (log.lines()[i].level != LogLevel::Info) return true;
      return false;
    }));
    return picture;
  }

  // Signed 64 bits, so that tests can also go past the 32-bit limit.
  std::int64_t now = LAST_SECOND_OF_WEEK_2971;
  std::optional<std::string> gameId = "tolvu";
  ::Test::ScopedAppFolders folders;
  ::Test::TempDir sampleFolder{"tolvu-sample"};
  // Members are initialised in the order they are declared: sampleFolder has to come before
  // sample, and sample before standIn, which takes its path.
  fs::path sample = sampleFolder.path();
  Tools::ServiceStandIn standIn{sample, sample / "feedback.jsonl"};
  std::string listUrl;
  std::string imageUrl;
  // The HTTP limits of each start.
  Engine::HttpClient::Limits httpLimits;
  // Declared before app, like the backend, so that it outlives the application that logs to it.
  Engine::LogCapture log;
  Engine::HeadlessBackend backend;
  std::unique_ptr<Engine::Application> app;
};

// Follows a first start through an empty data folder: log, request, cache file, callback and the
// list in memory.
TEST_F(Catalogue, FirstStartCreatesTheFoldersDownloadsAndCachesTheList) {
  int loaded = 0;
  // The callback is set in the hook, before the first frame, so that it is in place however soon
  // the list loads.
  ZVGameList& list = Launch([&](ZVGameList& catalogue) {
    catalogue.listLoadedCallback = {&catalogue, [&] { ++loaded; }};
  });

  const std::string dataPath = (folders.dataFolder() / "zvgames").string();
  EXPECT_EQ(log.lines(), (std::vector<LogLine>{{LogLevel::Info, dataPath},
                                               {LogLevel::Warning, "DATA Directory does not exist, being created"},
                                               {LogLevel::Warning, "IMAGE Directory does not exist, being created"},
                                               {LogLevel::Info, "File does not exist, creating an empty one"}}));
  // lastCheck keeps the week read from the cache at the start, 0 for a new file. The download puts
  // 2971 into the file, not into this field, so the two differ until the next start.
  EXPECT_EQ(list.lastCheck, 0);
  EXPECT_EQ(standIn.requests(), std::vector<std::string>{"GET /incoming_webhook/rawdata"});
  EXPECT_EQ(CacheOnDisk(), CacheOfRawList(2971)) << "$numberInt fields are stored as numbers";
  EXPECT_EQ(loaded, 1);

  // The running game's own entry is set apart; the others keep the service's order.
  EXPECT_EQ(list.gameIdList(), (std::vector<std::string>{"pebble-garden", "tide-cards"}));
  ASSERT_TRUE(list.thisGameData);
  EXPECT_EQ(list.thisGameData->_id, "tolvu");
  EXPECT_EQ(list.thisGameData->version, 2);
  EXPECT_EQ(list.gameDataList.Find("pebble-garden")->rowid, 7);
}

// The reason logged was "Success": the check after the failed creation cleared it.
TEST_F(Catalogue, AFolderThatCannotBeMadeSaysWhyAndTheGamePlaysWithoutTheCatalogue) {
  const fs::path taken = folders.dataFolder() / "zvgames";
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[&] { std::ofstream(taken) << "a file"; }, "Not a directory"},
      {[&] { fs::create_symlink(folders.dataFolder() / "nowhere", taken); }, "File exists"},
  };
  for (const auto& [make, why] : cases) {
    SCOPED_TRACE(why);
    fs::create_directories(folders.dataFolder());
    // Removes the link itself and not its target, so each case starts with the name free.
    fs::remove(taken);
    make();
    const ZVGameList& list = Launch();
    EXPECT_TRUE(list.isLoadingCompleted);
    EXPECT_EQ(Errors(), std::vector<std::string>{"The catalogue folder " + (taken / "images").string() +
                                                 " cannot be created: " + why});
    EXPECT_TRUE(standIn.requests().empty());
  }
}

TEST_F(Catalogue, TheSameWeekLoadsTheCacheAtOnceWithoutARequest) {
  Launch();
  ZVGameList& again = Launch([this](ZVGameList&) {
    // Runs exactly one frame before the check. A list that had to come over a socket could not be
    // relied on to be there by then, so this shows that the cache is read on the spot.
    app->RunFrame();
    EXPECT_TRUE(ZVGameList::Instance()->isLoadingCompleted) << "loaded on the first frame";
  });
  EXPECT_TRUE(standIn.requests().empty());
  EXPECT_EQ(again.gameIdList(), (std::vector<std::string>{"pebble-garden", "tide-cards"}));
  EXPECT_EQ(again.lastCheck, 2971);
}

TEST_F(Catalogue, WithoutAGameIdTheRunningGameIsListedAsAnotherGame) {
  // Without an id there is nothing to compare the entries with, so tolvu stays in the list and
  // thisGameData stays empty.
  gameId.reset();
  ZVGameList& list = Launch();
  EXPECT_EQ(Errors(), std::vector<std::string>{"Game ID is not set"});
  EXPECT_EQ(list.gameIdList(), (std::vector<std::string>{"tolvu", "pebble-garden", "tide-cards"}));
  EXPECT_FALSE(list.thisGameData);
}

// The epoch was a Thursday, so dividing seconds by 604800 changes the week at midnight UTC between
// Wednesday and Thursday.
TEST_F(Catalogue, ANewWeekBeginsOnThursdayAtMidnightUtcAndDownloadsAgain) {
  EXPECT_EQ(ZVGameList::WeekOf(LAST_SECOND_OF_WEEK_2971), 2971);
  EXPECT_EQ(ZVGameList::WeekOf(LAST_SECOND_OF_WEEK_2971 + 1), 2972);
  // Seconds are truncated to 32 signed bits before the division, as the service's other clients count.
  EXPECT_EQ(ZVGameList::WeekOf(2147483647), 3550);
  // One second past the largest 32-bit value wraps to -2147483648, and the division rounds toward
  // zero: -3550.8 becomes -3550.
  EXPECT_EQ(ZVGameList::WeekOf(2147483648), -3550);
  // 4294967296 is 2 to the 32nd, so cutting to 32 bits leaves the original second and thus the
  // same week.
  EXPECT_EQ(ZVGameList::WeekOf(4294967296 + LAST_SECOND_OF_WEEK_2971), 2971);

  Launch();
  EXPECT_EQ(standIn.requests().size(), 1u);
  now = LAST_SECOND_OF_WEEK_2971 + 1;
  ZVGameList& list = Launch();
  // The list starts from last week's file, so lastCheck is still 2971 although the file holds 2972
  // once the download is done.
  EXPECT_EQ(list.lastCheck, 2971);
  EXPECT_EQ(standIn.requests(), std::vector<std::string>{"GET /incoming_webhook/rawdata"});
  EXPECT_EQ(CacheOnDisk(), CacheOfRawList(2972));
}

// Starts the game once with a good service, then once for each kind of failure a week later. A
// failed check must leave the file untouched, and that in turn lets each case find an outdated
// cache and ask again without any reset between them.
TEST_F(Catalogue, AFailingOrHostileListServiceLeavesTheCacheAsItWas) {
  MisbehavingServer bad;
  struct Case {
    std::string url;
    std::string error;  // the start of the logged error
  };
  const std::vector<Case> cases = {
      {bad.Url("/status500/incoming_webhook/rawdata"), "ERROR: the service answered with the HTTP status 500"},
      {bad.Url("/notjson/incoming_webhook/rawdata"), "ERROR: the answer is not valid JSON"},
      {bad.Url("/object/incoming_webhook/rawdata"), "ERROR: the answer is not a JSON array"},
      {bad.Url("/three-megabytes/incoming_webhook/rawdata"), "ERROR: the game list is larger than 2097152 bytes"},
      {bad.Url("/fifty-megabytes/incoming_webhook/rawdata"), "ERROR: the answer is larger than 8388608 bytes"},
      {bad.Url("/slow/incoming_webhook/rawdata"), "ERROR: "},
      {"http://127.0.0.1:1/incoming_webhook/rawdata", "ERROR: "},
      {"http://services.example.com/incoming_webhook/rawdata", "ERROR: plain http is only for this machine"},
      {"", "ERROR: no address is set"},
  };
  Launch();
  const std::string cached = CacheOnDisk();
  now += ZVGameList::WEEK_AS_SECOND;
  // The last value, 8 << 20, is the 8388608 bytes named in the expected error. The shortened
  // limits also keep the slow case short. Launch hands them to the client each time.
  httpLimits = {2000, 300, 8u << 20};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    listUrl = c.url;
    ZVGameList& list = Launch();
    // Exactly one error, asserted because the next line reads the first element. Just the start is
    // compared, since the rest of a connection error depends on the system.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_TRUE(Errors()[0].starts_with(c.error)) << Errors()[0];
    EXPECT_EQ(list.gameIdList(), (std::vector<std::string>{"pebble-garden", "tide-cards"})) << "from the cache";
    EXPECT_EQ(CacheOnDisk(), cached) << "lastcheck unchanged, so the next start tries again";
  }
}

// Ids and languages become parts of file names and of query strings, so characters such as "/",
// "?" and "&" in them are refused. One bad entry must not cost the good ones.
TEST_F(Catalogue, HostileIdsAndLanguagesAreSkippedAndTheRestIsKept) {
  // Two hundred plain letters: harmless characters, refused for the length alone.
  const std::string longId(200, 'a');
  ::Test::WriteBytes(
      sample / "rawdata.json",
      Bytes(R"([
    {"_id": "../escaped", "version": {"$numberInt": "1"}, "rowid": {"$numberInt": "1"}, "ios": "", "android": "", "data": {}},
    {"_id": "a/b", "version": {"$numberInt": "1"}, "rowid": {"$numberInt": "1"}, "ios": "", "android": "", "data": {}},
    {"_id": "x?y", "version": {"$numberInt": "1"}, "rowid": {"$numberInt": "1"}, "ios": "", "android": "", "data": {}},
    {"_id": "a&lang=en", "version": {"$numberInt": "1"}, "rowid": {"$numberInt": "1"}, "ios": "", "android": "", "data": {}},
    {"_id": "..", "version": {"$numberInt": "1"}, "rowid": {"$numberInt": "1"}, "ios": "", "android": "", "data": {}},
    {"_id": ".", "version": {"$numberInt": "1"}, "rowid": {"$numberInt": "1"}, "ios": "", "android": "", "data": {}},
    {"_id": ")" +
            longId +
            R"(", "version": {"$numberInt": "1"}, "rowid": {"$numberInt": "1"}, "ios": "", "android": "", "data": {}},
    42,
    {"_id": "no-version", "rowid": {"$numberInt": "1"}, "ios": "", "android": "", "data": {}},
    {"_id": "bad-version", "version": {"$numberInt": "three"}, "rowid": {"$numberInt": "1"}, "ios": "", "android": "", "data": {}},
    {"_id": "big-version", "version": {"$numberInt": "99999999999"}, "rowid": {"$numberInt": "1"}, "ios": "", "android": "", "data": {}},
    {"_id": "pebble-garden", "version": {"$numberInt": "3"}, "rowid": {"$numberInt": "7"}, "ios": "i", "android": "a",
     "data": {"en": {"name": "Pebble Garden", "detail": "Stones."}, "../tr": {"name": "x", "detail": "y"},
              "tr": {"name": 5, "detail": "y"}}},
    {"_id": "tide-cards", "version": {"$numberInt": "1"}, "rowid": {"$numberInt": "2"}, "ios": "i", "android": "a",
     "data": {"en": {"name": "Tide Cards", "detail": "Cards."}}}
  ])"));
  ZVGameList& list = Launch();

  EXPECT_EQ(list.gameIdList(), (std::vector<std::string>{"pebble-garden", "tide-cards"}));
  EXPECT_EQ(list.gameDataList.Find("pebble-garden")->info.size(), 1u) << "only its plain, well-formed language";
  // Seven ids: the four with "/", "?" or "&" in them, the two made of dots, and the long one.
  EXPECT_EQ(log.Count("Skipping a game of the list: its id"), 7);
  EXPECT_EQ(log.Count("Skipping a game of the list: it is not a JSON object"), 1);
  // One version is missing, one is a word, and 99999999999 is beyond a 32-bit integer.
  EXPECT_EQ(log.Count("version or rowid is not a whole number"), 3);
  // "../tr" is refused for its name and "tr" for a name that is a number, which leaves English as
  // the one language counted above.
  EXPECT_EQ(log.Count("Skipping a language of the game pebble-garden"), 2);
  EXPECT_TRUE(Errors().empty());

  // A refused id is not in the list, so nothing is asked for it; the pictures stay in the cache folder.
  standIn.ClearRequests();
  for (const std::string& id : {std::string("../escaped"), longId})
    list.LoadImage(&list, id, "en", [](std::shared_ptr<const Engine::Texture>) { FAIL() << "no picture"; });
  EXPECT_TRUE(LoadPicture(list, "pebble-garden", "en"));
  EXPECT_EQ(standIn.requests(), std::vector<std::string>{"GET /incoming_webhook/image?_id=pebble-garden&lang=en"});
  list.FlushCache();
  // The settings are written by a thread of their own; its temporary file is not what stays.
  Engine::SettingsStore::Main().Flush();
  // Lists each file below the folder that holds both config and data, so a file written outside
  // the image folder would show up here. Sorted, because a directory is read in no particular
  // order.
  std::vector<std::string> written;
  for (const auto& entry : fs::recursive_directory_iterator(folders.dataFolder().parent_path()))
    if (entry.is_regular_file()) written.push_back(fs::relative(entry.path(), folders.dataFolder().parent_path()));
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<std::string>{"config/settings.json", "data/zvgames/games.json",
                                               "data/zvgames/images/pebble-garden_en.png"}));
  EXPECT_FALSE(fs::exists(folders.dataFolder() / "escaped"));
}

// The rowids number the entries, so they tell which one was kept. For pebble-garden entry 3 has
// the same version as entry 1 and is ignored; for tide-cards entry 4 raises the version from 1 to
// 2, and entry 5, with 1 again, does not lower it.
TEST_F(Catalogue, AnIdListedTwiceKeepsTheFirstAtAnEqualVersionAndTakesAHigherOne) {
  ::Test::WriteBytes(sample / "rawdata.json", Bytes(R"([
    {"_id": "pebble-garden", "version": {"$numberInt": "3"}, "rowid": {"$numberInt": "1"}, "ios": "", "android": "", "data": {}},
    {"_id": "tide-cards", "version": {"$numberInt": "1"}, "rowid": {"$numberInt": "2"}, "ios": "", "android": "", "data": {}},
    {"_id": "pebble-garden", "version": {"$numberInt": "3"}, "rowid": {"$numberInt": "3"}, "ios": "", "android": "", "data": {}},
    {"_id": "tide-cards", "version": {"$numberInt": "2"}, "rowid": {"$numberInt": "4"}, "ios": "", "android": "", "data": {}},
    {"_id": "tide-cards", "version": {"$numberInt": "1"}, "rowid": {"$numberInt": "5"}, "ios": "", "android": "", "data": {}}
  ])"));
  ZVGameList& list = Launch();
  EXPECT_EQ(list.gameIdList(), (std::vector<std::string>{"pebble-garden", "tide-cards"}));
  EXPECT_EQ(list.gameDataList.Find("pebble-garden")->rowid, 1);
  EXPECT_EQ(list.gameDataList.Find("tide-cards")->rowid, 4);
  EXPECT_EQ(list.gameDataList.Find("tide-cards")->version, 2);
}

TEST_F(Catalogue, NamesAndPicturesFallBackToEnglishAndPicturesAreCachedOnce) {
  ZVGameList& list = Launch();
  standIn.ClearRequests();
  LanguageSupport::selectedLanguage() = "tr";
  EXPECT_EQ(list.gameDataList.Find("tide-cards")->name(), "Tide Cards");
  EXPECT_EQ(list.gameDataList.Find("pebble-garden")->name(), "Çakıl Bahçesi");
  EXPECT_EQ(list.gameDataList.Find("pebble-garden")->detail(), "Taşlar.");

  // Asked for in Turkish, but the game has no Turkish texts, so the request goes out with lang=en
  // straight away, without trying tr first. The 8x4 size confirms that the English file came.
  const auto tide = LoadPicture(list, "tide-cards", "tr");
  ASSERT_TRUE(tide);
  EXPECT_EQ(tide->width(), 8);
  EXPECT_EQ(tide->height(), 4);
  const auto pebble = LoadPicture(list, "pebble-garden", "tr");
  ASSERT_TRUE(pebble);
  EXPECT_EQ(pebble->width(), 6);
  EXPECT_EQ(standIn.requests(), (std::vector<std::string>{"GET /incoming_webhook/image?_id=tide-cards&lang=en",
                                                          "GET /incoming_webhook/image?_id=pebble-garden&lang=tr"}));
  EXPECT_TRUE(fs::exists(imageFolder() / "tide-cards_en.png"));
  EXPECT_TRUE(fs::exists(imageFolder() / "pebble-garden_tr.png"));

  // Cached pictures come from disk, also in the next start of the game.
  ZVGameList& again = Launch();
  standIn.ClearRequests();
  const auto cached = LoadPicture(again, "tide-cards", "tr");
  ASSERT_TRUE(cached);
  // Compares the pixels themselves, so the picture read from disk is the same as the one that was
  // downloaded.
  EXPECT_EQ(*cached->pixels(), *tide->pixels());
  EXPECT_TRUE(standIn.requests().empty());
}

TEST_F(Catalogue, PicturesAreDecodedToTheirDrawnSizeCachedAsServedAndHeldWithinTheBudget) {
  const std::vector<std::uint8_t> served = Png(64, 32);
  ::Test::WriteBytes(sample / "tide-cards_en.png", served);
  ZVGameList& list = Launch();
  const auto load = [&](const std::string& id, ZVGameList::DrawnSize size, std::function<bool()> wanted = nullptr) {
    // Held on the heap and shared with the callback, so it stays valid however late the callback
    // comes. The outer optional tells a callback that has not run from one that brought a null
    // picture.
    auto arrived = std::make_shared<std::optional<std::shared_ptr<const Engine::Texture>>>();
    list.LoadImage(
        &list, id, "en", size, [arrived](std::shared_ptr<const Engine::Texture> picture) { *arrived = picture; },
        std::move(wanted));
    return arrived;
  };
  // Covers 16x4 drawn: a quarter of each side.
  auto tide = load("tide-cards", {16, 4});
  ASSERT_TRUE(RunUntil([&] { return tide->has_value(); }));
  // The width needs 16/64, a quarter, and the height only 4/32, an eighth. The larger share wins
  // so that the drawn area is covered, which gives 16x8 and 512 bytes at four bytes a pixel.
  EXPECT_EQ((**tide)->width(), 16);
  EXPECT_EQ((**tide)->height(), 8);
  EXPECT_EQ(::Test::ReadBytes(imageFolder() / "tide-cards_en.png"), served);
  EXPECT_EQ(list.pictureBytes(), 16u * 8 * 4);

  // Beyond the budget a picture is not shown; once the other is let go it is.
  list.pictureBudgetBytes = 16 * 8 * 4;
  auto pebble = load("pebble-garden", {});
  ASSERT_TRUE(RunUntil([&] { return log.Texts().back().starts_with("The picture of pebble-garden"); }));
  EXPECT_EQ(log.Texts().back(),
            "The picture of pebble-garden in en is not shown: the pictures shown take 512 of the 512 bytes they may");
  EXPECT_FALSE(pebble->has_value());
  // Drops the last hold on the picture. The catalogue counts pictures that others still use and
  // does not keep them alive itself, so the count falls to zero.
  tide.reset();
  EXPECT_EQ(list.pictureBytes(), 0u);
  pebble = load("pebble-garden", {});
  ASSERT_TRUE(RunUntil([&] { return pebble->has_value(); }));
  EXPECT_EQ((**pebble)->width(), 4);
  // The peak stays at 512: the small picture loaded after the large one was released does not
  // raise it.
  EXPECT_EQ(list.peakPictureBytes(), 16u * 8 * 4);

  // A picture no longer wanted by the time its turn comes is neither read nor downloaded.
  list.pictureBudgetBytes = ZVGameList::PICTURE_BUDGET_BYTES;
  standIn.ClearRequests();
  // Without the cached file, loading this picture would need a request, so the empty request list
  // below proves that none was made. The other unwanted picture is on disk and covers the reading
  // side.
  fs::remove(imageFolder() / "pebble-garden_en.png");
  auto unwanted = load("pebble-garden", {}, [] { return false; });
  auto cachedUnwanted = load("tide-cards", {}, [] { return false; });
  // Asked for last, so once it arrives the turns of the two before it have passed. It comes from
  // disk and adds no request; the extra frame gives a late callback its chance to show.
  auto wanted = load("tide-cards", {8, 4});
  ASSERT_TRUE(RunUntil([&] { return wanted->has_value(); }));
  app->RunFrame();
  EXPECT_FALSE(unwanted->has_value());
  EXPECT_FALSE(cachedUnwanted->has_value());
  EXPECT_TRUE(standIn.requests().empty());
}

// The first argument of LoadImage is the owner, and its end cancels the callback but not the
// download. The picture is still worth keeping for the next time it is asked for.
TEST_F(Catalogue, APictureForAnOwnerDestroyedMeanwhileIsCachedButNotHandedOver) {
  ZVGameList& list = Launch();
  Engine::GameObject* card = app->scene().CreateGameObject("Card");
  bool called = false;
  list.LoadImage(card, "pebble-garden", "en", [&](std::shared_ptr<const Engine::Texture>) { called = true; });
  // Destroyed before any frame has run since the request, so the answer can only be handled after
  // the owner is gone.
  app->scene().Destroy(card);
  ASSERT_TRUE(RunUntil([&] { return fs::exists(imageFolder() / "pebble-garden_en.png"); }));
  // The file can be there before the callback would be due, so one more frame runs before the
  // check.
  app->RunFrame();
  EXPECT_FALSE(called);
}

TEST_F(Catalogue, PicturesThatAreNotPicturesAreNeitherShownNorCached) {
  MisbehavingServer bad;
  struct Case {
    std::string name;
    std::vector<std::uint8_t> file;  // served by the stand-in, or
    std::string answerUrl;           // a whole answer from elsewhere
    std::string reason;
  };
  std::vector<std::uint8_t> truncated = Png(64, 64);
  // Half of the file keeps the signature and the header intact, so it passes the checks of type
  // and size and fails only while the pixels are read.
  truncated.resize(truncated.size() / 2);
  const std::vector<Case> cases = {
      {"text", Bytes("hello, not a picture"), "", "neither PNG nor JPEG"},
      {"huge", PngClaiming(60000, 60000), "", "60000x60000 is larger than 4096x4096"},
      {"truncated", truncated, "", "damaged PNG (outofdata)"},
      {"not JSON",
       {},
       bad.Url("/picture-notjson/incoming_webhook/image"),
       "the answer is not a JSON object with $binary.base64"},
      {"not Base64", {}, bad.Url("/picture-notbase64/incoming_webhook/image"), "$binary.base64 is not Base64"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    imageUrl = c.answerUrl.empty() ? standIn.baseUrl() + ZVGameList::IMAGE_URL_TAIL : c.answerUrl;
    ::Test::WriteBytes(sample / "pebble-garden_en.png", c.file);
    ZVGameList& list = Launch();
    EXPECT_FALSE(LoadPicture(list, "pebble-garden", "en"));
    EXPECT_EQ(log.Texts().back(), "The picture of pebble-garden in en is not used: " + c.reason);
    EXPECT_EQ(log.lines().back().level, LogLevel::Warning);
    EXPECT_TRUE(fs::is_empty(imageFolder()));
  }
}

TEST_F(Catalogue, AnUnreadableCacheStartsOverEmptyAndADamagedEntryIsSkipped) {
  ::Test::WriteBytes(cacheFile(), Bytes("{\"lastcheck\": 2971, \"list\": ["));
  // With the folders present, the unreadable file is the only thing out of order. It names the
  // current week, yet the list is downloaded, because nothing in a broken file is used, not even
  // lastcheck.
  fs::create_directories(imageFolder());
  ZVGameList& list = Launch();
  EXPECT_EQ(Errors(), std::vector<std::string>{"The catalogue cache " + cacheFile().string() +
                                               " is not used (it is not valid JSON); it starts over empty"});
  EXPECT_EQ(list.gameIdList(), (std::vector<std::string>{"pebble-garden", "tide-cards"})) << "downloaded again";

  // A readable cache of this week with one damaged entry: the others load, nothing is downloaded.
  std::string damaged = CacheOfRawList(2971);
  // The nine characters "rowid":7 occur once in the file, in pebble-garden. Turning the number
  // into a string leaves valid JSON, so this entry alone is refused and not the whole file.
  damaged.replace(damaged.find(R"("rowid":7)"), 9, R"("rowid":"7")");
  list.FlushCache();  // the first start's write is done before the file is replaced
  ::Test::WriteBytes(cacheFile(), Bytes(damaged));
  ZVGameList& again = Launch();
  // The week still matches, so the missing game is not fetched again in this start.
  EXPECT_TRUE(standIn.requests().empty());
  EXPECT_EQ(again.gameIdList(), std::vector<std::string>{"tide-cards"});
  EXPECT_EQ(log.Count("Skipping the game pebble-garden: its version or rowid is not a whole number"), 1);
}

// The callback does not run for an empty list even though one is set, so code that must know when
// loading has ended has to look at isLoadingCompleted. The answer still counts as a check: the
// file gets the current week.
TEST_F(Catalogue, AnEmptyListCompletesTheLoadingWithoutTheCallback) {
  ::Test::WriteBytes(sample / "rawdata.json", Bytes("[]"));
  bool called = false;
  ZVGameList& list = Launch([&](ZVGameList& catalogue) {
    catalogue.listLoadedCallback = {&catalogue, [&] { called = true; }};
  });
  EXPECT_TRUE(list.isLoadingCompleted);
  EXPECT_FALSE(called);
  EXPECT_EQ(log.lines().back(),
            (LogLine{LogLevel::Warning,
                     "ZV Game List Loading callback function is NULL. (You can ignore this warning if you set the "
                     "callback somewhere else)."}));
  EXPECT_EQ(CacheOnDisk(), R"({"lastcheck":2971,"list":[]})");
}

TEST(CatalogueTexts, InTheSelectedLanguageOrEnglishAndNoneWithoutALanguage) {
  Engine::HeadlessBackend backend;
  Engine::Application app(backend);
  Engine::LogCapture log;
  const LanguageSupport& texts = *LanguageSupport::Instance();
  using ZV::GameList::TextType;
  // Has to come before the assignments below: with no language selected there is no fallback to
  // English, just an empty result and an error in the log.
  EXPECT_EQ(texts[TextType::TITLE_GAME_LIST], std::nullopt);
  EXPECT_EQ(log.lines(), (std::vector<LogLine>{{LogLevel::Error, "Language is not set for Game List"}}));
  LanguageSupport::selectedLanguage() = "tr";
  EXPECT_EQ(texts[TextType::TITLE_GAME_LIST], "DİĞER OYUNLARIMIZ");
  EXPECT_EQ(texts[TextType::BUTTON_NAME_DOWNLOAD], "İNDİR");
  // A language that is selected but not registered gets the English text, unlike no selection at
  // all.
  LanguageSupport::selectedLanguage() = "de";
  EXPECT_EQ(texts[TextType::SHARE_APP_INFO], "Select App To Share With.");
  EXPECT_EQ(LanguageSupport::registeredLanguages(), (std::vector<std::string>{"az", "en", "fr", "it", "tr", "zh"}));
  EXPECT_FALSE(LanguageSupport::isLanguageRegistered("de"));
}

TEST(CatalogueTexts, EveryLanguageOfTheGameHasEveryTextOfItsOwn) {
  using ZV::GameList::TextType;
  const auto& english = LanguageSupport::textData().at("en");
  // English is left out, being what the others are compared with. The languages are written out
  // here, so a newly registered one is covered once it is added to this line.
  for (const std::string language : {"az", "fr", "it", "tr", "zh"}) {
    ASSERT_TRUE(LanguageSupport::textData().contains(language)) << language;
    const auto& texts = LanguageSupport::textData().at(language);
    for (const TextType key : {TextType::BUTTON_NAME_SHARE, TextType::BUTTON_NAME_DOWNLOAD, TextType::TITLE_GAME_LIST,
                               TextType::TEXT_RATE_GAME, TextType::SHARE_APP_INFO}) {
      // Asserted first, because at() throws for a missing key.
      ASSERT_TRUE(texts.contains(key)) << language << " " << ToString(key);
      EXPECT_FALSE(texts.at(key).empty()) << language << " " << ToString(key);
      EXPECT_NE(texts.at(key), english.at(key)) << language << " " << ToString(key) << " is still English";
    }
  }
}

TEST(CatalogueData, TheShareLinkNamesBothStoresOnTwoLines) {
  ::Test::ScopedAppFolders folders;
  Engine::HeadlessBackend backend;
  Engine::Application app(backend, folders.config());
  ZV::GameList::ZVGameData game(
      "pebble-garden", "market://details?id==com.example.pebble==", "itms-apps://apps.example.com/app/id2", 1, 1);
  EXPECT_EQ(game.shareLink(),
            "iOS: https://apps.example.com/app/id2\r\nAndroid: "
            "https://play.google.com/store/apps/details?id=com.example.pebble=");
  // The stored prefix replaces the default one and is joined directly to "details?id=", so it has
  // to end with a slash.
  Engine::SettingsStore::Main().SetString(ZV::GameList::ZVGameData::ANDROID_WEB_PREFIX_KEY,
                                          "https://store.example/apps/");
  EXPECT_EQ(
      game.shareLink(),
      "iOS: https://apps.example.com/app/id2\r\nAndroid: https://store.example/apps/details?id=com.example.pebble=");
  EXPECT_EQ(game.name(), "") << "no texts at all";
}

TEST(CatalogueData, TextsLongerThanAStorePageAreCutWithAnEllipsis) {
  namespace Format = ZV::GameList::GameListFormat;
  struct Case {
    std::string text;
    std::size_t max;
    std::string bounded;
  };
  // The limit counts characters, not bytes, and includes the ellipsis: six Chinese characters fit
  // in 6, and with 4 three remain. Spaces left at the cut are dropped, so "Tide  Cards!" with 6
  // keeps "Tide " and then becomes "Tide…", shorter than allowed.
  const std::vector<Case> cases{
      {"Tide Cards", 10, "Tide Cards"},    {"Tide Cards!", 10, "Tide Card…"}, {"Tide  Cards!", 6, "Tide…"},
      {"潮汐纸牌游戏", 6, "潮汐纸牌游戏"}, {"潮汐纸牌游戏", 4, "潮汐纸…"},    {"Çakıl Bahçesi", 7, "Çakıl…"},
  };
  for (const Case& c : cases) EXPECT_EQ(Format::Bounded(c.text, c.max), c.bounded) << c.text;

  const std::string megabyte(1u << 20, 'a');
  // Calls the reader directly: the two texts alone fill 2097152 bytes, so with the JSON around
  // them a download of this list would be refused for its size before reaching the cut.
  const Format::ReadList read = Format::ReadRawList(R"([{"_id":"tide","version":{"$numberInt":"1"},)"
                                                    R"("rowid":{"$numberInt":"1"},"ios":"","android":"",)"
                                                    R"("data":{"en":{"name":")" +
                                                    megabyte + R"(","detail":")" + megabyte + R"("}}}])");
  ASSERT_EQ(read.games.size(), 1u);
  const auto& texts = read.games[0].info.at("en");
  // One character less than the limit, because the ellipsis takes the last place.
  EXPECT_EQ(texts.name, std::string(Format::MAX_GAME_NAME_CHARACTERS - 1, 'a') + "…");
  EXPECT_EQ(texts.detail, std::string(Format::MAX_GAME_DETAIL_CHARACTERS - 1, 'a') + "…");
}

}  // namespace
