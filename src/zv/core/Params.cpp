/*
 * Derives the view's world size from the main camera's height and the canvas's proportions, or the
 * screen's when no usable canvas is found.
 */
#include "zv/core/Params.h"

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"

namespace ZV::Core {

void Params::Measure() {
  const Engine::Camera* camera = Engine::Camera::main();
  // Without a camera all four fields keep their earlier values, which are 0 at first.
  if (!camera) {
    Engine::Log::Error("Params: the scene has no main camera; the view is not measured");
    return;
  }
  HEIGHT_SCREEN = 2 * camera->orthographicSize;

  const Engine::GameObject* canvasObject = scene().Find("Canvas");
  const auto* canvas = canvasObject ? canvasObject->GetComponent<Engine::Canvas>() : nullptr;
  if (canvas && canvasObject->rectTransform()) {
    const Engine::Rect rect = canvasObject->rectTransform()->rect();
    CANVAS_WIDTH = rect.width;
    CANVAS_HEIGHT = rect.height;
    // An orthographic size is half the view's height: size 5 gives a height of 10, and a 1920 by
    // 1080 canvas a width of about 17.8.
    WIDTH_SCREEN = HEIGHT_SCREEN * CANVAS_WIDTH / CANVAS_HEIGHT;
    return;
  }
  Engine::Log::Warning("At least one UI Canvas should exist in scene and it should be named as 'Canvas'");
  WIDTH_SCREEN =
      HEIGHT_SCREEN * static_cast<float>(Engine::Screen::width()) / static_cast<float>(Engine::Screen::height());
}

}  // namespace ZV::Core
