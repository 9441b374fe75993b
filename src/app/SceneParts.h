#pragma once

namespace Engine {
class Camera;
class RectTransform;
class Scene;
}  // namespace Engine

// The two objects every scene of the game starts with: the main camera looking at the board, and
// the canvas that covers its view at the game's reference resolution.
Engine::Camera* BuildCamera(Engine::Scene& scene);
Engine::RectTransform* BuildCanvas(Engine::Scene& scene, Engine::Camera* camera);
