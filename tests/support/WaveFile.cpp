/*
 * Puts a 44-byte RIFF header and zeroed samples together in memory; WriteWave saves the same
 * bytes, creating the parent folders first.
 */
#include "support/WaveFile.h"

#include <fstream>
#include <string_view>

namespace Test {

namespace {

// Appends the lowest `count` bytes, lowest first, as RIFF wants: 44100 (0xAC44) in four bytes is
// 44 AC 00 00.
void Put(std::vector<unsigned char>& bytes, std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xff));
}

void PutTag(std::vector<unsigned char>& bytes, std::string_view tag) {
  bytes.insert(bytes.end(), tag.begin(), tag.end());
}

}  // namespace

std::vector<unsigned char> WaveBytes(int frequency, std::uint32_t frames) {
  // One 16-bit channel takes two bytes a frame, so 4410 frames make 8820 bytes.
  const std::uint32_t dataBytes = frames * 2;
  std::vector<unsigned char> bytes;
  PutTag(bytes, "RIFF");
  // The RIFF size leaves out the tag and the size field itself: 44 - 8 = 36, plus the samples.
  Put(bytes, 36 + dataBytes, 4);
  PutTag(bytes, "WAVE");
  PutTag(bytes, "fmt ");
  Put(bytes, 16, 4);
  Put(bytes, 1, 2);  // PCM
  Put(bytes, 1, 2);  // mono
  Put(bytes, static_cast<std::uint32_t>(frequency), 4);
  // The byte rate, frequency times two bytes a frame; the next two fields are the bytes per frame
  // and the bits per sample.
  Put(bytes, static_cast<std::uint32_t>(frequency) * 2, 4);
  Put(bytes, 2, 2);
  Put(bytes, 16, 2);
  PutTag(bytes, "data");
  Put(bytes, dataBytes, 4);
  // Zero is silence in signed 16-bit samples.
  bytes.resize(bytes.size() + dataBytes, 0);
  return bytes;
}

void WriteWave(const std::filesystem::path& file, int frequency, std::uint32_t frames) {
  std::filesystem::create_directories(file.parent_path());
  const std::vector<unsigned char> bytes = WaveBytes(frequency, frames);
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace Test
