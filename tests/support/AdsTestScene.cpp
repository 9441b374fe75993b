/*
 * Builds a small headless scene in the constructor and drives it frame by frame. Objects are added
 * between BeginBuild and EndBuild, the caller's own after the canvas and before the event system.
 * Tap queues touches that the frames it then runs take in.
 */
#include "support/AdsTestScene.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/EventSystem.h"
#include "support/GameView.h"
#include "support/RunConfig.h"

namespace Test {

AdsTestScene::AdsTestScene(Engine::HeadlessBackend::Config config, const std::function<void(Engine::Scene&)>& build)
    : _backend(config) {
  Engine::ApplicationConfig run = RunConfig();
  run.dataDir = _folders / "data";
  run.configDir = _folders / "config";
  _app = std::make_unique<Engine::Application>(_backend, run);

  Engine::Scene& built = _app->scene();
  built.BeginBuild();
  _canvas = BuildGameView(built);
  // The default function is empty, and calling an empty one would throw.
  if (build) build(built);
  built.CreateGameObject("EventSystem")->AddComponent<Engine::EventSystem>();
  built.EndBuild();
}

AdsTestScene::~AdsTestScene() = default;

void AdsTestScene::Tap(const Engine::RectTransform& target) {
  // The centre goes from the rectangle's own space to the world, then through the main camera to
  // the screen.
  const Engine::Vector3 centre = target.TransformPoint(target.rect().center());
  const Engine::Vector2 screen = Engine::Camera::main()->WorldToScreenPoint(centre).xy();
  Engine::Input::Push(0, Engine::TouchAction::Down, screen);
  Engine::Input::Push(0, Engine::TouchAction::Up, screen);
  _app->RunFrames(2);
}

Engine::RectTransform* AdsTestScene::FindRect(std::string_view name) const {
  Engine::GameObject* object = _app->scene().Find(name);
  return object ? object->rectTransform() : nullptr;
}

}  // namespace Test
