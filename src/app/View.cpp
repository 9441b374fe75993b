/*
 * Creates the camera, the canvas bound to it and the two parameter components that come after
 * them, returning plain pointers to objects made in the given scene.
 */
#include "app/View.h"

#include "app/Style.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/gameplay/GameParams.h"
#include "zv/core/Params.h"

using namespace Engine;

Camera* BuildCamera(Scene& scene) {
  GameObject* object = scene.CreateGameObject("Main Camera");
  object->tag("MainCamera");
  object->transform()->localPosition({0, 0, -10});
  auto* camera = object->AddComponent<Camera>();
  camera->orthographicSize = 5;
  camera->backgroundColor = Style::BACKGROUND;
  return camera;
}

RectTransform* BuildCanvas(Scene& scene, Camera* camera) {
  GameObject* object = scene.CreateUIObject("Canvas");
  auto* canvas = object->AddComponent<Canvas>();
  canvas->worldCamera = camera;
  // A square reference that always fits: the smaller side of the screen is REFERENCE_SIDE units.
  canvas->referenceResolution = {Style::REFERENCE_SIDE, Style::REFERENCE_SIDE};
  // With a square reference, a 720x1280 screen gets 720 / 1080 = 0.67 pixels a unit, making the
  // canvas 1080x1920 units.
  canvas->screenMatchMode = Canvas::ScreenMatchMode::Expand;
  return object->rectTransform();
}

View BuildView(Scene& scene) {
  Camera* camera = BuildCamera(scene);
  return {camera, BuildCanvas(scene, camera)};
}

// Neither component is handed `view`: taking it as an argument makes the caller build the camera
// and canvas first, and the result carries a copy.
CanvasMeasures BuildCanvasMeasures(Scene& scene, const View& view) {
  auto* params = scene.CreateGameObject("Params")->AddComponent<ZV::Core::Params>();
  auto* gameParams = scene.CreateGameObject("GameParams")->AddComponent<GameParams>();
  return {view, params, gameParams};
}
