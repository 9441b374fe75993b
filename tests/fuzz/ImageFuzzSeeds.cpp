// Writes the image fuzzer's seed corpus into the folder given: small PNGs of every colour type, bit
// depth and interlacing the decoder takes, and baseline JPEGs.
//   image_fuzz_seeds FOLDER

#include <stb_image_write.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void Save(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Most significant byte first, the order PNG uses for chunk lengths, sizes and CRCs and zlib for
// its Adler-32. The value 1 becomes 0, 0, 0, 1.
void PutBig32(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Computes the CRC-32 that PNG uses, from the given index to the end of the buffer. It works bit
// by bit without a table, which is fast enough for pictures of a few pixels.
std::uint32_t Crc(const Bytes& bytes, std::size_t from) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = from; i < bytes.size(); ++i) {
    crc ^= bytes[i];
    // The subtraction gives all ones when the low bit is set and zero otherwise, so the polynomial
    // is mixed in only for a set bit, without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

void Chunk(Bytes& png, const char* type, const Bytes& data) {
  PutBig32(png, static_cast<std::uint32_t>(data.size()));
  // Taken after the length is written, because a chunk's CRC covers its type and data but not its
  // length.
  const std::size_t start = png.size();
  // Copies exactly four characters, so the type must have at least that many.
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  PutBig32(png, Crc(png, start));
}

// zlib data in stored blocks: valid, uncompressed, and simple for the fuzzer to mutate.
Bytes Stored(const Bytes& raw) {
  // The zlib header: deflate with a 32 KB window. Read as one number, 0x7801 is 30721 = 31 * 991,
  // and zlib requires a multiple of 31.
  Bytes out{0x78, 0x01};
  std::size_t at = 0;
  // The test comes last so that empty input still gets one final block of length 0; a stream
  // without a final block would be incomplete.
  do {
    // A stored block keeps its length in 16 bits. 70000 bytes become a block of 65535 with final
    // flag 0 and one of 4465 with flag 1.
    const std::size_t length = std::min<std::size_t>(raw.size() - at, 65535);
    out.push_back(at + length == raw.size() ? 1 : 0);
    out.push_back(static_cast<std::uint8_t>(length));
    out.push_back(static_cast<std::uint8_t>(length >> 8));
    // The length is repeated with its bits inverted, low byte first like the length itself;
    // inflaters reject a block where the two disagree.
    out.push_back(static_cast<std::uint8_t>(~length));
    out.push_back(static_cast<std::uint8_t>(~length >> 8));
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
               raw.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
  } while (at < raw.size());
  // Adler-32 of the uncompressed bytes, not of the blocks. Both sums stay below 65521, so each
  // fits its half of the 32-bit result.
  std::uint32_t a = 1, b = 0;
  for (const std::uint8_t byte : raw) a = (a + byte) % 65521, b = (b + a) % 65521;
  PutBig32(out, (b << 16) | a);
  return out;
}

// Rows of varying bytes, each with its filter byte, for every pass of the picture.
Bytes RawRows(int width, int height, int bitsPerPixel, bool interlaced) {
  // Start column and row, then column and row steps, of the seven Adam7 passes.
  static constexpr std::array<int, 7> X0{0, 4, 0, 2, 0, 1, 0}, Y0{0, 0, 4, 0, 2, 0, 1}, DX{8, 8, 4, 4, 2, 2, 1},
      DY{8, 8, 8, 4, 4, 2, 2};
  Bytes raw;
  const auto pass = [&](int w, int h) {
    // A pass without pixels adds nothing, not even filter bytes, as PNG requires.
    if (w <= 0 || h <= 0) return;
    // Rows are padded to whole bytes: 9 pixels of 1 bit take (9 + 7) / 8 = 2 bytes.
    const int rowBytes = (w * bitsPerPixel + 7) / 8;
    for (int y = 0; y < h; ++y) {
      // PNG defines filters 0 to 4, so the remainder keeps the byte valid while the rows vary it.
      raw.push_back(static_cast<std::uint8_t>(y % 5));
      for (int x = 0; x < rowBytes; ++x) raw.push_back(static_cast<std::uint8_t>(x * 37 + y * 11));
    }
  };
  if (!interlaced) {
    pass(width, height);
  } else {
    // Rounds up to count the pixels a pass touches. At 9 x 7 the second pass is (9 - 4 + 7) / 8 =
    // 1 wide and (7 + 7) / 8 = 1 high.
    for (std::size_t p = 0; p < 7; ++p) pass((width - X0[p] + DX[p] - 1) / DX[p], (height - Y0[p] + DY[p] - 1) / DY[p]);
  }
  return raw;
}

Bytes Png(int width, int height, int depth, int colour, bool interlaced) {
  // Samples per pixel, indexed by colour type; the zeros stand at 1 and 5, which PNG does not
  // define.
  static constexpr std::array<int, 7> CHANNELS{1, 0, 3, 1, 2, 0, 4};
  Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  PutBig32(header, static_cast<std::uint32_t>(width));
  PutBig32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(colour), 0, 0,
                               static_cast<std::uint8_t>(interlaced ? 1 : 0)});
  Chunk(png, "IHDR", header);
  // The palette has to come before its transparency, and both before the pixel data. Two alpha
  // values cover the first two entries; the others stay opaque.
  if (colour == 3) {
    Chunk(png, "PLTE", {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255});
    Chunk(png, "tRNS", {255, 128});
  }
  if (colour == 2) Chunk(png, "tRNS", {0, 1, 0, 2, 0, 3});
  Chunk(png, "IDAT", Stored(RawRows(width, height, depth * CHANNELS[static_cast<std::size_t>(colour)], interlaced)));
  Chunk(png, "IEND", {});
  return png;
}

// The JPEG writer may call this many times for one picture, so it adds to the vector that the
// context points to and never replaces it.
void Append(void* context, void* data, int size) {
  auto& bytes = *static_cast<Bytes*>(context);
  bytes.insert(bytes.end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
}

Bytes Jpeg(int width, int height, int channels) {
  Bytes pixels(static_cast<std::size_t>(width * height * channels));
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 7);
  Bytes jpeg;
  stbi_write_jpg_to_func(Append, &jpeg, width, height, channels, pixels.data(), 80);
  return jpeg;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  const struct {
    int depth, colour;
  } kinds[] = {{1, 0}, {2, 0}, {4, 0}, {8, 0}, {16, 0}, {8, 2}, {16, 2},
               {1, 3}, {4, 3}, {8, 3}, {8, 4}, {16, 4}, {8, 6}, {16, 6}};
  // At 9 x 7 all seven interlace passes hold pixels; at 5 x 3 the third would be empty, as it
  // starts at row 4.
  for (const auto& kind : kinds)
    for (const bool interlaced : {false, true})
      Save(folder / ("png_" + std::to_string(kind.depth) + "_" + std::to_string(kind.colour) +
                     (interlaced ? "_i" : "") + ".png"),
           Png(interlaced ? 9 : 5, interlaced ? 7 : 3, kind.depth, kind.colour, interlaced));
  Save(folder / "grey.jpg", Jpeg(9, 5, 1));
  Save(folder / "colour.jpg", Jpeg(17, 9, 3));
  return 0;
}
