#include "AssetWriter.h"

#include <fmt/format.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace AssetGen {

namespace {

void PutLittleEndian(std::vector<char>& bytes, std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

void PutTag(std::vector<char>& bytes, const char* tag) { bytes.insert(bytes.end(), tag, tag + 4); }

}  // namespace

AssetWriter::AssetWriter(std::filesystem::path outputFolder) : _outputFolder(std::move(outputFolder)) {}

std::filesystem::path AssetWriter::PrepareFile(const std::string& resourcePath, const char* extension) {
  std::filesystem::path file = _outputFolder / (resourcePath + extension);
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) Fail(file.string(), error.message());
  return file;
}

void AssetWriter::Fail(const std::string& what, const std::string& why) {
  fmt::print(stderr, "tolvu-assetgen: {}: {}\n", what, why);
  _failed = true;
}

void AssetWriter::Image(const std::string& resourcePath, const Canvas& canvas) {
  const std::filesystem::path file = PrepareFile(resourcePath, ".png");
  const std::vector<std::uint8_t> pixels = canvas.Encode();
  if (stbi_write_png(file.c_str(), canvas.width(), canvas.height(), 4, pixels.data(), canvas.width() * 4) == 0) {
    Fail(file.string(), "PNG encoder failed");
    return;
  }
  ++_written;
}

void AssetWriter::SliceBorders(const std::string& resourcePath, int left, int bottom, int right, int top) {
  const std::filesystem::path file = PrepareFile(resourcePath, ".json");
  std::ofstream out(file, std::ios::trunc);
  out << fmt::format("{{\"border\":[{},{},{},{}]}}\n", left, bottom, right, top);
  if (!out.flush()) Fail(file.string(), "write failed");
}

void AssetWriter::Sound(const std::string& resourcePath, const std::vector<float>& samples, int sampleRate) {
  const std::filesystem::path file = PrepareFile(resourcePath, ".wav");
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<char> bytes;
  bytes.reserve(44 + dataBytes);
  PutTag(bytes, "RIFF");
  PutLittleEndian(bytes, 36 + dataBytes, 4);
  PutTag(bytes, "WAVE");
  PutTag(bytes, "fmt ");
  PutLittleEndian(bytes, 16, 4);  // size of the format chunk
  PutLittleEndian(bytes, 1, 2);   // PCM
  PutLittleEndian(bytes, 1, 2);   // mono
  PutLittleEndian(bytes, static_cast<std::uint32_t>(sampleRate), 4);
  PutLittleEndian(bytes, static_cast<std::uint32_t>(sampleRate) * 2, 4);  // bytes per second
  PutLittleEndian(bytes, 2, 2);                                           // bytes per frame
  PutLittleEndian(bytes, 16, 2);                                          // bits per sample
  PutTag(bytes, "data");
  PutLittleEndian(bytes, dataBytes, 4);
  for (float sample : samples) {
    const long value = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
    PutLittleEndian(bytes, static_cast<std::uint32_t>(static_cast<std::int16_t>(value)) & 0xFFFFu, 2);
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) {
    Fail(file.string(), "write failed");
    return;
  }
  ++_written;
}

}  // namespace AssetGen
