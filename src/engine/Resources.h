#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct Sprite;

// Loads assets by path under the running Application's asset folder, once each; later loads return
// the same object. Nothing loaded is ever freed, so the pointers stay valid for the whole run.
class Resources {
 public:
  static const std::filesystem::path& root();

  // "Numbers/7" reads Numbers/7.png (and Numbers/7.json for nine-slice borders). Null, with an error
  // line, when there is no such picture. A picture on the asset folder's list ("pictures.list", which
  // the asset generator writes: path, width, height, whether it has a half, borders) is not read
  // here but when first drawn.
  template <class T>
  static const T* Load(std::string_view path);

  // The picture files whose pixels were asked for in this run (a copy at half size
  // stands for its picture), sorted: what the frames drawn so far showed. The browser's page loads
  // these before its first frame and the other pictures after it.
  static std::vector<std::string> DrawnFiles();
};

template <>
const Sprite* Resources::Load<Sprite>(std::string_view path);

}  // namespace Engine
