/*
 * Starts Applications on a headless backend with different configurations and checks what a run
 * takes from its own: the random seed, the services address and the asset folder. The tests that
 * compare runs hold an Application in a block, so that it is destroyed before the next one is
 * made. The picture tests write small PNG files into temporary folders and load them by name
 * through Resources, whose sprites outlast the Application that loaded them. Where captured log
 * lines are compared, the whole list is, so the order of the loads before it matters.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/services/ServiceAddress.h"
#include "engine/services/SettingsStore.h"
#include "support/Files.h"
#include "support/ScopedAppFolders.h"
#include "support/TempDir.h"

namespace {

using Engine::Application;
using Engine::ApplicationConfig;
using Engine::HeadlessBackend;

// Takes its numbers from the engine's shared random source and so moves it on: the result depends
// on the draws made before as well as on the seed.
std::vector<int> Draws(int count) {
  std::vector<int> draws;
  for (int i = 0; i < count; ++i) draws.push_back(Engine::Random::Range(0, 1000000));
  return draws;
}

ApplicationConfig Seeded(std::uint64_t seed) {
  ApplicationConfig config;
  config.seed = seed;
  return config;
}

TEST(ApplicationConfig, EachRunDrawsFromItsOwnSeedWhateverTheRunBeforeDrew) {
  HeadlessBackend backend;
  std::vector<int> first;
  {
    Application app(backend, Seeded(7));
    first = Draws(5);
    // Leaves the source a hundred draws further on, so a second run that carried on from here
    // would not repeat the first five numbers.
    Draws(100);
  }
  {
    Application app(backend, Seeded(7));
    EXPECT_EQ(Draws(5), first) << "the same seed plays the same";
    // The draws just made have moved the source, so the match below comes from this restart and
    // not from the Application's constructor.
    Engine::Random::InitState(7);
    EXPECT_EQ(Draws(5), first) << "a source started again from the seed plays it again";
  }
  Application app(backend, Seeded(8));
  // Five equal draws in a row from a range of a million would hardly happen by chance, so a match
  // here would mean that the new seed was not used.
  EXPECT_NE(Draws(5), first);
}

TEST(ApplicationConfig, AStandInServesEveryServiceForItsRunOnly) {
  const ::Test::ScopedAppFolders folders;
  HeadlessBackend backend;
  {
    ApplicationConfig config = folders.config();
    // The trailing slashes must not reach the joined address: the expectation below has a single
    // slash before rawdata.
    config.servicesAddress = "http://127.0.0.1:8123//";
    Application app(backend, config);
    Engine::SettingsStore::Main().SetString("services.listUrl", "https://list.example/rawdata");
    ASSERT_TRUE(Engine::SettingsStore::Main().Save());
    EXPECT_EQ(Engine::ServiceAddress::Get("services.listUrl", "/rawdata"), "http://127.0.0.1:8123/rawdata");
  }
  Application app(backend, folders.config());
  EXPECT_EQ(Engine::ServiceAddress::Get("services.listUrl", "/rawdata"), "https://list.example/rawdata");
}

// stb_image_write may hand over the encoded file in several pieces, so each piece goes after those
// already in the vector passed as context.
void Append(void* context, void* data, int size) {
  auto& bytes = *static_cast<std::vector<std::uint8_t>*>(context);
  bytes.insert(bytes.end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
}

void WritePng(const std::filesystem::path& file, int width, int height) {
  // Four channels a pixel, with the same value in each byte, since the tests look at sizes and not
  // at colours. A 2x1 picture takes 2 * 1 * 4 = 8 bytes.
  const std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4), 200);
  std::vector<std::uint8_t> bytes;
  stbi_write_png_to_func(Append, &bytes, width, height, 4, rgba.data(), width * 4);
  ::Test::WriteBytes(file, bytes);
}

// Pictures stay loaded from one run to the next, but by file: a run with other assets gets its own.
TEST(ApplicationConfig, AssetsComeFromTheRunsFolder) {
  const ::Test::TempDir one, two;
  WritePng(one / "Pic.png", 2, 1);
  WritePng(two / "Pic.png", 3, 1);
  HeadlessBackend backend;
  // Outlives the Application that loaded it. At the end its address is compared with a new load,
  // which shows that the same sprite came back and not an equal one.
  const Engine::Sprite* first = nullptr;
  {
    ApplicationConfig config;
    config.assetRoot = one.path();
    Application app(backend, config);
    EXPECT_EQ(Engine::Resources::root(), one.path());
    first = Engine::Resources::Load<Engine::Sprite>("Pic");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->texture->width(), 2);
  }
  {
    ApplicationConfig config;
    config.assetRoot = two.path();
    Application app(backend, config);
    const Engine::Sprite* second = Engine::Resources::Load<Engine::Sprite>("Pic");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->texture->width(), 3);
  }
  ApplicationConfig config;
  config.assetRoot = one.path();
  Application app(backend, config);
  EXPECT_EQ(Engine::Resources::Load<Engine::Sprite>("Pic"), first)
      << "the file read by an earlier run is not read again";
}

// A picture's half beside it is taken when it is half the picture's size, and not for a stretched
// picture, which is scaled whole.
TEST(ApplicationConfig, APicturesHalfBesideItIsTakenOnlyAtHalfItsSizeAndNotForAStretchedOne) {
  const ::Test::TempDir folder;
  WritePng(folder / "Fits.png", 8, 6);
  WritePng(folder / "Fits.half.png", 4, 3);
  WritePng(folder / "Other.png", 8, 6);
  // The width is half of 8, but the height would have to be 3, so this one is refused and logged.
  WritePng(folder / "Other.half.png", 4, 4);
  WritePng(folder / "Stretched.png", 8, 6);
  WritePng(folder / "Stretched.half.png", 4, 3);
  // The border makes the picture a stretched one. Its half has the right size, 4x3, so the border
  // alone accounts for the half not being taken.
  std::ofstream(folder / "Stretched.json") << R"({"border":[2,2,2,2]})";
  WritePng(folder / "Alone.png", 8, 6);
  HeadlessBackend backend;
  ApplicationConfig config;
  config.assetRoot = folder.path();
  Application app(backend, config);
  Engine::LogCapture log;
  // EXPECT_NE does not leave the lambda, so a failed load is reported there and then returns null
  // instead of being dereferenced.
  const auto half = [](const char* name) {
    const Engine::Sprite* sprite = Engine::Resources::Load<Engine::Sprite>(name);
    EXPECT_NE(sprite, nullptr) << name;
    return sprite ? sprite->texture->half() : nullptr;
  };
  const Engine::Texture* fits = half("Fits");
  ASSERT_NE(fits, nullptr);
  EXPECT_EQ(fits->width(), 4);
  EXPECT_EQ(fits->height(), 3);
  EXPECT_EQ(fits->pixels()->size(), 4u * 3u * 4u);
  EXPECT_EQ(half("Other"), nullptr);
  // Compared before Stretched and Alone are loaded, so it covers the first two pictures: a half
  // that fits is taken without a message.
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Resources: not using " + (folder / "Other.half.png").string() +
                                                   ": it is 4x4, not half of 8x6"}));
  EXPECT_EQ(half("Stretched"), nullptr);
  EXPECT_EQ(half("Alone"), nullptr);
}

// A picture on the asset folder's list is laid out from the list and read only when first drawn, its
// halves with it, each half the size above it while that is even; a line the list cannot be trusted with leaves its
// picture to be read as before.
TEST(ApplicationConfig, AListedPictureIsReadOnlyWhenFirstDrawn) {
  const ::Test::TempDir folder;
  // A line holds a name, which may contain spaces, then the width, the height, the number of
  // halves and four border values. The last two lines are refused, one for a count that is no
  // number and one for a width of 0.
  std::ofstream(folder / "pictures.list") << "Later 8 4 2 0 0 0 0\n"
                                             "Odd 8 6 3 0 0 0 0\n"
                                             "Sliced pic 8 6 0 2 1 2 3\n"
                                             "Wrong 8 6 0 0 0 0 0\n"
                                             "Gone 8 6 0 0 0 0 0\n"
                                             "Read 8 6 x 0 0 0 0\n"
                                             "Read 0 6 0 0 0 0 0\n";
  WritePng(folder / "Wrong.png", 4, 6);
  WritePng(folder / "Read.png", 5, 3);
  HeadlessBackend backend;
  ApplicationConfig config;
  config.assetRoot = folder.path();
  Application app(backend, config);
  Engine::LogCapture log;

  // Neither file is there yet: nothing is read while the scene is built.
  const Engine::Sprite* later = Engine::Resources::Load<Engine::Sprite>("Later");
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->texture->width(), 8);
  EXPECT_EQ(later->texture->height(), 4);
  EXPECT_EQ(later->pixelsPerUnit, 8);
  const Engine::Texture* half = later->texture->half();
  ASSERT_NE(half, nullptr);
  ASSERT_NE(half->half(), nullptr);
  EXPECT_EQ(half->half()->half(), nullptr);
  // The list gives two halves: 8x4 leads to 4x2 and then 2x1, where the chain ends.
  EXPECT_EQ(std::vector<int>({half->width(), half->height(), half->half()->width(), half->half()->height()}),
            (std::vector<int>{4, 2, 2, 1}));
  // The files appear after the load and before the first call of pixels(), with the sizes the list
  // promised.
  WritePng(folder / "Later.png", 8, 4);
  WritePng(folder / "Later.half.png", 4, 2);
  WritePng(folder / "Later.half.half.png", 2, 1);
  EXPECT_EQ(half->half()->pixels()->size(), 2u * 1u * 4u);
  EXPECT_EQ(half->pixels()->size(), 4u * 2u * 4u);
  EXPECT_EQ(later->texture->pixels()->size(), 8u * 4u * 4u);
  // The halves were read too, but the picture's own file is the one reported.
  EXPECT_EQ(Engine::Resources::DrawnFiles(), std::vector<std::string>{(folder / "Later.png").string()});
  // Three halves are listed, but 8x6 halves to 4x3 and 3 is odd, so the chain stops after one.
  const Engine::Sprite* odd = Engine::Resources::Load<Engine::Sprite>("Odd");
  ASSERT_NE(odd, nullptr);
  ASSERT_NE(odd->texture->half(), nullptr);
  EXPECT_EQ(odd->texture->half()->height(), 3);
  EXPECT_EQ(odd->texture->half()->half(), nullptr);

  const Engine::Sprite* sliced = Engine::Resources::Load<Engine::Sprite>("Sliced pic");
  ASSERT_NE(sliced, nullptr);
  EXPECT_EQ(std::vector<float>(std::begin(sliced->border), std::end(sliced->border)), (std::vector<float>{2, 1, 2, 3}));
  EXPECT_EQ(sliced->texture->half(), nullptr);

  // What the list says is checked against the file once it is read.
  for (const char* name : {"Wrong", "Gone"}) {
    // The list lets both loads succeed; the failure shows when the pixels are asked for, as an
    // empty buffer and not as a null pointer. Wrong is 4x6 on disk against 8x6 in the list, and
    // Gone has no file.
    const Engine::Sprite* sprite = Engine::Resources::Load<Engine::Sprite>(name);
    ASSERT_NE(sprite, nullptr) << name;
    EXPECT_TRUE(sprite->texture->pixels()->empty()) << name;
  }
  // With both of its lines refused, this picture gets its size from the PNG, 5x3.
  const Engine::Sprite* read = Engine::Resources::Load<Engine::Sprite>("Read");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->texture->width(), 5);
  // Odd and Sliced pic have no files either, but nothing asked for their pixels, so they leave no
  // message.
  EXPECT_EQ(log.Texts(),
            (std::vector<std::string>{
                "Resources: ignoring line 6 of " + (folder / "pictures.list").string(),
                "Resources: ignoring line 7 of " + (folder / "pictures.list").string(),
                "Resources: cannot decode " + (folder / "Wrong.png").string() + ": its size differs from its header",
                "Resources: cannot decode " + (folder / "Gone.png").string() + ": No such file or directory"}));
}

}  // namespace
