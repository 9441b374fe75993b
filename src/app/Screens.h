#pragma once

namespace Engine {
class RectTransform;
class Scene;
}  // namespace Engine
class MenuController;

// Adds the game's screens to the scene being built: the chapter menu with its tile template, the
// level result, chapter end, retry, missing-hazelnut and confirm panels, the hazelnut flight and
// the hazelnut counter, all inside `ui` (the safe area). Call it inside BeginBuild/EndBuild, after
// the board, so the screens draw over it.
MenuController* BuildScreens(Engine::Scene& scene, Engine::RectTransform* ui);
