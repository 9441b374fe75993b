#include "engine/services/ImageDecoder.h"

#include <fcntl.h>
#include <fmt/format.h>
#if TOLVU_HAS_JPEG
#include <jpeglib.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Every allocation stb makes goes through these. A decode may allocate no single block larger than
// the picture's header allows, which stops a small file whose compressed data inflates far beyond
// its stated size (stb would grow its buffer up to 4 GB).
thread_local std::size_t allocationCeiling = 0;
thread_local bool allocationRefused = false;

void* BoundedMalloc(std::size_t size) {
  if (size > allocationCeiling) {
    allocationRefused = true;
    return nullptr;
  }
  return std::malloc(size);
}

void* BoundedRealloc(void* block, std::size_t size) {
  if (size > allocationCeiling) {
    allocationRefused = true;
    return nullptr;
  }
  return std::realloc(block, size);
}

}  // namespace

// A private copy of stb's decoder for PNG alone; the system's library decodes every format it
// knows, including ones with known overreads. Its JPEG decoder of this version writes out of bounds
// on damaged Huffman codes, so JPEG goes to libjpeg-turbo instead.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 16384
#define STBI_MALLOC(size) BoundedMalloc(size)
#define STBI_REALLOC(block, size) BoundedRealloc(block, size)
#define STBI_FREE(block) std::free(block)
// The decoder's own casts show up at the allocation macros above, which are ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace Engine {

namespace {

std::uint32_t Big32(const std::uint8_t* at) {
  return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) | at[3];
}

unsigned Big16(const std::uint8_t* at) { return (unsigned{at[0]} << 8) | at[1]; }

bool CheckSize(std::uint32_t width, std::uint32_t height, const ImageLimits& limits, std::string& error) {
  if (width == 0 || height == 0) {
    error = "the header gives an empty size";
    return false;
  }
  if (width > static_cast<std::uint32_t>(std::max(limits.maxWidth, 0)) ||
      height > static_cast<std::uint32_t>(std::max(limits.maxHeight, 0))) {
    error = fmt::format("{}x{} is larger than {}x{}", width, height, limits.maxWidth, limits.maxHeight);
    return false;
  }
  return true;
}

std::optional<ImageInfo> ReadPngInfo(std::span<const std::uint8_t> bytes, const ImageLimits& limits,
                                     std::string& error) {
  // Signature, then the first chunk, which must be a 13-byte IHDR.
  if (bytes.size() < 8 + 8 + 13) {
    error = "truncated PNG header";
    return std::nullopt;
  }
  const std::uint8_t* chunk = bytes.data() + 8;
  if (Big32(chunk) != 13 || std::memcmp(chunk + 4, "IHDR", 4) != 0) {
    error = "PNG without an IHDR chunk first";
    return std::nullopt;
  }
  const std::uint8_t* header = chunk + 8;
  const std::uint32_t width = Big32(header), height = Big32(header + 4);
  const unsigned depth = header[8], colour = header[9];
  const bool depthFits = colour == 0   ? (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16)
                         : colour == 3 ? (depth == 1 || depth == 2 || depth == 4 || depth == 8)
                                       : (colour == 2 || colour == 4 || colour == 6) && (depth == 8 || depth == 16);
  if (!depthFits || header[10] != 0 || header[11] != 0 || header[12] > 1) {
    error = fmt::format("PNG of an unknown kind (bit depth {}, colour type {})", depth, colour);
    return std::nullopt;
  }
  if (!CheckSize(width, height, limits, error)) return std::nullopt;
  // The decoder copies an empty data chunk to a buffer it has not made yet.
  for (std::size_t at = 8; at + 8 <= bytes.size();) {
    const std::uint32_t length = Big32(bytes.data() + at);
    const std::uint8_t* type = bytes.data() + at + 4;
    if (length == 0 && std::memcmp(type, "IDAT", 4) == 0) {
      error = "PNG with an empty data chunk";
      return std::nullopt;
    }
    if (std::memcmp(type, "IEND", 4) == 0 || length > bytes.size()) break;
    at += 12 + std::size_t{length};
  }
  return ImageInfo{ImageFormat::Png, static_cast<int>(width), static_cast<int>(height)};
}

// Walks the markers to the first scan, taking the size from the frame header.
std::optional<ImageInfo> ReadJpegInfo(std::span<const std::uint8_t> bytes, const ImageLimits& limits,
                                      std::string& error) {
  std::optional<ImageInfo> info;
  std::size_t at = 2;
  while (true) {
    if (at >= bytes.size() || bytes[at] != 0xFF) {
      error = at >= bytes.size() ? "truncated JPEG header" : "JPEG with a damaged marker";
      return std::nullopt;
    }
    while (at < bytes.size() && bytes[at] == 0xFF) ++at;
    if (at >= bytes.size()) {
      error = "truncated JPEG header";
      return std::nullopt;
    }
    const unsigned marker = bytes[at];
    if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      ++at;
      continue;
    }
    if (marker == 0x00 || marker == 0xD8 || marker == 0xD9 || (marker == 0xDA && !info)) {
      error = info ? "JPEG without a scan" : "JPEG without a frame header";
      return std::nullopt;
    }
    if (at + 3 > bytes.size()) {
      error = "truncated JPEG header";
      return std::nullopt;
    }
    const std::size_t length = Big16(bytes.data() + at + 1);
    if (length < 2 || at + 1 + length > bytes.size()) {
      error = "truncated JPEG header";
      return std::nullopt;
    }
    if (marker == 0xDA) return info;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (info) {
        error = "JPEG with two frame headers";
        return std::nullopt;
      }
      if (marker > 0xC2) {
        error = "JPEG of an unsupported coding (lossless, hierarchical or arithmetic)";
        return std::nullopt;
      }
      const std::uint8_t* header = bytes.data() + at + 3;
      const unsigned components = length >= 8 ? header[5] : 0;
      if (length < 8 || header[0] != 8 || (components != 1 && components != 3) || length != 8 + 3 * components) {
        error = "JPEG with a frame header the decoder does not take (8-bit, grey or colour)";
        return std::nullopt;
      }
      const std::uint32_t height = Big16(header + 1), width = Big16(header + 3);
      if (!CheckSize(width, height, limits, error)) return std::nullopt;
      info = ImageInfo{ImageFormat::Jpeg, static_cast<int>(width), static_cast<int>(height)};
    }
    at += 1 + length;
  }
}

#if TOLVU_HAS_JPEG
// libjpeg reports a fatal error by calling back; it jumps back out of the decode from there.
struct JpegError {
  jpeg_error_mgr manager;  // first, so libjpeg's pointer to it is a pointer to the whole
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void FailJpeg(j_common_ptr decoder) {
  auto* error = reinterpret_cast<JpegError*>(decoder->err);
  decoder->err->format_message(decoder, error->message);
  std::longjmp(error->jump, 1);
}

void IgnoreJpegWarning(j_common_ptr) {}

// A progressive picture can hold thousands of scans, each one a pass over the whole picture.
constexpr int MAX_JPEG_SCANS = 256;

void LimitJpegScans(j_common_ptr decoder) {
  if (reinterpret_cast<j_decompress_ptr>(decoder)->input_scan_number <= MAX_JPEG_SCANS) return;
  auto* error = reinterpret_cast<JpegError*>(decoder->err);
  std::snprintf(error->message, sizeof error->message, "more than %d scans", MAX_JPEG_SCANS);
  std::longjmp(error->jump, 1);
}

// Decodes into `rgba`, which holds width x height pixels. Nothing here has a destructor, so the
// jump out of libjpeg skips none.
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, int width, int height, std::uint8_t* rgba,
                char (&message)[JMSG_LENGTH_MAX]) {
  jpeg_decompress_struct decoder{};
  JpegError error{};
  jpeg_progress_mgr progress{};
  decoder.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = FailJpeg;
  error.manager.output_message = IgnoreJpegWarning;
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&decoder);
    std::memcpy(message, error.message, sizeof message);
    return false;
  }
  jpeg_create_decompress(&decoder);
  progress.progress_monitor = LimitJpegScans;
  decoder.progress = &progress;
  jpeg_mem_src(&decoder, data, static_cast<unsigned long>(size));
  jpeg_read_header(&decoder, TRUE);
  if (static_cast<int>(decoder.image_width) != width || static_cast<int>(decoder.image_height) != height) {
    std::snprintf(message, sizeof message, "its frame is %ux%u", decoder.image_width, decoder.image_height);
    jpeg_destroy_decompress(&decoder);
    return false;
  }
  decoder.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&decoder);
  while (decoder.output_scanline < decoder.output_height) {
    JSAMPROW row = rgba + static_cast<std::size_t>(decoder.output_scanline) * static_cast<std::size_t>(width) * 4;
    jpeg_read_scanlines(&decoder, &row, 1);
  }
  jpeg_finish_decompress(&decoder);
  jpeg_destroy_decompress(&decoder);
  return true;
}
#endif

}  // namespace

std::optional<ImageInfo> ReadImageInfo(std::span<const std::uint8_t> bytes, const ImageLimits& limits,
                                       std::string& error) {
  if (bytes.size() > limits.maxBytes || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    error = fmt::format("{} bytes is more than the {} a picture may have", bytes.size(), limits.maxBytes);
    return std::nullopt;
  }
  static constexpr std::uint8_t PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() >= sizeof PNG_SIGNATURE &&
      std::equal(std::begin(PNG_SIGNATURE), std::end(PNG_SIGNATURE), bytes.begin()))
    return ReadPngInfo(bytes, limits, error);
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
    if (!limits.allowJpeg) {
      error = "a JPEG where only PNG is taken";
      return std::nullopt;
    }
    return ReadJpegInfo(bytes, limits, error);
  }
  error = limits.allowJpeg ? "neither PNG nor JPEG" : "not a PNG";
  return std::nullopt;
}

std::optional<DecodedImage> DecodeImage(std::span<const std::uint8_t> bytes, const ImageLimits& limits,
                                        std::string& error) {
  const std::optional<ImageInfo> info = ReadImageInfo(bytes, limits, error);
  if (!info) return std::nullopt;

  DecodedImage image{info->width, info->height, {}};
  if (info->format == ImageFormat::Jpeg) {
#if !TOLVU_HAS_JPEG
    // The browser build has no libjpeg: its own decoder takes JPEG (PlatformImageDecoder).
    error = "JPEG is not decoded in this build";
    return std::nullopt;
#else
    image.pixels.resize(static_cast<std::size_t>(info->width) * static_cast<std::size_t>(info->height) * 4);
    char message[JMSG_LENGTH_MAX] = {};
    if (!DecodeJpeg(bytes.data(), bytes.size(), info->width, info->height, image.pixels.data(), message)) {
      error = fmt::format("damaged JPEG ({})", message);
      return std::nullopt;
    }
    return image;
#endif
  }

  // The largest block a decode of this size needs: the file's own data, or the pixels at 16 bits
  // per channel with a row of padding, whichever is larger.
  const std::size_t width = static_cast<std::size_t>(info->width) + 16,
                    height = static_cast<std::size_t>(info->height) + 16;
  allocationCeiling = std::max(bytes.size(), width * height * 8) + (64u << 10);
  allocationRefused = false;
  int decodedWidth = 0, decodedHeight = 0, channels = 0;
  stbi_uc* data =
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &decodedWidth, &decodedHeight, &channels, 4);
  const bool refused = allocationRefused;
  allocationCeiling = 0;
  if (!data) {
    error = refused ? fmt::format("its data needs more memory than a {}x{} picture", info->width, info->height)
                    : fmt::format("damaged PNG ({})", stbi_failure_reason());
    return std::nullopt;
  }
  if (decodedWidth != info->width || decodedHeight != info->height) {
    stbi_image_free(data);
    error = fmt::format("decoded as {}x{}, not the {}x{} of its header", decodedWidth, decodedHeight, info->width,
                        info->height);
    return std::nullopt;
  }
  image.pixels.assign(data, data + static_cast<std::size_t>(info->width) * static_cast<std::size_t>(info->height) * 4);
  stbi_image_free(data);
  return image;
}

std::optional<std::vector<std::uint8_t>> ReadImageFile(const std::filesystem::path& file, const ImageLimits& limits,
                                                       std::string& error) {
  // Opened without blocking, so a pipe or a device in place of a picture cannot hang the reader.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  struct stat status {};
  std::optional<std::vector<std::uint8_t>> bytes;
  if (::fstat(fd, &status) != 0) {
    error = std::strerror(errno);
  } else if (!S_ISREG(status.st_mode)) {
    error = "not a regular file";
  } else if (static_cast<std::uintmax_t>(status.st_size) > limits.maxBytes) {
    error = fmt::format("{} bytes is more than the {} a picture may have", status.st_size, limits.maxBytes);
  } else {
    bytes.emplace(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    while (done < bytes->size()) {
      const ssize_t got = ::read(fd, bytes->data() + done, bytes->size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        error = std::strerror(errno);
        bytes.reset();
        break;
      }
      if (got == 0) break;
      done += static_cast<std::size_t>(got);
    }
    // A file that shrank while being read is read as far as it goes; the decoder judges the rest.
    if (bytes) bytes->resize(done);
  }
  ::close(fd);
  return bytes;
}

}  // namespace Engine
