#pragma once

#include <string_view>

#include "engine/Application.h"

namespace Engine {
class GameObject;
}

namespace Test {

// The active object of that name whose parent, if `parent` is given, is named so; null when none.
Engine::GameObject* FindActive(Engine::Scene& scene, std::string_view name, std::string_view parent = {});
// Presses a finger on the centre of the UI object on screen and lifts it in the next frame, as a
// player's tap; false when the object is not active.
bool TapUi(Engine::Application& app, std::string_view name, std::string_view parent = {});

}  // namespace Test
