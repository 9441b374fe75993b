// The full-screen video of the browser build: the page's own video element plays the file over the
// canvas (web.js fetches it from the page's folder once and keeps it for offline play). The rest is
// the desktop's behaviour: a touch or a key ends it, the game underneath gets no touches meanwhile,
// and a file that cannot be played is logged and completes.
#include <emscripten/emscripten.h>

#include <system_error>
#include <utility>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/internal/Runtime.h"
#include "engine/video/VideoPlayer.h"

// clang-format off
EM_JS(void, tolvu_video_play, (const char* name, int muted), { TolvuWeb.playVideo(UTF8ToString(name), muted); });
EM_JS(void, tolvu_video_stop, (), { TolvuWeb.stopVideo(); });
EM_JS(int, tolvu_video_state, (), { return TolvuWeb.videoState; });
EM_JS(void, tolvu_video_error, (char* text, int capacity), { stringToUTF8(TolvuWeb.videoError, text, capacity); });
// clang-format on

namespace Engine {

namespace {

// As web.js numbers them.
constexpr int VIDEO_PLAYING = 2;
constexpr int VIDEO_ENDED = 3;
constexpr int VIDEO_FAILED = 4;

struct Playback {
  bool active = false;
  std::string file;  // as asked for, for the log
  Callback<void()> onComplete;
  double clock = 0;
};

struct PlayerState : internal::RuntimeService {
  Playback playback;
  ~PlayerState() override {
    if (playback.active) tolvu_video_stop();
  }
};

PlayerState& State() { return internal::Runtime::Get().Service<PlayerState>(); }

const Playback* Playing() {
  internal::Runtime* runtime = internal::Runtime::TryGet();
  const PlayerState* state = runtime ? runtime->FindService<PlayerState>() : nullptr;
  return state && state->playback.active ? &state->playback : nullptr;
}

void Finish() {
  Playback ended = std::move(State().playback);
  State().playback = Playback{};
  tolvu_video_stop();
  ended.onComplete();
}

// The name becomes part of an address on the page's own folder: a plain file name only.
bool IsPlainName(const std::string& name) {
  if (name.empty() || name.size() > 64 || name.front() == '.') return false;
  for (const char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
          c == '.'))
      return false;
  return true;
}

}  // namespace

void VideoPlayer::Play(const std::filesystem::path& file, const Object* receiver, std::function<void()> onComplete,
                       bool sound) {
  Callback<void()> callback(receiver, std::move(onComplete));
  if (isPlaying()) Finish();
  const std::filesystem::path path = file.is_absolute() ? file : Resources::root() / file;
  // The packed assets hold an empty stand-in for each video the page serves beside itself.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    Log::Error("Video: cannot play {}: there is no such file", path.string());
    callback();
    return;
  }
  const std::string name = path.lexically_relative(Resources::root()).generic_string();
  if (!IsPlainName(name)) {
    Log::Error("Video: cannot play {}: the page serves only the videos of its asset folder", path.string());
    callback();
    return;
  }
  Playback& playback = State().playback;
  playback.active = true;
  playback.file = path.string();
  playback.onComplete = std::move(callback);
  tolvu_video_play(name.c_str(), sound ? 0 : 1);
}

bool VideoPlayer::isPlaying() { return Playing() != nullptr; }

bool VideoPlayer::isShowing() { return Playing() && tolvu_video_state() == VIDEO_PLAYING; }

void VideoPlayer::Stop() {
  if (isPlaying()) Finish();
}

void VideoPlayer::Update(double deltaTime) {
  if (!Playing()) return;
  // The game underneath sees no touch while the video lies over it; the press that ends the video
  // is forgotten with its lift.
  bool ended = Input::anyKeyDown();
  for (int i = 0; i < Input::touchCount(); ++i) ended = ended || Input::GetTouch(i).phase == TouchPhase::Began;
  Input::ForgetTouches();
  const int state = tolvu_video_state();
  if (state == VIDEO_FAILED) {
    char reason[256];
    tolvu_video_error(reason, sizeof reason);
    Log::Error("Video: cannot play {}: {}", State().playback.file, reason);
    Finish();
    return;
  }
  if (ended || state == VIDEO_ENDED) {
    Finish();
    return;
  }
  if (state == VIDEO_PLAYING) State().playback.clock += deltaTime;
}

// The browser draws the pictures itself; the renderers have none to draw.
const VideoFrame* VideoPlayer::frame() { return nullptr; }

double VideoPlayer::time() {
  const Playback* playback = Playing();
  return playback ? playback->clock : 0;
}

const VideoDecoder* VideoPlayer::decoder() { return nullptr; }

void VideoPlayer::WaitForPictures(bool) {}

}  // namespace Engine
