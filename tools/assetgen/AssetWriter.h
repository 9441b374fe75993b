#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Canvas.h"

namespace AssetGen {

// Writes the generated resources under the output folder, each at "<resource path>.<extension>",
// and remembers whether any write failed.
class AssetWriter {
 public:
  static constexpr int SAMPLE_RATE = 44100;

  explicit AssetWriter(std::filesystem::path outputFolder);

  // A picture the game draws also gets a copy at half its size beside it, "<resource path>.half.png",
  // when it is at least HALF_FROM pixels on each side and its sides are even, and that half one at
  // half its size again on the same terms ("<resource path>.half.half.png"), and so on: a copy
  // drawn at most a half's size is made from the smallest such half, which decodes and reads a
  // quarter of the pixels of the one above it or fewer. The app's icons and the catalogue's sample
  // pictures are not drawn from the asset folder.
  static constexpr int HALF_FROM = 64;
  void Image(const std::string& resourcePath, const Canvas& canvas, bool drawnByTheGame = true);
  // Nine-slice borders of a stretchable background, in pixels, beside its picture.
  void SliceBorders(const std::string& resourcePath, int left, int bottom, int right, int top);
  // Mono samples from -1 to 1, stored as 16-bit PCM.
  void Sound(const std::string& resourcePath, const std::vector<float>& samples, int sampleRate = SAMPLE_RATE);

  // Reports a resource that could not be made; the run then ends with a failure.
  void Fail(const std::string& what, const std::string& why);
  // Writes "pictures.list" at the top of the output folder, a line for each picture the game draws:
  // its resource path, width, height, how many halves it has, and its four borders. The game lays
  // its pictures out from it, reading a picture's file only when it is first drawn.
  void WritePictureList();

  int written() const { return _written; }
  bool failed() const { return _failed; }

 private:
  std::filesystem::path PrepareFile(const std::string& resourcePath, const char* extension);

  struct Listed {
    int width = 0;
    int height = 0;
    int halves = 0;
    std::array<int, 4> border{0, 0, 0, 0};
  };

  std::filesystem::path _outputFolder;
  std::map<std::string, Listed> _pictures;
  int _written = 0;
  bool _failed = false;
};

}  // namespace AssetGen
