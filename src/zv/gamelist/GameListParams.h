#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/Math.h"
#include "zv/gamelist/ColorType.h"

namespace ZV::GameList {

// Static parameters of the catalogue package, set by the scene and the game that uses it.
class GameListParams {
 public:
  // The catalogue id of the running game; its own entry is kept apart from the other games.
  static inline std::optional<std::string> currentGameId;
  // The panels' colours, registered by the list panel when it is created.
  static inline std::map<ColorType, Engine::Color> colorList;

  static void SetColorForKey(ColorType type, Engine::Color color) { colorList[type] = color; }
  // Back to the state of a fresh start, for tests.
  static void ResetStaticState() {
    currentGameId.reset();
    colorList.clear();
  }
};

}  // namespace ZV::GameList
