#pragma once

#include <string>

namespace Engine {

// A language the game can be read in: its code ("fr") and its name in English ("French").
struct Locale {
  std::string code;
  std::string name;
  bool operator==(const Locale&) const = default;
};

}  // namespace Engine
