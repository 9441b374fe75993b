#include "engine/backends/sdl/PngFile.h"

#include <fcntl.h>
#include <stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace Engine {

namespace {

void Append(void* context, void* data, int size) {
  auto& bytes = *static_cast<std::vector<std::uint8_t>*>(context);
  const auto* begin = static_cast<const std::uint8_t*>(data);
  bytes.insert(bytes.end(), begin, begin + size);
}

// Every write and the close are checked: a full disk reports itself at either one.
bool WriteAll(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes, std::string& error,
              int flags = O_TRUNC) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | flags, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      error = wrote < 0 ? std::strerror(errno) : "nothing more could be written";
      break;
    }
    done += static_cast<std::size_t>(wrote);
  }
  struct stat status {};
  const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  if (::close(fd) != 0 && error.empty()) error = std::strerror(errno);
  if (error.empty()) return true;
  // A cut-off picture is worse than none; a device or pipe is left as it is.
  if (regular) ::unlink(file.c_str());
  return false;
}

// A picture already there is replaced whole or not at all: the new one is written beside it and
// renamed over it, so a screenshot that fails (a full disk) leaves the old picture. Anything else
// in its place (a device, a pipe, a link) is written to as it is.
bool WritePicture(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes, std::string& error) {
  struct stat status {};
  if (::lstat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return WriteAll(file, bytes, error);
  std::filesystem::path temporary = file;
  temporary += ".tmp-" + std::to_string(::getpid());
  if (!WriteAll(temporary, bytes, error, O_EXCL | O_NOFOLLOW)) return false;
  if (::rename(temporary.c_str(), file.c_str()) == 0) return true;
  error = std::strerror(errno);
  ::unlink(temporary.c_str());
  return false;
}

}  // namespace

bool PngFile::Write(const std::filesystem::path& file, int width, int height, const std::uint8_t* rgba, int pitch) {
  // stb's encoder tries every row filter and deflates slowly by default; flat game art compresses as
  // well with one filter at a low level, several times faster.
  stbi_write_png_compression_level = 1;
  stbi_write_force_png_filter = 2;
  std::error_code ignored;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
  std::vector<std::uint8_t> encoded;
  std::string error;
  if (width <= 0 || height <= 0 || !rgba || !stbi_write_png_to_func(Append, &encoded, width, height, 4, rgba, pitch)) {
    error = "the picture could not be encoded";
  } else {
    WritePicture(file, encoded, error);
  }
  if (!error.empty()) {
    Log::Error("Screenshot: cannot write {}: {}", file.string(), error);
    return false;
  }
  return true;
}

}  // namespace Engine
