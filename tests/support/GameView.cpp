/*
 * Builds a camera object and a canvas object in the given scene and ties them through worldCamera,
 * so the camera component has to exist before the canvas is set up.
 */
#include "support/GameView.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"

namespace Test {

Engine::RectTransform* BuildGameView(Engine::Scene& scene) {
  Engine::GameObject* eye = scene.CreateGameObject("Main Camera");
  eye->tag("MainCamera");
  eye->transform()->localPosition({0, 0, -10});
  auto* camera = eye->AddComponent<Engine::Camera>();
  // Half the view's height: 5 above and 5 below the centre.
  camera->orthographicSize = 5;
  Engine::GameObject* surface = scene.CreateUIObject("Canvas");
  auto* canvas = surface->AddComponent<Engine::Canvas>();
  canvas->worldCamera = camera;
  canvas->referenceResolution = {1080, 1080};
  canvas->screenMatchMode = Engine::Canvas::ScreenMatchMode::Expand;
  return surface->rectTransform();
}

}  // namespace Test
