#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <vector>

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

// An Ogg Vorbis file as the build writes it: the identification header in the first page gives
// the channels and the rate, the granule position of the last page the number of sample frames.
// Only page headers are read; described as the 16-bit PCM it decodes to.
std::optional<WaveFormat> ReadOggVorbisFormat(const std::filesystem::path& file) {
  constexpr std::size_t PAGE_HEADER = 27;
  // The largest Ogg page: its header, 255 lacing values and 255 segments of 255 bytes.
  constexpr std::size_t MAX_PAGE = PAGE_HEADER + 255 + 255 * 255;
  std::error_code error;
  const std::uintmax_t fileBytes = std::filesystem::file_size(file, error);
  if (error || fileBytes < PAGE_HEADER + 1 + 30 || fileBytes > MAX_WAVE_BYTES) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, PAGE_HEADER + 1 + 30> first{};
  if (!in.read(reinterpret_cast<char*>(first.data()), first.size())) return std::nullopt;
  // One lacing value: the identification packet is 30 bytes and alone on its page.
  const unsigned char* packet = first.data() + PAGE_HEADER + 1;
  if (std::string_view(reinterpret_cast<const char*>(first.data()), 4) != "OggS" || first[4] != 0 || first[26] != 1 ||
      first[27] != 30 || packet[0] != 1 || std::string_view(reinterpret_cast<const char*>(packet + 1), 6) != "vorbis" ||
      LittleEndian(packet + 7, 4) != 0)
    return std::nullopt;
  WaveFormat format;
  format.formatTag = 1;
  format.channels = packet[11];
  format.frequency = static_cast<int>(LittleEndian(packet + 12, 4));
  format.bitsPerSample = 16;
  format.blockAlign = format.channels * 2;

  // The last page starts within the last MAX_PAGE bytes.
  const std::uint64_t tail = std::min<std::uint64_t>(fileBytes, MAX_PAGE);
  std::vector<unsigned char> end(tail);
  in.seekg(static_cast<std::streamoff>(fileBytes - tail));
  if (!in.read(reinterpret_cast<char*>(end.data()), static_cast<std::streamsize>(tail))) return std::nullopt;
  for (std::size_t at = tail - PAGE_HEADER + 1; at-- > 0;) {
    const unsigned char* page = end.data() + at;
    if (page[0] != 'O' || page[1] != 'g' || page[2] != 'g' || page[3] != 'S' || page[4] != 0) continue;
    if ((page[5] & 4) == 0) return std::nullopt;  // the last page marks the stream's end
    const std::uint64_t granule = (std::uint64_t{LittleEndian(page + 10, 4)} << 32) | LittleEndian(page + 6, 4);
    // Not above what the file's bytes could hold at any bit rate Vorbis has (a byte per sample
    // frame is far below its lowest), and never "no position" (all ones).
    if (granule == 0 || granule > fileBytes * 64) return std::nullopt;
    format.dataBytes = granule * static_cast<std::uint64_t>(format.blockAlign);
    return format;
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
  // The compressed copy the build makes of each sound is taken where there is one.
  std::filesystem::path file = root() / (std::string(path) + ".ogg");
  const bool compressed = std::filesystem::is_regular_file(file);
  if (!compressed) file.replace_extension(".wav");
  auto& clips = Clips();
  if (auto found = clips.find(file.string()); found != clips.end()) return found->second.get();

  if (!compressed && !std::filesystem::is_regular_file(file)) {
    Log::Error("Resources: no sound at {}", file.string());
    return nullptr;
  }
  std::optional<WaveFormat> format = compressed ? ReadOggVorbisFormat(file) : ReadWaveFormat(file);
  if (!format || !Playable(*format)) {
    Log::Error("Resources: cannot read the sound {}", file.string());
    return nullptr;
  }
  auto clip = std::make_unique<AudioClip>(std::string(path), file, format->frequency, format->channels,
                                          format->bitsPerSample, format->dataBytes / format->blockAlign);
  const AudioClip* result = clip.get();
  clips.emplace(file.string(), std::move(clip));
  return result;
}

}  // namespace Engine
