#pragma once

namespace Engine {
class Scene;
}

// Builds the game's one scene: camera, canvas, managers, the board and its templates.
void BuildMainScene(Engine::Scene& scene);
