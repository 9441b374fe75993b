/*
 * Loads sounds by name from a temporary asset folder and checks which file is taken, what is read
 * from its header and what is logged when it is missing or unreadable. A test writes files under
 * the folder the application was started with, asks for a name without its extension, and compares
 * the clip, or null, and the captured log. The tests of bad files patch or cut a good one, so that
 * each case differs from a loadable file in one respect.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "support/RunConfig.h"
#include "support/TempDir.h"
#include "support/WaveFile.h"

namespace {

// A run whose asset folder is a temporary one of the test.
class AudioClipLoad : public ::testing::Test {
 protected:
  // The parent folder is made first because an output stream creates a file but not its folders.
  // Binary mode keeps the bytes exactly as given.
  void WriteBytes(const std::string& name, const std::vector<unsigned char>& bytes) {
    std::filesystem::create_directories((dir / name).parent_path());
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  ::Test::TempDir dir;
  Engine::HeadlessBackend backend;
  // Built from the backend and the folder, so it is declared after both; members go in reverse
  // order, which lets both outlive the application.
  Engine::Application app{backend, ::Test::RunWithAssets(dir.path())};
  Engine::LogCapture log;
};

TEST_F(AudioClipLoad, LoadReadsTheLengthFromTheWaveHeaderAndSharesTheClip) {
  ::Test::WriteWave(dir / "Sounds/Blip.wav", 44100, 11025);
  const Engine::AudioClip* clip = Engine::Resources::Load<Engine::AudioClip>("Sounds/Blip");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "Sounds/Blip");
  EXPECT_EQ(clip->path(), dir / "Sounds/Blip.wav");
  EXPECT_EQ(clip->frequency(), 44100);
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->samples(), 11025u);
  // 11025 samples at 44100 a second: 11025 / 44100 = 0.25 s.
  EXPECT_DOUBLE_EQ(clip->length(), 0.25);
  // The same pointer comes back, not an equal copy: a second load of a name shares the first clip.
  EXPECT_EQ(Engine::Resources::Load<Engine::AudioClip>("Sounds/Blip"), clip);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(AudioClipLoad, ChunksBeforeTheSamplesAreSkipped) {
  std::vector<unsigned char> bytes = ::Test::WaveBytes(22050, 2205);
  // A "LIST" chunk of odd length (padded to even) between the format and the samples.
  const std::vector<unsigned char> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  // Byte 36 is where the sample chunk begins: 12 bytes of RIFF header, then a format chunk of 8 +
  // 16 bytes. The inserted chunk states a length of 3 but takes 8 + 3 + 1 bytes, so a reader that
  // forgets the padding byte looks for the next chunk one byte too early.
  bytes.insert(bytes.begin() + 36, list.begin(), list.end());
  WriteBytes("Sounds/Tagged.wav", bytes);
  const Engine::AudioClip* clip = Engine::Resources::Load<Engine::AudioClip>("Sounds/Tagged");
  ASSERT_NE(clip, nullptr);
  EXPECT_DOUBLE_EQ(clip->length(), 0.1);
}

TEST_F(AudioClipLoad, AMissingFileIsLoggedWithItsPath) {
  EXPECT_EQ(Engine::Resources::Load<Engine::AudioClip>("Sounds/Nothing"), nullptr);
  // A missing file has a message of its own, apart from "cannot read the sound" for one that
  // exists but is refused.
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"Resources: no sound at " + (dir / "Sounds/Nothing.wav").string()});
}

TEST_F(AudioClipLoad, AFileThatIsNotAPlayableWaveIsRefused) {
  const std::vector<unsigned char> good = ::Test::WaveBytes(44100, 100);
  // Overwrites bytes in a copy, leaving the good file as it is for the next case. The patch has to
  // fit inside the file, as the copy does not grow it.
  auto with = [&](std::size_t at, std::vector<unsigned char> patch) {
    std::vector<unsigned char> bytes = good;
    std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
  };
  // The offsets follow the WAVE layout: form type at 8, format chunk at 12, sample format at 20,
  // frequency at 24, length of the samples at 40. The length ff ff ff 7f is little-endian for
  // 2147483647, far more than the file holds. Renaming the format chunk to "junk" makes it one to
  // skip, so the samples arrive with no format known. A cut at 30 bytes ends inside the format
  // chunk.
  const std::vector<std::pair<std::string, std::vector<unsigned char>>> cases = {
      {"empty", {}},
      {"not riff", with(0, {'R', 'I', 'F', 'X'})},
      {"not wave", with(8, {'A', 'V', 'I', ' '})},
      {"float samples", with(20, {3, 0})},
      {"zero frequency", with(24, {0, 0, 0, 0})},
      {"samples beyond the file", with(40, {0xff, 0xff, 0xff, 0x7f})},
      {"no format before the samples", with(12, {'j', 'u', 'n', 'k'})},
      {"cut short", std::vector<unsigned char>(good.begin(), good.begin() + 30)},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].first);
    // A name of its own for each case, since clips are shared by name and an earlier load must not
    // answer a later one.
    const std::string name = "Sounds/Bad" + std::to_string(i);
    WriteBytes(name + ".wav", cases[i].second);
    log.Clear();
    EXPECT_EQ(Engine::Resources::Load<Engine::AudioClip>(name), nullptr);
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{"Resources: cannot read the sound " + (dir / (name + ".wav")).string()});
  }
}

// Stream buffer iterators take every byte, where formatted reading would skip white space. A file
// that cannot be opened gives an empty vector.
std::vector<unsigned char> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The build makes an Ogg Vorbis copy of every generated sound; each is read as long as its WAV.
TEST_F(AudioClipLoad, TheCompressedCopyOfEachGeneratedSoundIsTakenAndLastsAsLongAsItsWave) {
  const std::filesystem::path sounds = std::filesystem::path(TOLVU_TEST_ASSET_DIR) / "Sounds";
  int compared = 0;
  for (const auto& entry : std::filesystem::directory_iterator(sounds)) {
    if (entry.path().extension() != ".wav") continue;
    SCOPED_TRACE(entry.path().filename().string());
    // The WAV alone under one name, both files under another.
    const std::string name = "Sounds/" + entry.path().stem().string();
    WriteBytes(name + "Wave.wav", ReadBytes(entry.path()));
    WriteBytes(name + ".wav", ReadBytes(entry.path()));
    WriteBytes(name + ".ogg", ReadBytes(sounds / (entry.path().stem().string() + ".ogg")));
    const Engine::AudioClip* wave = Engine::Resources::Load<Engine::AudioClip>(name + "Wave");
    const Engine::AudioClip* clip = Engine::Resources::Load<Engine::AudioClip>(name);
    ASSERT_NE(wave, nullptr);
    ASSERT_NE(clip, nullptr);
    // With both files under one name the Ogg copy is chosen over the WAV.
    EXPECT_EQ(clip->path(), dir / (name + ".ogg"));
    EXPECT_EQ(clip->frequency(), wave->frequency());
    EXPECT_EQ(clip->channels(), wave->channels());
    EXPECT_EQ(clip->samples(), wave->samples());
    ++compared;
  }
  // Without this the test would pass on a folder with no sounds, the loop having compared nothing.
  EXPECT_GT(compared, 3);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(AudioClipLoad, AnOggFileThatIsNotACompleteVorbisStreamIsRefused) {
  const std::vector<unsigned char> good =
      ReadBytes(std::filesystem::path(TOLVU_TEST_ASSET_DIR) / "Sounds" / "ButtonBlip.ogg");
  // The search below starts at the size less 27, which would wrap round for a shorter vector, and
  // the patches reach up to byte 44.
  ASSERT_GT(good.size(), 200u);
  // The last page's header: its flags and its granule position.
  std::size_t last = good.size() - 27;
  while (last > 0 && std::string_view(reinterpret_cast<const char*>(&good[last]), 4) != "OggS") --last;
  auto with = [&](std::size_t at, std::vector<unsigned char> patch) {
    std::vector<unsigned char> bytes = good;
    std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
  };
  // The first page's header takes 28 bytes, so after one type byte the word "vorbis" starts at 29,
  // with the channel count at 39 and the rate at 40. In the last page the flags are at byte 5 and
  // the eight-byte position at byte 6. A position of all ff is -1, which in Ogg means that no
  // packet ends on the page; the last case sets the sixth byte to 1, which is 2^40 samples.
  const std::vector<std::pair<std::string, std::vector<unsigned char>>> cases = {
      {"empty", {}},
      {"not ogg", with(0, {'O', 'g', 'g', 'X'})},
      {"not vorbis", with(29, {'o', 'p', 'u', 's'})},
      {"no channels", with(39, {0})},
      {"no rate", with(40, {0, 0, 0, 0})},
      {"cut before its end",
       std::vector<unsigned char>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(last))},
      {"no end of stream", with(last + 5, {0})},
      {"no position", with(last + 6, {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff})},
      {"a position beyond the bytes", with(last + 6, {0, 0, 0, 0, 0, 1, 0, 0})},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].first);
    const std::string name = "Sounds/Bad" + std::to_string(i);
    WriteBytes(name + ".ogg", cases[i].second);
    log.Clear();
    EXPECT_EQ(Engine::Resources::Load<Engine::AudioClip>(name), nullptr);
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{"Resources: cannot read the sound " + (dir / (name + ".ogg")).string()});
  }
}

}  // namespace
