/*
 * Writes pictures, their smaller copies, slice borders and sounds as files, and keeps a table of
 * the pictures the game draws. Image enters a picture in that table, SliceBorders amends the
 * entry, and WritePictureList writes the table out, so they have to be called in that order. Each
 * file below a resource path goes through PrepareFile, which makes its folder. A failure is
 * printed and remembered, and the run goes on with the next resource.
 */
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

// Lowest byte first, whatever the machine's own order: 44100 is 0xAC44, so four bytes come out as
// 44 AC 00 00.
void PutLittleEndian(std::vector<char>& bytes, std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

// Copies exactly four characters without the ending null, so a shorter name needs padding, as in
// "fmt ".
void PutTag(std::vector<char>& bytes, const char* tag) { bytes.insert(bytes.end(), tag, tag + 4); }

// Each pixel the average of a square of four, its colour weighted by their alpha as the game's
// scaling weighs it; a square with no alpha at all keeps the plain average of its colours.
std::vector<std::uint8_t> Halve(const std::vector<std::uint8_t>& rgba, int width, int height) {
  // An odd last column or row would be dropped; Image only passes even sides.
  const int halfWidth = width / 2, halfHeight = height / 2;
  std::vector<std::uint8_t> half(static_cast<std::size_t>(halfWidth) * static_cast<std::size_t>(halfHeight) * 4);
  for (int y = 0; y < halfHeight; ++y) {
    for (int x = 0; x < halfWidth; ++x) {
      int alpha = 0, weighted[3] = {0, 0, 0}, plain[3] = {0, 0, 0};
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          const std::uint8_t* pixel = &rgba[(static_cast<std::size_t>(2 * y + dy) * static_cast<std::size_t>(width) +
                                             static_cast<std::size_t>(2 * x + dx)) *
                                            4];
          alpha += pixel[3];
          for (int c = 0; c < 3; ++c) {
            // One opaque pixel of value 200 beside three clear black ones gives 200 * 255 / 255 =
            // 200, where a plain average would darken it to 50.
            weighted[c] += pixel[c] * pixel[3];
            plain[c] += pixel[c];
          }
        }
      }
      std::uint8_t* out =
          &half[(static_cast<std::size_t>(y) * static_cast<std::size_t>(halfWidth) + static_cast<std::size_t>(x)) * 4];
      // Adding half the divisor first rounds to the nearest value instead of down. With no alpha
      // the weighted sum has nothing to divide by, hence the second branch.
      for (int c = 0; c < 3; ++c)
        out[c] = static_cast<std::uint8_t>(alpha > 0 ? (weighted[c] + alpha / 2) / alpha : (plain[c] + 2) / 4);
      out[3] = static_cast<std::uint8_t>((alpha + 2) / 4);
    }
  }
  return half;
}

}  // namespace

AssetWriter::AssetWriter(std::filesystem::path outputFolder) : _outputFolder(std::move(outputFolder)) {}

std::filesystem::path AssetWriter::PrepareFile(const std::string& resourcePath, const char* extension) {
  std::filesystem::path file = _outputFolder / (resourcePath + extension);
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  // The path is returned even so; the caller still tries to write.
  if (error) Fail(file.string(), error.message());
  return file;
}

void AssetWriter::Fail(const std::string& what, const std::string& why) {
  fmt::print(stderr, "tolvu-assetgen: {}: {}\n", what, why);
  _failed = true;
}

void AssetWriter::Image(const std::string& resourcePath, const Canvas& canvas, bool drawnByTheGame) {
  const std::filesystem::path file = PrepareFile(resourcePath, ".png");
  const std::vector<std::uint8_t> pixels = canvas.Encode();
  const int width = canvas.width(), height = canvas.height();
  // Returning here keeps a picture that was not written out of both the count and the list.
  if (stbi_write_png(file.c_str(), width, height, 4, pixels.data(), width * 4) == 0) {
    Fail(file.string(), "PNG encoder failed");
    return;
  }
  ++_written;
  if (!drawnByTheGame) return;
  Listed& listed = _pictures[resourcePath];
  // Resets the halves and borders too, so drawing a picture again after SliceBorders loses its
  // borders.
  listed = {width, height};
  // Each half is halved again while it is large enough: a copy is made from the smallest level
  // that is not smaller than it.
  std::vector<std::uint8_t> level = pixels;
  std::string levelPath = resourcePath;
  // A picture of 256 by 256 gets copies of 128, 64 and 32, and stops there because 32 is below
  // HALF_FROM. One of 400 by 40 gets none, as both sides must be large enough.
  for (int w = width, h = height; w >= HALF_FROM && h >= HALF_FROM && w % 2 == 0 && h % 2 == 0; w /= 2, h /= 2) {
    levelPath += ".half";
    const std::filesystem::path halfFile = PrepareFile(levelPath, ".png");
    level = Halve(level, w, h);
    if (stbi_write_png(halfFile.c_str(), w / 2, h / 2, 4, level.data(), w / 2 * 4) == 0) {
      Fail(halfFile.string(), "PNG encoder failed");
      return;
    }
    // Counted only once written, so after a failure the list still names just the halves that
    // exist.
    ++listed.halves;
  }
}

void AssetWriter::SliceBorders(const std::string& resourcePath, int left, int bottom, int right, int top) {
  // A stretched picture is scaled whole, never from its halves.
  std::error_code ignored;
  // Walks down the chain of names and stops at the first file that is not there.
  for (std::string half = resourcePath + ".half"; std::filesystem::remove(_outputFolder / (half + ".png"), ignored);
       half += ".half") {
  }
  const std::filesystem::path file = PrepareFile(resourcePath, ".json");
  std::ofstream out(file, std::ios::trunc);
  out << fmt::format("{{\"border\":[{},{},{},{}]}}\n", left, bottom, right, top);
  // Flushing here brings a failed open or write to light; left to the destructor it would pass
  // unnoticed.
  if (!out.flush()) Fail(file.string(), "write failed");
  // Looked up with find, so that a picture not drawn by the game gains no empty entry.
  if (const auto listed = _pictures.find(resourcePath); listed != _pictures.end()) {
    listed->second.halves = 0;
    listed->second.border = {left, bottom, right, top};
  }
}

void AssetWriter::WritePictureList() {
  const std::filesystem::path file = _outputFolder / "pictures.list";
  std::ofstream out(file, std::ios::trunc);
  // The map is sorted by path, so the order of the lines does not depend on the order of drawing.
  // A line reads, for example, "Images/panel_back 160 160 0 64 64 64 64".
  for (const auto& [path, listed] : _pictures)
    out << fmt::format("{} {} {} {} {} {} {} {}\n", path, listed.width, listed.height, listed.halves, listed.border[0],
                       listed.border[1], listed.border[2], listed.border[3]);
  if (!out.flush()) Fail(file.string(), "write failed");
}

void AssetWriter::Sound(const std::string& resourcePath, const std::vector<float>& samples, int sampleRate) {
  const std::filesystem::path file = PrepareFile(resourcePath, ".wav");
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<char> bytes;
  bytes.reserve(44 + dataBytes);
  PutTag(bytes, "RIFF");
  // The size leaves out the first 8 bytes of the 44-byte header, hence 36.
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
    // Clamping keeps loud samples from wrapping round to the opposite sign. 0.5 becomes 16384, and
    // -1 becomes -32767.
    const long value = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
    // Widening a negative sample fills the upper half with ones, which the mask removes: -32767 is
    // stored as 01 80.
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
