/*
 * Creates a uniquely named folder and deletes it with its owner.
 */
#include "support/TempDir.h"

#include <stdlib.h>  // mkdtemp

#include <stdexcept>
#include <system_error>

namespace Test {

TempDir::TempDir(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  // mkdtemp writes the chosen name over the X's in this buffer, so `pattern` is the real path
  // afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  _path = pattern;
}

TempDir::~TempDir() {
  // A failed removal is dropped instead of being thrown out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(_path, ignored);
}

}  // namespace Test
