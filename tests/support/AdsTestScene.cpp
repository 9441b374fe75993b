#include "support/AdsTestScene.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/services/AppFolders.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/EventSystem.h"
#include "support/GameView.h"

namespace Test {

AdsTestScene::AdsTestScene(Engine::HeadlessBackend::Config config, const std::function<void(Engine::Scene&)>& build)
    : _backend(config) {
  Engine::AppFolders::Configure(_folders / "data", _folders / "config");
  Engine::Random::InitState(1);
  Engine::Resources::SetRoot(TOLVU_TEST_ASSET_DIR);
  _app = std::make_unique<Engine::Application>(_backend);

  Engine::Scene& built = _app->scene();
  built.BeginBuild();
  _canvas = BuildGameView(built);
  if (build) build(built);
  built.CreateGameObject("EventSystem")->AddComponent<Engine::EventSystem>();
  built.EndBuild();
}

AdsTestScene::~AdsTestScene() {
  _app.reset();
  Engine::AppFolders::Reset();
}

void AdsTestScene::Tap(const Engine::RectTransform& target) {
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
