/*
 * Checks that pictures decode to rows of RGBA bytes and that bad input is refused with a message
 * naming the reason. The helpers build input in memory: valid pictures from stb and libjpeg, or
 * ones altered at known header offsets. The first tests hand such bytes to Engine::DecodeImage or
 * write them to a folder for ReadImageFile. The later ones go through Resources::Load, so an
 * Application must be running over the folder before a sprite is asked for; they follow the pixels
 * from loading to their release.
 */
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <stb_image_write.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/services/ImageDecoder.h"
#include "support/Files.h"
#include "support/RunConfig.h"
#include "support/TempDir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// stb may call this several times for one picture, so the bytes are added at the end. The context
// must point to a live Bytes.
void Append(void* context, void* data, int size) {
  auto& bytes = *static_cast<Bytes*>(context);
  bytes.insert(bytes.end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
}

Bytes Png(int width, int height, const Bytes& rgba) {
  Bytes bytes;
  stbi_write_png_to_func(Append, &bytes, width, height, 4, rgba.data(), width * 4);
  return bytes;
}

Bytes Jpeg(int width, int height, const Bytes& rgb) {
  Bytes bytes;
  stbi_write_jpg_to_func(Append, &bytes, width, height, 3, rgb.data(), 95);
  return bytes;
}

// stb writes colour JPEGs only; libjpeg writes a grey one.
Bytes GreyJpeg(int width, int height, std::uint8_t value) {
  jpeg_compress_struct encoder{};
  jpeg_error_mgr errors{};
  // The error handler must be in place before jpeg_create_compress, which may already report
  // through it. The standard one ends the process, so no failure path follows.
  encoder.err = jpeg_std_error(&errors);
  jpeg_create_compress(&encoder);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Given a null buffer, libjpeg allocates the memory itself and stores address and length in
  // these two variables; the length is final after jpeg_finish_compress.
  jpeg_mem_dest(&encoder, &buffer, &size);
  encoder.image_width = static_cast<JDIMENSION>(width);
  encoder.image_height = static_cast<JDIMENSION>(height);
  encoder.input_components = 1;
  encoder.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&encoder);
  jpeg_start_compress(&encoder, TRUE);
  Bytes row(static_cast<std::size_t>(width), value);
  while (encoder.next_scanline < encoder.image_height) {
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&encoder, rows, 1);
  }
  jpeg_finish_compress(&encoder);
  jpeg_destroy_compress(&encoder);
  // The buffer came from malloc inside libjpeg and is left to the caller, so it is copied and then
  // freed.
  Bytes bytes(buffer, buffer + size);
  std::free(buffer);
  return bytes;
}

Bytes Text(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Writes the highest byte first, as PNG does: 16384, or 0x4000, becomes 00 00 40 00. The vector
// must already hold the four bytes overwritten.
void PutBig32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// A PNG whose header says width x height; its data stays that of the picture it was made from.
Bytes WithPngSize(Bytes png, std::uint32_t width, std::uint32_t height) {
  // The width starts at byte 16, after 8 bytes of signature, 4 of chunk length and 4 of chunk
  // type; the height follows. The chunk's checksum is left as it was.
  PutBig32(png, 16, width);
  PutBig32(png, 20, height);
  return png;
}

// Start of image, then one frame header of the given kind.
Bytes JpegHeader(std::uint8_t frameMarker, unsigned width, unsigned height, std::uint8_t precision = 8) {
  // A small segment of length 4, counting its two length bytes, stands before the frame, so a
  // reader has to step over it.
  Bytes bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 'J', 'F'};
  // The length 0x0B is 11: 2 for itself, 1 for the precision, 4 for the size, 1 for the component
  // count and 3 for one component. JPEG puts the height before the width. The tests patch this
  // array counting from its end, so its layout must not shift.
  const Bytes frame{0xFF,
                    frameMarker,
                    0x00,
                    0x0B,
                    precision,
                    static_cast<std::uint8_t>(height >> 8),
                    static_cast<std::uint8_t>(height),
                    static_cast<std::uint8_t>(width >> 8),
                    static_cast<std::uint8_t>(width),
                    0x01,
                    0x01,
                    0x11,
                    0x00};
  bytes.insert(bytes.end(), frame.begin(), frame.end());
  return bytes;
}

const std::uint8_t DHT[] = {0xFF, 0xC4};

// The pixel 10, 20, 30 with alpha 40 would show colours multiplied by alpha, and the unequal rows
// would show a picture turned upside down.
const Bytes RGBA_3X2{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 40, 0, 0, 0, 0, 255, 255, 255, 128};

}  // namespace

TEST(ImageDecoder, DecodesPngAndJpegToRgbaRowsTopToBottom) {
  std::string error;
  const auto png = Engine::DecodeImage(Png(3, 2, RGBA_3X2), {}, error);
  ASSERT_TRUE(png) << error;
  EXPECT_EQ(png->width, 3);
  EXPECT_EQ(png->height, 2);
  EXPECT_EQ(png->pixels, RGBA_3X2);

  const Bytes orange(16 * 8 * 3, 0);
  Bytes rgb = orange;
  for (std::size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 230, rgb[i + 1] = 120, rgb[i + 2] = 20;
  const auto jpeg = Engine::DecodeImage(Jpeg(16, 8, rgb), {}, error);
  ASSERT_TRUE(jpeg) << error;
  EXPECT_EQ(jpeg->width, 16);
  EXPECT_EQ(jpeg->height, 8);
  ASSERT_EQ(jpeg->pixels.size(), 16u * 8 * 4);
  EXPECT_NEAR(jpeg->pixels[0], 230, 6);
  EXPECT_NEAR(jpeg->pixels[1], 120, 6);
  EXPECT_NEAR(jpeg->pixels[2], 20, 6);
  EXPECT_EQ(jpeg->pixels[3], 255);

  // Neither 5 nor 3 fills JPEG's 8-pixel blocks, so the padding has to be cut off, leaving 60
  // bytes. The one grey value is spread over red, green and blue.
  const auto grey = Engine::DecodeImage(GreyJpeg(5, 3, 77), {}, error);
  ASSERT_TRUE(grey) << error;
  EXPECT_EQ(grey->width, 5);
  ASSERT_EQ(grey->pixels.size(), 5u * 3 * 4);
  EXPECT_EQ((std::vector<int>(grey->pixels.end() - 4, grey->pixels.end())), (std::vector<int>{77, 77, 77, 255}));
}

TEST(ImageDecoder, RefusesWhatIsNotASmallPngOrJpegBeforeDecoding) {
  const Bytes png = Png(3, 2, RGBA_3X2);
  Bytes cut = png;
  // Takes away the 12-byte IEND chunk and 8 bytes of the chunk before it. The header stays whole,
  // so the loss shows up in decoding.
  cut.resize(png.size() - 20);
  Bytes badDepth = png;
  // Byte 24, right after the height, is the bit depth; PNG knows 1, 2, 4, 8 and 16.
  badDepth[24] = 7;
  Engine::ImageLimits pngOnly;
  pngOnly.allowJpeg = false;
  Engine::ImageLimits tiny;
  tiny.maxBytes = 40;
  Bytes noIhdr = png;
  // Bytes 12 to 15 name the first chunk. Its length and contents stay, so the name alone causes
  // the refusal.
  noIhdr[12] = 'C', noIhdr[13] = 'g', noIhdr[14] = 'B', noIhdr[15] = 'I';
  // A frame header of 9 bytes with three components announced.
  Bytes shortFrame = JpegHeader(0xC0, 8, 8);
  shortFrame[shortFrame.size() - 4] = 3;
  Bytes cmyk = JpegHeader(0xC0, 8, 8);
  // Four components need a length of 8 + 4 x 3 = 20, or 0x14, and the 9 bytes added below describe
  // the other three. The header is consistent, so the component count gets it refused.
  cmyk[cmyk.size() - 10] = 0x14;
  cmyk[cmyk.size() - 4] = 4;
  cmyk.insert(cmyk.end(), 9, 0x11);

  // stb's JPEG decoder trusts a table's counts and writes past its arrays beyond 256 codes.
  Bytes overfullTable = Jpeg(16, 8, Bytes(16 * 8 * 3, 90));
  const auto table = std::search(overfullTable.begin(), overfullTable.end(), std::begin(DHT), std::end(DHT));
  ASSERT_NE(table, overfullTable.end());
  // Marker, length and table number take 5 bytes, then come the 16 counts. Setting the last two to
  // 200 makes at least 400 codes.
  table[5 + 14] = table[5 + 15] = 200;
  Bytes scanOnly = JpegHeader(0xC0, 8, 8);
  // A scan header for one component, then two bytes of data. The walk over the headers gets as far
  // as the scan, so the refusal comes from decoding.
  const Bytes scan{0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00, 0x12, 0x34};
  scanOnly.insert(scanOnly.end(), scan.begin(), scan.end());

  // The error is a part of the message, not the whole. Input from JpegHeader alone ends right
  // after the frame, so a message about size or coding shows that the frame header itself was
  // refused; one that passes there is reported as truncated. The width of 2^31 must be read as
  // unsigned, or it would turn negative and slip under the limit.
  const struct {
    const char* what;
    Bytes bytes;
    Engine::ImageLimits limits;
    std::string error;
  } cases[] = {
      // A 16-bit PNM: the system's decoder reads past its buffer converting it to 8 bits.
      {"16-bit PNM named .png", Text("P5\n2 2\n65535\n\x01\x02\x03\x04"), {}, "neither PNG nor JPEG"},
      {"PNM where only PNG is taken", Text("P6\n1 1\n255\nabc"), pngOnly, "not a PNG"},
      {"GIF", Text("GIF89a\x01\x00\x01\x00\x00\x00\x00;"), {}, "neither PNG nor JPEG"},
      {"nothing", {}, {}, "neither PNG nor JPEG"},
      {"PNG signature alone", Bytes(png.begin(), png.begin() + 12), {}, "truncated PNG header"},
      {"PNG of 16384x16384", WithPngSize(png, 16384, 16384), {}, "16384x16384 is larger than 4096x4096"},
      {"PNG of 2^31 wide", WithPngSize(png, 0x80000000u, 1), {}, "2147483648x1 is larger than 4096x4096"},
      {"PNG of no rows", WithPngSize(png, 3, 0), {}, "the header gives an empty size"},
      {"PNG of bit depth 7", badDepth, {}, "PNG of an unknown kind (bit depth 7, colour type 6)"},
      {"PNG without IHDR first", noIhdr, {}, "PNG without an IHDR chunk first"},
      {"PNG cut short", cut, {}, "damaged PNG"},
      {"PNG taller than its data", WithPngSize(png, 3, 200), {}, "damaged PNG"},
      {"file over the byte limit", png, tiny, "more than the 40 a picture may have"},
      {"JPEG where only PNG is taken", JpegHeader(0xC0, 8, 8), pngOnly, "a JPEG where only PNG is taken"},
      {"JPEG of 10000x10000", JpegHeader(0xC0, 10000, 10000), {}, "10000x10000 is larger than 4096x4096"},
      {"lossless JPEG", JpegHeader(0xC3, 8, 8), {}, "unsupported coding"},
      {"12-bit JPEG", JpegHeader(0xC1, 8, 8, 12), {}, "frame header the decoder does not take"},
      {"JPEG frame header too short", shortFrame, {}, "frame header the decoder does not take"},
      {"JPEG of no rows", JpegHeader(0xC2, 8, 0), {}, "the header gives an empty size"},
      {"JPEG segment past the end", Bytes{0xFF, 0xD8, 0xFF, 0xE1, 0x40, 0x00, 1, 2}, {}, "truncated JPEG header"},
      {"JPEG scan before any frame", Bytes{0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02}, {}, "JPEG without a frame header"},
      {"JPEG header then nothing", JpegHeader(0xC0, 8, 8), {}, "truncated JPEG header"},
      {"JPEG table of more than 256 codes", overfullTable, {}, "damaged JPEG (Bogus Huffman table definition)"},
      {"JPEG without its tables", scanOnly, {}, "damaged JPEG"},
      {"CMYK JPEG", cmyk, {}, "frame header the decoder does not take"},
  };
  for (const auto& test : cases) {
    std::string error;
    EXPECT_FALSE(Engine::DecodeImage(test.bytes, test.limits, error)) << test.what;
    EXPECT_NE(error.find(test.error), std::string::npos) << test.what << ": " << error;
  }
}

TEST(ImageDecoder, DataThatInflatesBeyondTheHeadersSizeIsRefused) {
  // A megapixel of zeros compresses to a few kilobytes; under a 1x1 header it would make the decoder
  // grow its buffer to the whole inflated size.
  stbi_write_png_compression_level = 8;
  // The data inflates to 1024 rows of one filter byte and 4096 zeros, 4,195,328 bytes, while a 1x1
  // RGBA picture needs 5.
  const Bytes bomb = WithPngSize(Png(1024, 1024, Bytes(1024u * 1024 * 4, 0)), 1, 1);
  ASSERT_LT(bomb.size(), 64u << 10);
  std::string error;
  EXPECT_FALSE(Engine::DecodeImage(bomb, {}, error));
  EXPECT_EQ(error, "its data needs more memory than a 1x1 picture");
}

TEST(ImageDecoder, ReadsOnlyRegularFilesWithinTheLimit) {
  const ::Test::TempDir folder;
  const Bytes png = Png(3, 2, RGBA_3X2);
  ::Test::WriteBytes(folder / "a.png", png);
  // Opening a FIFO to read waits for a writer, and none comes here, so a reader that opened it
  // like a plain file would hang the test.
  ASSERT_EQ(::mkfifo((folder / "pipe.png").c_str(), 0600), 0);
  std::string error;
  EXPECT_EQ(Engine::ReadImageFile(folder / "a.png", {}, error), png);

  Engine::ImageLimits tiny;
  tiny.maxBytes = 10;
  const struct {
    std::filesystem::path file;
    Engine::ImageLimits limits;
    std::string error;
  } cases[] = {
      {folder / "pipe.png", {}, "not a regular file"},
      {folder.path(), {}, "not a regular file"},
      {folder / "missing.png", {}, "No such file or directory"},
      {folder / "a.png", tiny, "more than the 10 a picture may have"},
  };
  for (const auto& test : cases) {
    error.clear();
    EXPECT_FALSE(Engine::ReadImageFile(test.file, test.limits, error)) << test.file;
    EXPECT_NE(error.find(test.error), std::string::npos) << test.file << ": " << error;
  }
}

TEST(ImageDecoder, AssetsThatAreNotPngAreNotLoaded) {
  const ::Test::TempDir folder;
  Engine::HeadlessBackend backend;
  Engine::Application app(backend, ::Test::RunWithAssets(folder.path()));
  ::Test::WriteBytes(folder / "Bad/pnm.png", Text("P5\n2 2\n65535\n\x01\x02\x03\x04"));
  ::Test::WriteBytes(folder / "Bad/jpeg.png", Jpeg(8, 8, Bytes(8 * 8 * 3, 90)));
  ::Test::WriteBytes(folder / "Bad/swapped.png", Png(3, 2, RGBA_3X2));
  ::Test::WriteBytes(folder / "Bad/short.png", Png(3, 2, RGBA_3X2));

  // Capture begins after the application has started, so the list compared at the end holds what
  // loading and decoding log.
  Engine::LogCapture log;
  EXPECT_EQ(Engine::Resources::Load<Engine::Sprite>("Bad/pnm"), nullptr);
  EXPECT_EQ(Engine::Resources::Load<Engine::Sprite>("Bad/jpeg"), nullptr);
  // A picture replaced after loading is drawn from the bytes read at loading.
  const Engine::Sprite* swapped = Engine::Resources::Load<Engine::Sprite>("Bad/swapped");
  ASSERT_NE(swapped, nullptr);
  ::Test::WriteBytes(folder / "Bad/swapped.png", Text("P5\n2 2\n65535\n\x01\x02\x03\x04"));
  EXPECT_EQ(*swapped->texture->pixels(), RGBA_3X2);
  // A header whose data stops short is found out at the first decoding, logged once.
  std::vector<std::uint8_t> cut = ::Test::ReadBytes(folder / "Bad/short.png");
  cut.resize(cut.size() - 20);
  ::Test::WriteBytes(folder / "Bad/short.png", cut);
  std::string shortError;
  // Decodes the same bytes directly to learn the exact message that the log line has to end with.
  EXPECT_FALSE(Engine::DecodeImage(cut, {}, shortError));
  // Loading succeeds because the header is whole. The pixels then come as an empty vector, not a
  // null pointer, so a caller can still dereference them.
  const Engine::Sprite* shortened = Engine::Resources::Load<Engine::Sprite>("Bad/short");
  ASSERT_NE(shortened, nullptr);
  EXPECT_TRUE(shortened->texture->pixels()->empty());
  EXPECT_TRUE(shortened->texture->pixels()->empty());

  const std::string root = folder.path().string();
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                             "Resources: no picture at " + root + "/Bad/pnm.png: not a PNG",
                             "Resources: no picture at " + root + "/Bad/jpeg.png: a JPEG where only PNG is taken",
                             "Resources: cannot decode " + root + "/Bad/short.png: " + shortError,
                         }));
}

TEST(ImageDecoder, APicturesPixelsAreSharedWhileHeldAndGoWithTheLastHolder) {
  const ::Test::TempDir folder;
  Engine::HeadlessBackend backend;
  Engine::Application app(backend, ::Test::RunWithAssets(folder.path()));
  // More pictures than threads asking at once, each of its own colour, so that a mix-up shows.
  constexpr int PICTURES = 12;
  // A 4x3 picture of 48 equal bytes, alpha included: picture 0 is 10 throughout, picture 11 is 21.
  const auto colour = [](int i) { return Bytes(4 * 3 * 4, static_cast<std::uint8_t>(10 + i)); };
  std::vector<const Engine::Sprite*> sprites;
  for (int i = 0; i < PICTURES; ++i) {
    const std::string name = "Held/" + std::to_string(i);
    ::Test::WriteBytes(folder / (name + ".png"), Png(4, 3, colour(i)));
    sprites.push_back(Engine::Resources::Load<Engine::Sprite>(name));
    ASSERT_NE(sprites.back(), nullptr);
  }
  // The files go: what is drawn comes from what was read at loading.
  std::filesystem::remove_all(folder / "Held");

  // Four threads ask for every picture at once: those asking together get the one decoding.
  std::vector<std::vector<Engine::Texture::Pixels>> seen(4);
  // The four result lists exist before the threads start and the outer vector is not resized until
  // they are joined, so each thread fills its own list without a lock.
  std::vector<std::thread> threads;
  for (auto& mine : seen)
    threads.emplace_back([&sprites, &mine] {
      for (const Engine::Sprite* sprite : sprites) mine.push_back(sprite->texture->pixels());
    });
  for (std::thread& thread : threads) thread.join();
  // Weak pointers watch the pixels without holding them; shared ones would keep them alive and
  // make the expiry check fail.
  std::vector<std::weak_ptr<const std::vector<std::uint8_t>>> decoded;
  for (int i = 0; i < PICTURES; ++i) {
    const auto& first = seen[0][static_cast<std::size_t>(i)];
    EXPECT_EQ(*first, colour(i)) << i;
    // Addresses are compared, not contents: equal copies at different addresses would mean that a
    // picture was decoded more than once.
    for (const auto& other : seen) EXPECT_EQ(other[static_cast<std::size_t>(i)].get(), first.get()) << i;
    decoded.push_back(first);
  }
  // Let go by every holder, the pixels are freed; asked for again, they are decoded again.
  seen.clear();
  for (int i = 0; i < PICTURES; ++i) EXPECT_TRUE(decoded[static_cast<std::size_t>(i)].expired()) << i;
  EXPECT_EQ(*sprites[3]->texture->pixels(), colour(3));
}
