/*
 * Reads and writes whole files for tests and finds the copies set aside as damaged.
 */
#include "support/Files.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace Test {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  // Binary mode keeps line endings as they are on disk.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  // A bare file name has no parent path, and there is then no folder to create.
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<fs::path> DamagedCopies(const fs::path& folder, const std::string& fileName) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().starts_with(fileName + ".damaged-")) found.push_back(entry.path());
  // Directory iteration has no defined order, so sorting makes the result repeatable.
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace Test
