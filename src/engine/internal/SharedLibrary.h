#pragma once

#include <string>

namespace Engine::internal {

// A shared library loaded when first needed and kept for the rest of the process: the three
// libraries loaded late (libcurl, SDL_mixer, the video library) run threads and callbacks that no
// owner outlives. A name without a slash is looked for along the loader's search path, so only
// fixed system library names are given that way.
class SharedLibrary {
 public:
  // Loads the library; an empty one on failure, with the loader's reason in `why`.
  static SharedLibrary Open(const std::string& name, std::string& why);

  explicit operator bool() const { return _handle != nullptr; }

  // Sets `function` to the library's function of that name; false and null when there is none.
  template <class F>
  bool Find(const char* name, F& function) const {
    function = reinterpret_cast<F>(Symbol(name));
    return function != nullptr;
  }

  // Unloads a library found unfit before anything of it was used.
  void Close();

 private:
  void* Symbol(const char* name) const;

  void* _handle = nullptr;
};

}  // namespace Engine::internal
