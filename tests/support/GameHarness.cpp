/*
 * Runs the game's scene headless and plays it through touches and a few direct calls. The
 * constructor and Restart share Start, which creates the application on the harness's folder and
 * seed, builds the scene and runs one frame. The tap methods project a centre to the screen, queue
 * a press and a release and run two frames. The level methods combine those taps with waits read
 * from ProgressManager.
 */
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include "app/MainScene.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/services/SettingsStore.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/NumberItem.h"
#include "game/progress/ProgressManager.h"
#include "game/screens/MenuController.h"
#include "game/screens/PanelLevelStart.h"
#include "support/RunConfig.h"

namespace Test {

GameHarness::GameHarness(std::uint64_t seed, Engine::HeadlessBackend::Config config,
                         std::optional<Engine::AdSimulation> ads)
    : _seed(seed), _backend(config), _ads(std::move(ads)) {
  Start();
}

void GameHarness::Restart() {
  // The old application is destroyed first; the assignment in Start alone would create the new one
  // while the old still existed.
  _app.reset();
  Start();
}

void GameHarness::Start() {
  Engine::Log::SetConsoleLevel(Engine::LogLevel::Warning);
  // Settings and progress go to a folder of this test alone.
  _app = std::make_unique<Engine::Application>(_backend, RunConfig(_folder.path(), _seed));
  // Texts compare in English whatever the machine's language.
  Engine::SettingsStore::Main().SetString(Engine::LocalizationSettings::SELECTED_LOCALE_KEY, "en");
  Engine::AudioDevice::SetCurrent(&_audio);
  // With the string tables handed over in the first frame, so no test depends on how fast the
  // machine reads them.
  BuildHeadlessScene(_app->scene(), _ads);
  _app->RunFrame();
}

void GameHarness::Tap(const NumberItem* cell) {
  const Engine::Vector3 screen = Engine::Camera::main()->WorldToScreenPoint(cell->transform()->position());
  Engine::Input::Push(0, Engine::TouchAction::Down, screen.xy());
  Engine::Input::Push(0, Engine::TouchAction::Up, screen.xy());
  _app->RunFrames(2);
}

namespace {

// Depth-first search for the first match, skipping an inactive object with all its children.
// underPrefix means that an ancestor had the prefix name: for "PanelConfirm/UserTappedOK" it is
// false at PanelConfirm and true below it, so the named object must lie beneath the prefix, at any
// depth.
Engine::GameObject* FindIn(Engine::Transform* node, std::string_view name, bool underPrefix, std::string_view prefix) {
  Engine::GameObject* object = node->gameObject();
  if (!object->activeInHierarchy()) return nullptr;
  const bool inside = underPrefix || prefix.empty() || object->name() == prefix;
  if (inside && object->name() == name && (underPrefix || prefix.empty())) return object;
  for (Engine::Transform* child : node->children())
    if (Engine::GameObject* found = FindIn(child, name, inside, prefix)) return found;
  return nullptr;
}

}  // namespace

Engine::GameObject* GameHarness::FindActive(std::string_view name) const {
  // Splits at the last slash: "A/B/C" gives the name "C" and the prefix "A/B", which is compared
  // whole with a single object's name.
  const std::size_t slash = name.rfind('/');
  const std::string_view prefix = slash == std::string_view::npos ? std::string_view() : name.substr(0, slash);
  const std::string_view own = slash == std::string_view::npos ? name : name.substr(slash + 1);
  for (Engine::GameObject* root : _app->scene().roots())
    if (!root->transform()->parent())
      if (Engine::GameObject* found = FindIn(root->transform(), own, false, prefix)) return found;
  return nullptr;
}

void GameHarness::TapNamed(std::string_view name) {
  Engine::GameObject* object = FindActive(name);
  ASSERT_NE(object, nullptr) << "no active object named " << name;
  ASSERT_NE(object->rectTransform(), nullptr) << name << " is not a UI object";
  const auto corners = object->rectTransform()->GetWorldCorners();
  const Engine::Vector3 screen = Engine::Camera::main()->WorldToScreenPoint((corners[0] + corners[2]) * 0.5f);
  Engine::Input::Push(0, Engine::TouchAction::Down, screen.xy());
  Engine::Input::Push(0, Engine::TouchAction::Up, screen.xy());
  _app->RunFrames(2);
}

std::vector<std::string> GameHarness::TakeSounds() {
  std::vector<std::string> sounds = _audio.StartedClips();
  _audio.ClearRecord();
  return sounds;
}

void GameHarness::StartChapter(int chapter) {
  MenuController::Instance()->StartChapter(chapter);
  PressOk();
}

void GameHarness::PressOk() { PanelLevelStart::Instance()->UserTappedOK(); }

void GameHarness::FailLevel() {
  Seconds(ProgressManager::chapterMemorizeTimeList[static_cast<std::size_t>(
              ProgressManager::Instance()->lastSelectedChapter())] +
          0.1);
  Tap(CellShowing(2));
  Seconds(2.1);
}

void GameHarness::PlayLevel(int gapFrames) {
  // The order is fixed before the wait, so later changes to the cells do not alter it. Numbers
  // that no cell shows are left out.
  std::vector<NumberItem*> order;
  for (int n = 1; n <= 9; ++n)
    if (NumberItem* cell = CellShowing(n)) order.push_back(cell);
  const auto chapter = static_cast<std::size_t>(ProgressManager::Instance()->lastSelectedChapter());
  Seconds(ProgressManager::chapterMemorizeTimeList[chapter]);
  // A tap takes two frames (press, release), so later gaps wait one frame less.
  for (std::size_t k = 0; k < order.size(); ++k) {
    // With gapFrames 30, 29 frames pass and the first press is handled in the 30th. Its release
    // takes the 31st, 28 more pass, and the next press falls in the 60th. Below 2, the later
    // counts would be negative.
    Frames(gapFrames - (k == 0 ? 1 : 2));
    Tap(order[k]);
  }
}

void GameHarness::PlayChapter(int chapter) {
  StartChapter(chapter);
  for (int level = 0; level < ProgressManager::LEVELS_IN_CHAPTER; ++level) {
    // StartChapter has already pressed OK for level 0.
    if (level > 0) PressOk();
    PlayLevel(15);
  }
}

NumberItem* GameHarness::CellShowing(int number) const {
  for (auto& column : GameController::Instance()->numberGrid)
    for (NumberItem* cell : column)
      if (cell->number == number && cell->state != NumberItem::State::hidden) return cell;
  return nullptr;
}

}  // namespace Test
