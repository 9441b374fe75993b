/*
 * Turns a resource path into a cached AudioClip by reading only the headers of a WAVE file. Load
 * asks the cache first, then ReadWaveFormat walks the file's chunks and Playable decides whether
 * the format is accepted. Clips stay in the cache until the process ends, so callers may keep the
 * pointers. A failed load is logged but not cached, so the next call tries the file again.
 */
#include <array>
#include <fstream>
#include <map>
#include <memory>
#include <optional>

#include "engine/Log.h"
#include "engine/audio/AudioClip.h"

namespace Engine {

namespace {

// Far beyond the game's short effects; a larger file is refused rather than trusted.
constexpr std::uint64_t MAX_WAVE_BYTES = 64ull << 20;
// RIFF files carry a handful of chunks; a file that claims hundreds is not one we wrote.
constexpr int MAX_CHUNKS = 64;

struct WaveFormat {
  int formatTag = 0;
  int channels = 0;
  int frequency = 0;
  int blockAlign = 0;
  int bitsPerSample = 0;
  std::uint64_t dataBytes = 0;
};

// Starts at the last byte, the most significant, so the result does not depend on the host's byte
// order: the bytes 44 AC give 0xAC44, or 44100. count may be at most 4.
std::uint32_t LittleEndian(const unsigned char* bytes, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

// Walks the chunk headers only; the samples are skipped over.
std::optional<WaveFormat> ReadWaveFormat(const std::filesystem::path& file) {
  std::error_code error;
  const std::uintmax_t fileBytes = std::filesystem::file_size(file, error);
  if (error || fileBytes < 12 || fileBytes > MAX_WAVE_BYTES) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 12> riff{};
  if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size())) return std::nullopt;
  if (std::string_view(reinterpret_cast<const char*>(riff.data()), 4) != "RIFF" ||
      std::string_view(reinterpret_cast<const char*>(riff.data() + 8), 4) != "WAVE")
    return std::nullopt;

  WaveFormat format;
  bool haveFormat = false;
  std::uint64_t at = 12;
  for (int chunk = 0; chunk < MAX_CHUNKS && at + 8 <= fileBytes; ++chunk) {
    std::array<unsigned char, 8> header{};
    in.seekg(static_cast<std::streamoff>(at));
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return std::nullopt;
    const std::string_view id(reinterpret_cast<const char*>(header.data()), 4);
    // Held in 64 bits so that body + size cannot wrap, even for the largest size the header can
    // state.
    const std::uint64_t size = LittleEndian(header.data() + 4, 4);
    const std::uint64_t body = at + 8;
    if (body + size > fileBytes) return std::nullopt;
    if (id == "fmt ") {
      std::array<unsigned char, 16> fmt{};
      // A longer format chunk is accepted, but only its first 16 bytes are read; the step to the
      // next chunk uses the stated size and so passes the rest.
      if (size < fmt.size() || !in.read(reinterpret_cast<char*>(fmt.data()), fmt.size())) return std::nullopt;
      format.formatTag = static_cast<int>(LittleEndian(fmt.data(), 2));
      format.channels = static_cast<int>(LittleEndian(fmt.data() + 2, 2));
      format.frequency = static_cast<int>(LittleEndian(fmt.data() + 4, 4));
      format.blockAlign = static_cast<int>(LittleEndian(fmt.data() + 12, 2));
      format.bitsPerSample = static_cast<int>(LittleEndian(fmt.data() + 14, 2));
      haveFormat = true;
    } else if (id == "data") {
      // The format has to come before the samples, because the walk ends at the first data chunk.
      if (!haveFormat) return std::nullopt;
      format.dataBytes = size;
      return format;
    }
    // RIFF pads chunks to an even length: a body at 20 with size 17 puts the next header at 38.
    at = body + size + (size % 2);
  }
  return std::nullopt;
}

// Load relies on this check to divide by blockAlign, and AudioClip::length() to divide by the
// frequency, as neither can be zero afterwards. 16-bit stereo needs a blockAlign of 2 * 16 / 8 =
// 4.
bool Playable(const WaveFormat& format) {
  // Integer PCM only: that is what the asset generator writes and every device plays.
  return format.formatTag == 1 && format.channels >= 1 && format.channels <= 2 && format.frequency >= 8000 &&
         format.frequency <= 192000 && (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
         format.blockAlign == format.channels * format.bitsPerSample / 8;
}

// The map owns each clip through a pointer, so clips stay at their address as more are added.
std::map<std::string, std::unique_ptr<AudioClip>, std::less<>>& Clips() {
  static std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips;
  return clips;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::filesystem::path file, int frequency, int channels, int bitsPerSample,
                     std::uint64_t sampleFrames)
    : _name(std::move(name)),
      _path(std::move(file)),
      _frequency(frequency),
      _channels(channels),
      _bitsPerSample(bitsPerSample),
      _sampleFrames(sampleFrames) {}

template <>
const AudioClip* Resources::Load<AudioClip>(std::string_view path) {
  // Keyed by file, not by resource path, so a change of asset folder loads the new folder's sound.
  const std::filesystem::path file = root() / (std::string(path) + ".wav");
  auto& clips = Clips();
  if (auto found = clips.find(file.string()); found != clips.end()) return found->second.get();

  if (!std::filesystem::is_regular_file(file)) {
    Log::Error("Resources: no sound at {}", file.string());
    return nullptr;
  }
  const std::optional<WaveFormat> format = ReadWaveFormat(file);
  if (!format || !Playable(*format)) {
    Log::Error("Resources: cannot read the sound {}", file.string());
    return nullptr;
  }
  // Bytes become sample frames here: 176400 bytes at a blockAlign of 4 are 44100 frames, and an
  // incomplete last frame is dropped.
  auto clip = std::make_unique<AudioClip>(std::string(path), file, format->frequency, format->channels,
                                          format->bitsPerSample, format->dataBytes / format->blockAlign);
  const AudioClip* result = clip.get();
  clips.emplace(file.string(), std::move(clip));
  return result;
}

}  // namespace Engine
