#pragma once

namespace Engine {
class Camera;
class RectTransform;
class Scene;
}  // namespace Engine
namespace ZV::Core {
class Params;
}
class GameParams;

// The two objects every scene of the game starts with: the main camera looking at the board, and
// the canvas that covers its view. The canvas is 1080 units along the smaller side of the screen
// in every shape, so the bars and the board fit a portrait phone, a turned one and any window.
Engine::Camera* BuildCamera(Engine::Scene& scene);
Engine::RectTransform* BuildCanvas(Engine::Scene& scene, Engine::Camera* camera);

struct View {
  Engine::Camera* camera = nullptr;
  Engine::RectTransform* canvas = nullptr;
};
View BuildView(Engine::Scene& scene);

// The canvas parameters and the canvas-to-world factor, measured when they wake from the canvas
// and the camera, which therefore exist first.
struct CanvasMeasures {
  View view;
  ZV::Core::Params* params = nullptr;
  GameParams* gameParams = nullptr;
};
CanvasMeasures BuildCanvasMeasures(Engine::Scene& scene, const View& view);
