/*
 * Wraps dlopen, dlsym and dlclose around a single handle, where null stands for a library that is
 * not open.
 */
#include "engine/internal/SharedLibrary.h"

#include <dlfcn.h>

namespace Engine::internal {

SharedLibrary SharedLibrary::Open(const std::string& name, std::string& why) {
  SharedLibrary library;
  library._handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library._handle) {
    // dlerror may return null, and a std::string cannot be assigned from null.
    const char* error = dlerror();
    why = error ? error : name;
  }
  return library;
}

void* SharedLibrary::Symbol(const char* name) const { return _handle ? dlsym(_handle, name) : nullptr; }

void SharedLibrary::Close() {
  if (_handle) dlclose(_handle);
  _handle = nullptr;
}

}  // namespace Engine::internal
