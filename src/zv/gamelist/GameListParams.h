#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/Math.h"
#include "engine/RunState.h"
#include "zv/gamelist/ColorType.h"

namespace ZV::GameList {

// Parameters of the catalogue package, set by the scene and the game that uses it; each run starts
// with none.
class GameListParams {
 public:
  // The catalogue id of the running game; its own entry is kept apart from the other games.
  static std::optional<std::string>& currentGameId() { return Engine::PerRun<State>().currentGameId; }
  // The panels' colours, registered by the list panel when it is created.
  static std::map<ColorType, Engine::Color>& colorList() { return Engine::PerRun<State>().colorList; }

  static void SetColorForKey(ColorType type, Engine::Color color) { colorList()[type] = color; }

 private:
  struct State : Engine::RunState {
    std::optional<std::string> currentGameId;
    std::map<ColorType, Engine::Color> colorList;
  };
};

}  // namespace ZV::GameList
