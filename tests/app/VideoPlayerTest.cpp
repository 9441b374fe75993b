#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/backends/sdl/SceneRenderer.h"
#include "engine/backends/sdl/SoftwareCanvas.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/TempDir.h"

using namespace Engine;

namespace {

// The help video the build made from the game.
const std::filesystem::path HELP_VIDEO = std::filesystem::path(TOLVU_TEST_ASSET_DIR) / "ChimpTolvi.mp4";
constexpr double FRAME = 1.0 / 30.0;

// Counts the touches the game underneath sees.
class TouchCounter : public Component {
 public:
  // A sum over frames, so a finger held down for three frames adds three.
  int touchesSeen = 0;

 protected:
  void Update() override { touchesSeen += Input::touchCount(); }
};

class VideoPlayback : public ::testing::Test {
 protected:
  VideoPlayback() : backend({{1080, 1080}, {}, FRAME}), app(backend) {
    counter = app.scene().CreateGameObject("Counter")->AddComponent<TouchCounter>();
  }

  void Play(const std::filesystem::path& file) {
    VideoPlayer::Play(file, counter, [this] { completions.push_back(Time::timeAsDouble()); });
  }
  // Frames until the video ends, at most `seconds` of game time; the frames' serials are kept.
  void RunUntilEnded(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / FRAME) && VideoPlayer::isPlaying(); ++i) {
      app.RunFrame();
      if (const VideoFrame* frame = VideoPlayer::frame()) serials.insert(frame->serial);
    }
  }

  HeadlessBackend backend;
  Application app;
  TouchCounter* counter = nullptr;
  std::vector<double> completions;
  std::set<long> serials;
  LogCapture log;
};

TEST_F(VideoPlayback, TheHelpVideoPlaysToItsEndFrameByFrameWithinAFixedPool) {
  ASSERT_TRUE(std::filesystem::exists(HELP_VIDEO)) << "the build makes it";
  Play(HELP_VIDEO);
  app.RunFrame();
  const VideoDecoder* decoder = VideoPlayer::decoder();
  ASSERT_NE(decoder, nullptr);
  ASSERT_EQ(decoder->state(), VideoDecoder::State::Open);
  EXPECT_EQ(decoder->width(), 540);
  EXPECT_EQ(decoder->height(), 960);
  const double duration = decoder->duration();
  EXPECT_GT(duration, 12);
  EXPECT_LT(duration, 40);
  const std::size_t pool = decoder->poolSize();
  // The first frame may already show a picture; the loop below only notes those after its own
  // RunFrame.
  if (const VideoFrame* frame = VideoPlayer::frame()) serials.insert(frame->serial);

  double peak = 0;
  // 3000 frames are 100 s of game time, well over the 40 s allowed above, so the limit only stops
  // a video that never ends.
  for (int i = 0; i < 3000 && VideoPlayer::isPlaying(); ++i) {
    app.RunFrame();
    // The frame that ends the video can leave no decoder behind.
    if (const VideoDecoder* playing = VideoPlayer::decoder()) {
      peak = std::max(peak, static_cast<double>(playing->peakQueuedFrames()));
      EXPECT_EQ(playing->poolSize(), pool);
    }
    if (const VideoFrame* frame = VideoPlayer::frame()) serials.insert(frame->serial);
  }
  ASSERT_EQ(completions.size(), 1u);
  // Ended by its own clock, which is game time headless: after its length, not before.
  EXPECT_NEAR(completions[0], duration, 2 * FRAME);
  // Every picture was shown, one per frame of 1/30 s.
  EXPECT_NEAR(static_cast<double>(serials.size()), duration * 30, 2);
  EXPECT_LE(peak, static_cast<double>(pool));
  EXPECT_FALSE(VideoPlayer::isPlaying());
  // The message is evaluated only if the check fails, so front() is never called on an empty list.
  EXPECT_TRUE(log.lines().empty()) << log.Texts().front();
}

TEST_F(VideoPlayback, ItIsDrawnLetterboxedOnGreyOverTheGame) {
  Play(HELP_VIDEO);
  app.RunSeconds(1);
  SoftwareCanvas canvas(1080, 1080);
  ASSERT_TRUE(canvas.ok());
  canvas.Render(app.scene());
  // A 540x960 picture on a square screen: 607 pixels wide, centred, grey on either side.
  const std::array<std::uint8_t, 4> grey{32, 32, 32, 255};
  // Scaled to the full height, the picture is 540 * 1080 / 960 = 607.5 pixels wide and spans about
  // x 236 to 844. The points at 230 and 850 lie just outside it, those at 250 and 829 just inside.
  EXPECT_EQ(canvas.PixelAt(10, 540), grey);
  EXPECT_EQ(canvas.PixelAt(1069, 540), grey);
  EXPECT_EQ(canvas.PixelAt(230, 540), grey);
  EXPECT_NE(canvas.PixelAt(250, 540), grey);
  EXPECT_NE(canvas.PixelAt(829, 540), grey);
  EXPECT_EQ(canvas.PixelAt(850, 540), grey);
}

TEST_F(VideoPlayback, EachNewPictureCountsAsAChangeOfTheScreenAndOnlyThat) {
  SoftwareCanvas canvas(540, 960);
  ASSERT_TRUE(canvas.ok());
  SceneRenderer& renderer = canvas.renderer();
  app.RunFrame();
  // Draws the scene once so that Prepare has something to compare with; with nothing changed
  // since, it must report no change.
  renderer.Draw(app.scene());
  EXPECT_FALSE(renderer.Prepare(app.scene())) << "a still screen";
  // Frames of 1/60 s over pictures of 1/30 s: a new picture every other frame.
  backend.config().frameTime = 1.0 / 60;
  Play(HELP_VIDEO);
  std::vector<bool> changes;
  for (int i = 0; i < 7; ++i) {
    app.RunFrame();
    changes.push_back(renderer.Prepare(app.scene()));
    renderer.Submit();
  }
  // The first picture appears in the first frame, and the ones after it in frames 3, 5 and 7.
  EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false, true, false, true}));
}

TEST_F(VideoPlayback, ATouchOrAKeyEndsItEarlyAndTheGameSeesNeitherThePressNorItsLift) {
  // Both kinds of input run in the same scene, so what the first round recorded is cleared at the
  // start of the second.
  for (const bool key : {false, true}) {
    SCOPED_TRACE(key ? "key" : "touch");
    completions.clear();
    counter->touchesSeen = 0;
    Play(HELP_VIDEO);
    app.RunSeconds(1);
    ASSERT_TRUE(VideoPlayer::isPlaying());
    const double pressedAt = Time::timeAsDouble();
    if (key)
      Input::PushKey();
    else
      Input::Push(0, TouchAction::Down, {500, 500});
    app.RunFrame();
    ASSERT_EQ(completions.size(), 1u);
    // The press is handled in the very next frame, whose game time is one step after the press was
    // pushed.
    EXPECT_NEAR(completions[0], pressedAt + FRAME, 1e-6);
    EXPECT_FALSE(VideoPlayer::isPlaying());
    // The finger lifts only after the video has gone, and even that must not reach the game, which
    // never saw the press.
    if (!key) Input::Push(0, TouchAction::Up, {500, 500});
    app.RunFrames(3);
    EXPECT_EQ(counter->touchesSeen, 0);
  }
  // The game takes touches again once the video is gone.
  Input::Push(1, TouchAction::Down, {500, 500});
  app.RunFrame();
  // A new finger, seen during a single frame, adds exactly one.
  EXPECT_EQ(counter->touchesSeen, 1);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(VideoPlayback, AFileThatIsMissingOrDoesNotDecodeLogsOneLineAndCompletes) {
  ::Test::TempDir dir;
  ::Test::WriteBytes(dir / "text.mp4", {'n', 'o', 't', ' ', 'a', ' ', 'v', 'i', 'd', 'e', 'o'});
  ::Test::WriteBytes(dir / "empty.mp4", {});
  // The help video cut in half: its header promises pictures that are not there.
  std::vector<std::uint8_t> cut = ::Test::ReadBytes(HELP_VIDEO);
  cut.resize(cut.size() / 2);
  ::Test::WriteBytes(dir / "cut.mp4", cut);
  struct Case {
    std::string file;
    std::string line;
    // Whether the completion runs inside Play itself. A missing file is noticed there; the others
    // fail in the decoder and complete during the next frame.
    bool atOnce;
  };
  const Case cases[] = {
      {"missing.mp4", "Video: cannot play " + (dir / "missing.mp4").string() + ": there is no such file", true},
      {"text.mp4",
       "Video: cannot play " + (dir / "text.mp4").string() +
           ": it does not decode as a video (Invalid data found when processing input)",
       false},
      {"empty.mp4",
       "Video: cannot play " + (dir / "empty.mp4").string() +
           ": it does not decode as a video (Invalid data found when processing input)",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    log.Clear();
    completions.clear();
    Play(dir / c.file);
    EXPECT_EQ(completions.size(), c.atOnce ? 1u : 0u);
    app.RunFrame();
    // Still one in total: a file that completed at once must not complete again in the frame.
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_FALSE(VideoPlayer::isPlaying());
    EXPECT_EQ(log.Texts(), std::vector<std::string>{c.line});
  }
  // A file cut short shows the pictures it has and ends; the game goes on either way.
  log.Clear();
  completions.clear();
  const double started = Time::timeAsDouble();
  Play(dir / "cut.mp4");
  RunUntilEnded(60);
  ASSERT_EQ(completions.size(), 1u);
  // Serials come only from RunUntilEnded, so the set holds just the pictures of the shortened
  // file: more than a second's worth, but not the whole video.
  EXPECT_GT(serials.size(), 30u);
  EXPECT_LT(serials.size(), 500u);
  EXPECT_LT(completions[0] - started, 20);
  EXPECT_TRUE(log.lines().empty());
  // The scene must still count frames after the failures.
  const long frames = app.scene().frame();
  app.RunFrames(5);
  EXPECT_EQ(app.scene().frame(), frames + 5);
}

namespace {

// The offset of the first box of that type, or npos.
std::size_t FindBox(const std::vector<std::uint8_t>& bytes, const char* type, std::size_t from = 0) {
  for (std::size_t at = std::max<std::size_t>(from, 4); at + 4 <= bytes.size(); ++at)
    if (std::equal(type, type + 4, bytes.begin() + static_cast<std::ptrdiff_t>(at))) return at - 4;
  return std::string::npos;
}
std::uint32_t Read32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}
void Write32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}
void Write16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::uint8_t>(value >> 8);
  bytes[at + 1] = static_cast<std::uint8_t>(value);
}
// Every entry of a table box ("stco", "stsz") set to `value`: version and flags, then for "stsz" the
// common size, then the count.
std::vector<std::uint8_t> WithTable(std::vector<std::uint8_t> bytes, const char* type, std::uint32_t value) {
  const std::size_t box = FindBox(bytes, type);
  EXPECT_NE(box, std::string::npos) << type;
  if (box == std::string::npos) return bytes;
  const bool sizes = std::string_view(type) == "stsz";
  std::size_t at = box + 12;
  if (sizes) {
    if (Read32(bytes, at) != 0) Write32(bytes, at, value);
    at += 4;
  }
  const std::uint32_t count = Read32(bytes, at);
  for (std::uint32_t i = 0; i < count && at + 8 + 4 * i <= bytes.size(); ++i) Write32(bytes, at + 4 + 4 * i, value);
  return bytes;
}
// A JPEG's frame header and the sample entry both claiming a picture of that size.
std::vector<std::uint8_t> WithJpegSize(std::vector<std::uint8_t> bytes, std::uint16_t width, std::uint16_t height) {
  for (std::size_t at = 0; at + 9 <= bytes.size(); ++at)
    if (bytes[at] == 0xFF && bytes[at + 1] == 0xC0) {
      Write16(bytes, at + 5, height);
      Write16(bytes, at + 7, width);
    }
  if (const std::size_t entry = FindBox(bytes, "mp4v"); entry != std::string::npos) {
    Write16(bytes, entry + 32, width);
    Write16(bytes, entry + 34, height);
  }
  return bytes;
}

}  // namespace

// Hostile files made from the help video and from a small picture of ffmpeg's: none ends the game,
// each logs one line at most and completes, in bounded game time.
TEST_F(VideoPlayback, ADamagedFileNeverEndsTheGame) {
  ::Test::TempDir dir;
  const std::vector<std::uint8_t> help = ::Test::ReadBytes(HELP_VIDEO);
  ASSERT_FALSE(help.empty());
  const std::size_t moov = FindBox(help, "moov");
  const std::size_t mdat = FindBox(help, "mdat");
  ASSERT_NE(moov, std::string::npos);
  ASSERT_NE(mdat, std::string::npos);
  ASSERT_LT(moov, mdat) << "the help video keeps its index first";
  const std::vector<std::uint8_t> pastIndex(help.begin(), help.begin() + static_cast<std::ptrdiff_t>(mdat + 64));

  // A tiny MJPEG video, whose picture size sits in every frame's header.
  const std::filesystem::path small = dir / "small.mp4";
  const auto made = ::Test::ChildProcess::Run({TOLVU_FFMPEG_PROGRAM, "-loglevel", "error", "-f", "lavfi", "-i",
                                               "color=c=red:s=16x16:d=1:r=5", "-c:v", "mjpeg", small.string()});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  const std::vector<std::uint8_t> jpeg = ::Test::ReadBytes(small);

  struct Case {
    std::string name;
    std::vector<std::uint8_t> bytes;
    std::string line;  // empty: any one line, or none
  };
  std::vector<Case> cases = {
      {"past-index.mp4", pastIndex, "its pictures are of an unknown format"},
      {"offsets-past-end.mp4", WithTable(help, "stco", 0xFFFFFF00u), ""},
      {"huge-sizes.mp4", WithTable(help, "stsz", 0x7FFFFFF0u), ""},
      {"huge-jpeg.mp4", WithJpegSize(jpeg, 65500, 65500), "its picture size is unknown"},
      {"large-jpeg.mp4", WithJpegSize(jpeg, 4096, 4096), "a picture size of 4096x4096 is not played"},
  };
  // Bytes flipped through the index, where every field is a size, an offset or a count.
  for (std::size_t at = moov + 8, step = (mdat - moov) / 24; at < mdat; at += step) {
    std::vector<std::uint8_t> flipped = help;
    flipped[at] ^= 0xFF;
    cases.push_back({"flipped-" + std::to_string(at) + ".mp4", flipped, ""});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::Test::WriteBytes(dir / c.name, c.bytes);
    log.Clear();
    completions.clear();
    Play(dir / c.name);
    RunUntilEnded(60);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_FALSE(VideoPlayer::isPlaying());
    EXPECT_LE(log.lines().size(), 1u);
    const std::string start = "Video: cannot play " + (dir / c.name).string() + ": ";
    for (const std::string& text : log.Texts()) {
      EXPECT_THAT(text, ::testing::StartsWith(start));
    }
    if (!c.line.empty()) {
      EXPECT_EQ(log.Texts(), std::vector<std::string>{start + c.line});
    }
  }
  const long frames = app.scene().frame();
  app.RunFrames(5);
  EXPECT_EQ(app.scene().frame(), frames + 5);
}

// Only a file is played: a folder has nothing in it, a FIFO would hold the decoder's open for ever.
TEST_F(VideoPlayback, AFolderOrAFifoIsNamedForWhatItIs) {
  ::Test::TempDir dir;
  std::filesystem::create_directory(dir / "folder.mp4");
  ASSERT_EQ(::mkfifo((dir / "fifo.mp4").c_str(), 0600), 0);
  const std::pair<std::string, std::string> cases[] = {{"folder.mp4", "it is a folder"},
                                                       {"fifo.mp4", "it is not a regular file"}};
  for (const auto& [name, why] : cases) {
    log.Clear();
    completions.clear();
    Play(dir / name);
    EXPECT_EQ(completions.size(), 1u) << name;
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Video: cannot play " + (dir / name).string() + ": " + why});
  }
}

TEST_F(VideoPlayback, TheCallbackDiesWithItsOwner) {
  GameObject* owner = app.scene().CreateGameObject("Owner");
  VideoPlayer::Play(HELP_VIDEO, owner, [this] { completions.push_back(Time::timeAsDouble()); });
  app.RunFrame();
  app.scene().Destroy(owner);
  app.RunFrame();
  VideoPlayer::Stop();
  EXPECT_TRUE(completions.empty());
  EXPECT_FALSE(VideoPlayer::isPlaying());
}

// The library that decodes is loaded by the decoder's worker; one that cannot be used fails the video
// with one reason, which the player logs as it does a file that does not decode.
TEST(VideoDecoderLibrary, OneThatIsMissingOrIsNotTheVideoLibraryFailsTheVideo) {
  ::Test::TempDir dir;
  ::Test::WriteBytes(dir / "text.so", {'n', 'o', 't', ' ', 'a', ' ', 'l', 'i', 'b'});
  // stdout points to an object inside the C library, so dladdr yields the path of a library that
  // loads properly but lacks the expected entry function.
  Dl_info libc{};
  ASSERT_NE(dladdr(static_cast<void*>(stdout), &libc), 0);
  struct Case {
    std::filesystem::path library;
    std::string error;
  };
  const Case cases[] = {
      {dir / "missing.so", "the video library cannot be loaded (" + (dir / "missing.so").string() +
                               ": cannot open shared object file: No such file or directory)"},
      {dir / "text.so", "the video library cannot be loaded (" + (dir / "text.so").string() + ": "},
      {libc.dli_fname, std::string("the video library ") + libc.dli_fname + " has no tolvu_create_video_codec"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.library);
    VideoDecoder::Options options;
    options.codecLibrary = c.library;
    VideoDecoder decoder(HELP_VIDEO, options);
    // The wait also returns true for a failure, so the state has to be checked separately.
    ASSERT_TRUE(decoder.WaitForNext(10));
    EXPECT_EQ(decoder.state(), VideoDecoder::State::Failed);
    // Only the beginning is compared, because the loader's own wording follows for the text file.
    EXPECT_THAT(decoder.error(), ::testing::StartsWith(c.error));
    EXPECT_EQ(decoder.Next(), nullptr);
  }
}

// The game starts without FFmpeg's libraries; only the video library needs them.
TEST(VideoDecoderLibrary, TheGameDoesNotLoadFfmpegAtStart) {
  // ldd lists indirect dependencies as well, so a library pulled in through another one is found
  // too. If the command cannot be started, the result is an empty string.
  const auto needed = [](const std::filesystem::path& binary) {
    const std::string command = "ldd '" + binary.string() + "' 2>&1";
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string text;
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) text += buffer;
    return text;
  };
  const std::filesystem::path bin(TOLVU_BIN_DIR);
  EXPECT_THAT(needed(bin / "tolvu_video_ffmpeg.so"), ::testing::HasSubstr("libavcodec"));
  const std::string game = needed(bin / "tolvu");
  // Shows that ldd gave a real listing; on an empty one the checks below would pass without
  // meaning anything.
  EXPECT_THAT(game, ::testing::HasSubstr("libc.so"));
  for (const char* library : {"libavcodec", "libavformat", "libswscale", "libswresample", "libavutil"})
    EXPECT_THAT(game, ::testing::Not(::testing::HasSubstr(library)));
}

}  // namespace
