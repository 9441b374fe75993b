/*
 * Creates the main camera and the root canvas. The camera is built first because BuildCanvas
 * stores the pointer as the canvas's worldCamera. BuildCanvas returns the object's RectTransform
 * rather than the Canvas, since that is what child objects are placed under.
 */
#include "app/SceneParts.h"

#include "app/Style.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"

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
  canvas->referenceResolution = {Style::REFERENCE_WIDTH, Style::REFERENCE_HEIGHT};
  canvas->matchWidthOrHeight = 0;
  return object->rectTransform();
}
