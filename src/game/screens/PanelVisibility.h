#pragma once

#include <string_view>

namespace Engine {
class GameObject;
}

// Shows or hides a screen's content; when that changes what the player sees, the bus hears of it
// under PANEL_SHOWN or PANEL_HIDDEN with the screen's class name.
void SetPanelShown(Engine::GameObject* container, std::string_view panel, bool shown);
