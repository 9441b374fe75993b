/*
 * Checks the game's picture and sound files straight from disk, without starting the engine.
 * Pictures are decoded by stb_image into RGBA bytes, and sounds by a small RIFF reader into 16-bit
 * samples. Both loaders return an empty optional on failure, so each test asserts that there is a
 * value before it looks inside. The tests then measure what the game relies on: sizes, opaque
 * areas, stretch borders, loudness, rising pitch and loops that join.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace {

// The build must define the macro as the folder that holds Numbers, Icons, Images, Flags and
// Sounds. Resource names are relative to it and carry no extension.
const std::filesystem::path ASSETS = TOLVU_TEST_ASSET_DIR;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  // Rows run from the top, four bytes to a pixel: in a picture 256 wide, (1, 2) starts at byte (2
  // * 256 + 1) * 4 = 2052. Both coordinates must lie inside the picture.
  const std::uint8_t* At(int x, int y) const {
    return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
  }
};

std::optional<Picture> LoadPicture(const std::string& resource) {
  const std::string file = (ASSETS / (resource + ".png")).string();
  int width = 0, height = 0, channels = 0;
  // The final 4 makes the decoder deliver RGBA whatever the file stores; `channels` receives the
  // file's own count and is not used.
  stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
  if (pixels == nullptr) return std::nullopt;
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  // Copies the pixels, so the decoder's buffer can be freed right after.
  Picture picture{width, height, std::vector<std::uint8_t>(pixels, pixels + bytes)};
  stbi_image_free(pixels);
  return picture;
}

struct ImageCase {
  std::string resource;
  int width;
  int height;
};

// The decoding test sees just the pictures listed here, so a new picture needs an entry with its
// exact size.
std::vector<ImageCase> ExpectedImages() {
  std::vector<ImageCase> images;
  for (int n = 1; n <= 9; ++n) images.push_back({"Numbers/" + std::to_string(n), 256, 256});
  for (int chapter = 0; chapter < 12; ++chapter) {
    images.push_back({"Icons/menu_icon_" + std::to_string(chapter), 256, 256});
    images.push_back({"Icons/menu_icon_" + std::to_string(chapter) + "_b", 256, 256});
    images.push_back({"Icons/menu_icon_" + std::to_string(chapter) + "_locked", 256, 256});
  }
  for (const char* name :
       {"menu_back_white", "hazelnut", "button_sound_on", "button_sound_off", "button_music_on", "button_music_off",
        "icon_forward", "icon_R", "button_video", "button_rate", "button_games", "button_stats", "button_help",
        "button_pause", "button_settings", "slot_back", "mascot", "mascot_cheer"}) {
    images.push_back({std::string("Images/") + name, 256, 256});
  }
  for (const char* name : {"icon_lock", "icon_time", "icon_star", "icon_video", "icon_check", "button_close", "dot"}) {
    images.push_back({std::string("Images/") + name, 128, 128});
  }
  images.push_back({"Images/switch_track", 128, 64});
  images.push_back({"Images/panel_back", 160, 160});
  images.push_back({"Images/tile_back", 128, 128});
  images.push_back({"Images/button_back", 128, 128});
  images.push_back({"Images/frame_back", 96, 96});
  images.push_back({"Images/bar", 400, 40});
  images.push_back({"Images/pixel_white", 8, 8});
  images.push_back({"Images/wordmark", 640, 200});
  for (const char* code : {"az", "en", "fr", "it", "tr", "zh"})
    images.push_back({std::string("Flags/") + code, 240, 160});
  return images;
}

// Exact, with no tolerance: a white of 254 fails.
bool IsOpaqueWhite(const std::uint8_t* pixel) {
  return pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 255 && pixel[3] == 255;
}

TEST(AssetSet, EveryImageDecodesAtItsSizeAndShowsSomething) {
  for (const ImageCase& expected : ExpectedImages()) {
    SCOPED_TRACE(expected.resource);
    const std::optional<Picture> picture = LoadPicture(expected.resource);
    // A picture that cannot be decoded ends the whole test, while a wrong size is reported and the
    // loop goes on.
    ASSERT_TRUE(picture.has_value()) << stbi_failure_reason();
    EXPECT_EQ(picture->width, expected.width);
    EXPECT_EQ(picture->height, expected.height);
    int opaque = 0;
    // Starts at byte 3, the first pixel's alpha, and steps from alpha to alpha. A fully
    // transparent picture has the right size but counts zero here.
    for (std::size_t i = 3; i < picture->rgba.size(); i += 4) opaque += picture->rgba[i] >= 128 ? 1 : 0;
    EXPECT_GT(opaque, 0);
  }
}

TEST(AssetSet, NumberImagesDifferAndAreOpaqueWhiteInTheMiddle) {
  std::vector<Picture> numbers;
  for (int n = 1; n <= 9; ++n) {
    std::optional<Picture> picture = LoadPicture("Numbers/" + std::to_string(n));
    ASSERT_TRUE(picture.has_value()) << n;
    // A shown number is told from an empty cell by the middle of the cell.
    for (int y = 126; y <= 129; ++y) {
      // 126 to 129 in both directions is the block of 16 pixels around the centre of a picture 256
      // wide.
      for (int x = 126; x <= 129; ++x) EXPECT_TRUE(IsOpaqueWhite(picture->At(x, y))) << n << " at " << x << "," << y;
    }
    numbers.push_back(std::move(*picture));
  }
  // Compares each pair once, 36 for nine pictures. Index 0 holds the picture of 1, hence the + 1
  // in the message.
  for (std::size_t a = 0; a < numbers.size(); ++a) {
    for (std::size_t b = a + 1; b < numbers.size(); ++b)
      EXPECT_NE(numbers[a].rgba, numbers[b].rgba) << a + 1 << " vs " << b + 1;
  }
}

TEST(AssetSet, WhiteSquareIsOpaqueWhiteInsideWithRoundedCorners) {
  const std::optional<Picture> square = LoadPicture("Images/menu_back_white");
  ASSERT_TRUE(square.has_value());
  EXPECT_TRUE(IsOpaqueWhite(square->At(128, 128)));
  // White at the middle of the top and left edges shows that the square reaches its picture's
  // border with no clear margin.
  EXPECT_TRUE(IsOpaqueWhite(square->At(128, 0)));
  EXPECT_TRUE(IsOpaqueWhite(square->At(0, 128)));
  EXPECT_EQ(square->At(0, 0)[3], 0);
  EXPECT_EQ(square->At(255, 255)[3], 0);
}

TEST(AssetSet, StretchableBackgroundsHaveBordersThatFitTheirPicture) {
  for (const char* name : {"Images/panel_back", "Images/tile_back", "Images/button_back", "Images/frame_back"}) {
    SCOPED_TRACE(name);
    const std::optional<Picture> picture = LoadPicture(name);
    ASSERT_TRUE(picture.has_value());
    std::ifstream file(ASSETS / (std::string(name) + ".json"));
    ASSERT_TRUE(file.is_open());
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so fails the next assertion.
    const nlohmann::json slices = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(slices.is_object() && slices.contains("border") && slices.at("border").is_array());
    const nlohmann::json& border = slices.at("border");
    // The order is left, bottom, right, top.
    ASSERT_EQ(border.size(), 4u);
    for (const nlohmann::json& side : border) {
      ASSERT_TRUE(side.is_number_integer());
      EXPECT_GT(side.get<int>(), 0);
    }
    // Left + right and bottom + top must leave a middle to stretch.
    EXPECT_LT(border.at(0).get<int>() + border.at(2).get<int>(), picture->width);
    // Strictly less: in a tile 128 high, 64 + 64 fails and 63 + 64 leaves one row to stretch.
    EXPECT_LT(border.at(1).get<int>() + border.at(3).get<int>(), picture->height);
  }
}

// The numbers are kept as the file states them. The samples are read as 16-bit whatever
// bitsPerSample says, so the tests check that field too.
struct Wave {
  int format = 0;
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  std::vector<std::int16_t> samples;
};

// Goes from the last byte to the first: 44 AC in hex becomes AC44, which is 44100. The cast to an
// unsigned byte stops a negative char from filling the upper bits. `count` is at most 4, and the
// caller makes sure the bytes exist.
std::uint32_t ReadLittleEndian(const std::vector<char>& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i)
    value = (value << 8) | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

std::optional<Wave> LoadWave(const std::string& resource) {
  std::ifstream file(ASSETS / (resource + ".wav"), std::ios::binary | std::ios::ate);
  if (!file) return std::nullopt;
  // The file was opened at its end, so the position is its size.
  std::vector<char> bytes(static_cast<std::size_t>(file.tellg()));
  file.seekg(0);
  if (!file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return std::nullopt;
  }
  Wave wave;
  bool haveFormat = false;
  bool haveData = false;
  // Walks the chunks that follow the 12-byte header, each with a 4-byte name and a 4-byte size.
  // Unknown chunks are stepped over.
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::size_t size = ReadLittleEndian(bytes, at + 4, 4);
    const std::size_t body = at + 8;
    // A chunk that claims more bytes than the file has makes the whole file unreadable.
    if (body + size > bytes.size()) return std::nullopt;
    // The fields read below reach up to byte 15 of the body, hence the minimum of 16.
    if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16) {
      wave.format = static_cast<int>(ReadLittleEndian(bytes, body, 2));
      wave.channels = static_cast<int>(ReadLittleEndian(bytes, body + 2, 2));
      wave.sampleRate = static_cast<int>(ReadLittleEndian(bytes, body + 4, 4));
      wave.bitsPerSample = static_cast<int>(ReadLittleEndian(bytes, body + 14, 2));
      haveFormat = true;
    } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
      // An odd last byte is dropped: a size of 5 gives the samples at 0 and 2.
      for (std::size_t i = 0; i + 1 < size; i += 2) {
        wave.samples.push_back(static_cast<std::int16_t>(ReadLittleEndian(bytes, body + i, 2)));
      }
      haveData = true;
    }
    // RIFF pads a chunk of odd size with one byte that its size leaves out: a body at 44 of size 5
    // is followed by a chunk at 50.
    at = body + size + (size % 2);
  }
  if (!haveFormat || !haveData) return std::nullopt;
  return wave;
}

TEST(AssetSet, SoundsAreShortMonoPcmThatNeitherClipsNorClicks) {
  for (const char* name : {"Sounds/ButtonBlip", "Sounds/ButtonLockBlip", "Sounds/NumberBlip", "Sounds/WonGame",
                           "Sounds/LoseGame", "Sounds/Bleep_CantClick", "Sounds/NutsIncrease"}) {
    SCOPED_TRACE(name);
    const std::optional<Wave> wave = LoadWave(name);
    ASSERT_TRUE(wave.has_value());
    // Format 1 is uncompressed PCM.
    EXPECT_EQ(wave->format, 1);
    EXPECT_EQ(wave->channels, 1);
    EXPECT_EQ(wave->sampleRate, 44100);
    EXPECT_EQ(wave->bitsPerSample, 16);
    ASSERT_FALSE(wave->samples.empty());
    EXPECT_LT(static_cast<double>(wave->samples.size()) / 44100.0, 2.0);
    int peak = 0;
    for (std::int16_t sample : wave->samples) peak = std::max(peak, std::abs(static_cast<int>(sample)));
    // Silence needs its own check: the logarithm of zero is minus infinity, which would pass the
    // limit below.
    EXPECT_GT(peak, 0);
    // One decibel under full scale, so a peak of 29204 passes and 29205 does not.
    EXPECT_LT(20.0 * std::log10(static_cast<double>(peak) / 32768.0), -1.0);
    // A sound that starts or stops away from silence clicks.
    EXPECT_LT(std::abs(static_cast<int>(wave->samples.front())), 100);
    EXPECT_LT(std::abs(static_cast<int>(wave->samples.back())), 100);
  }
}

// Relative to 16-bit full scale: 32768 gives 0 and 16384 about -6.
double Decibels(double level) { return 20.0 * std::log10(level / 32768.0); }

// `count` must be above zero and the range must lie inside the samples. For 3 and -4 the result is
// the root of 25 / 2, about 3.5.
double Rms(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t count) {
  double sum = 0;
  for (std::size_t i = from; i < from + count; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  return std::sqrt(sum / static_cast<double>(count));
}

// Estimates pitch by counting sign changes, with zero taken as positive, so -3, 0, 5 is one
// crossing. If the first blip has 1000 crossings, the last must have between 2165 and 2324.
TEST(AssetSet, EachCopyOfTheNumberBlipIsHigherThanTheLastUpAMajorNinth) {
  std::vector<int> crossings;
  for (int step = 0; step < 9; ++step) {
    const std::string name = step == 0 ? "Sounds/NumberBlip" : "Sounds/NumberBlip_" + std::to_string(step);
    SCOPED_TRACE(name);
    const std::optional<Wave> wave = LoadWave(name);
    ASSERT_TRUE(wave.has_value());
    int count = 0;
    for (std::size_t i = 1; i < wave->samples.size(); ++i)
      count += (wave->samples[i - 1] < 0) != (wave->samples[i] < 0);
    if (!crossings.empty()) {
      EXPECT_GT(count, crossings.back());
    }
    crossings.push_back(count);
  }
  // The same length at a higher pitch crosses zero as much more often: 14 semitones from first to last.
  EXPECT_NEAR(static_cast<double>(crossings.back()) / crossings.front(), std::pow(2.0, 14.0 / 12.0), 0.08);
}

TEST(AssetSet, TheMusicLoopsAreShortQuietUnderTheEffectsAndJoinWithoutAGapOrAClick) {
  for (const char* name : {"Sounds/MusicMenu", "Sounds/MusicPlay"}) {
    SCOPED_TRACE(name);
    const std::optional<Wave> wave = LoadWave(name);
    ASSERT_TRUE(wave.has_value());
    EXPECT_EQ(wave->channels, 1);
    EXPECT_EQ(wave->bitsPerSample, 16);
    const std::vector<std::int16_t>& s = wave->samples;
    const double seconds = static_cast<double>(s.size()) / wave->sampleRate;
    EXPECT_GT(seconds, 3.0);
    EXPECT_LT(seconds, 6.0) << "the page carries them";
    int peak = 0;
    for (std::int16_t sample : s) peak = std::max(peak, std::abs(static_cast<int>(sample)));
    EXPECT_LT(Decibels(peak), -6.0);
    const double rms = Rms(s, 0, s.size());
    EXPECT_GT(Decibels(rms), -30.0);
    // No fade at either end: what sounds at the end runs on into the start.
    const auto window = static_cast<std::size_t>(wave->sampleRate / 20);
    EXPECT_GT(Rms(s, 0, window), rms / 4);
    EXPECT_GT(Rms(s, s.size() - window, window), rms / 4);
    // The step from the last sample to the first is one any two neighbours inside might take.
    std::vector<int> steps;
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    // The limit is the 99th percentile of the inner steps, not the largest, which one sharp attack
    // could set: of 200000 sorted steps it is the one at index 198000.
    EXPECT_LE(std::abs(s.front() - s.back()), steps[steps.size() * 99 / 100]);
  }
}

}  // namespace
