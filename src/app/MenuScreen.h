#pragma once

namespace Engine {
class Scene;
class Transform;
}  // namespace Engine
class MenuController;

// The chapter menu: its background, the tiles' template, the video button with its reward and the
// row of extra buttons along the bottom.
MenuController* BuildMenu(Engine::Scene& scene, Engine::Transform* ui);
