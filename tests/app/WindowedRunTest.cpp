#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>
#include <thread>

#include "app/MainScene.h"
#include "app/Style.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/ui/Image.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/NumberItem.h"
#include "game/screens/MenuController.h"
#include "game/screens/PanelLevelStart.h"
#include "support/ChildProcess.h"
#include "support/ScopedAppFolders.h"
#include "support/TempDir.h"
#include "support/XClient.h"
#include "support/XvfbDisplay.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>

// SDL's video starts D-Bus, whose library keeps a buffer until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

namespace {

// The environment of a game started by a test: the same leak suppressions as this process.
std::vector<::Test::ChildProcess::Variable> GameEnvironment(const ::Test::TempDir& folder,
                                                            std::vector<::Test::ChildProcess::Variable> variables) {
  const std::filesystem::path suppressions = folder / "lsan.supp";
  std::ofstream(suppressions) << "leak:libdbus-1.so\n";
  variables.emplace_back("LSAN_OPTIONS", "suppressions=" + suppressions.string());
  return variables;
}

// Plays as a player's mouse does: it clicks chapter 0's tile in the menu and OK on the level panel,
// remembers where each number was shown and clicks the white squares in ascending order, pushing
// button events at those places of the window into SDL's queue.
class MouseClicker : public Engine::Component {
 public:
  Engine::SdlBackend* backend = nullptr;
  int clicks = 0;

 protected:
  void LateUpdate() override {
    if (_rest-- > 0) return;
    if (MenuController::Instance()->isShown()) {
      ClickRect(*scene().Find("Row_0_Col_0")->rectTransform());
      return;
    }
    if (PanelLevelStart::Instance()->isShown()) {
      ClickRect(*FindChild(PanelLevelStart::Instance()->mainContainer->transform(), "UserTappedOK"));
      return;
    }
    for (auto& column : GameController::Instance()->numberGrid)
      for (NumberItem* cell : column)
        if (cell->state == NumberItem::State::visibleNumber) _cellOf[static_cast<std::size_t>(cell->number)] = cell;
    for (NumberItem*& cell : _cellOf) {
      if (!cell || cell->state != NumberItem::State::whiteRect) continue;
      Click(cell->transform()->position());
      ++clicks;
      cell = nullptr;
      return;
    }
  }

 private:
  static Engine::RectTransform* FindChild(Engine::Transform* node, std::string_view name) {
    if (node->gameObject()->name() == name) return node->gameObject()->rectTransform();
    for (Engine::Transform* child : node->children())
      if (Engine::RectTransform* found = FindChild(child, name)) return found;
    return nullptr;
  }
  void ClickRect(const Engine::RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    Click((corners[0] + corners[2]) * 0.5f);
  }
  void Click(Engine::Vector3 world) {
    _rest = 3;
    // Screen pixels have their origin at the lower left; window points at the upper left.
    const Engine::Vector3 screen = Engine::Camera::main()->WorldToScreenPoint(world);
    const Engine::Vector2Int size = backend->ScreenSize();
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(backend->window(), &windowWidth, &windowHeight);
    const int x = static_cast<int>(screen.x * static_cast<float>(windowWidth) / static_cast<float>(size.x));
    const int y = static_cast<int>((static_cast<float>(size.y) - screen.y) * static_cast<float>(windowHeight) /
                                   static_cast<float>(size.y));
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event event{};
      event.type = type;
      event.button.windowID = backend->windowId();
      event.button.button = SDL_BUTTON_LEFT;
      event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      event.button.clicks = 1;
      event.button.x = x;
      event.button.y = y;
      SDL_PushEvent(&event);
    }
  }

  std::array<NumberItem*, 10> _cellOf{};
  int _rest = 0;
};

// The window's pixels are those of a drawing of the scene made now.
void ExpectTheWindowShowsTheSceneAsDrawnNow(Engine::SdlBackend& backend, const Engine::Scene& scene) {
  const Engine::Vector2Int size = backend.ScreenSize();
  std::vector<std::uint8_t> shown(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
  ASSERT_EQ(SDL_RenderReadPixels(backend.renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, shown.data(), size.x * 4), 0);
  const ::Test::TempDir folder;
  ASSERT_TRUE(backend.SaveScreenshot(scene, folder / "now.png"));
  int width = 0, height = 0, channels = 0;
  stbi_uc* now = stbi_load((folder / "now.png").c_str(), &width, &height, &channels, 4);
  ASSERT_NE(now, nullptr);
  ASSERT_EQ(width * height * 4, static_cast<int>(shown.size()));
  EXPECT_TRUE(std::equal(shown.begin(), shown.end(), now));
  stbi_image_free(now);
}

class WindowedRun : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    display = std::make_unique<::Test::XvfbDisplay>();
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
  }
  static void TearDownTestSuite() {
    SDL_Quit();
    ::unsetenv("SDL_VIDEODRIVER");
    display.reset();
  }
  void SetUp() override {
    if (!display->ok()) GTEST_SKIP() << display->error();
  }

  static inline std::unique_ptr<::Test::XvfbDisplay> display;
};

// SDL's own software renderer, and OpenGL (Mesa's rasteriser under Xvfb): the two ways a window draws.
class WindowedRenderer : public WindowedRun, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    WindowedRun::SetUp();
#if defined(__SANITIZE_ADDRESS__)
    // Mesa keeps allocations until its driver is unloaded at exit, where LeakSanitizer can no longer
    // tell whose they were: what this thread allocates for OpenGL is left out of the leak check.
    if (std::string_view(GetParam()) == "opengl") __lsan_disable();
#endif
    ::setenv("SDL_RENDER_DRIVER", GetParam(), 1);
  }
  void TearDown() override {
    ::unsetenv("SDL_RENDER_DRIVER");
#if defined(__SANITIZE_ADDRESS__)
    if (std::string_view(GetParam()) == "opengl") __lsan_enable();
#endif
  }
};

INSTANTIATE_TEST_SUITE_P(Drivers, WindowedRenderer, testing::Values("software", "opengl"));

TEST_P(WindowedRenderer, MouseClicksInTheWindowCompleteALevel) {
  const ::Test::ScopedAppFolders folders;
  std::string error;
  const std::unique_ptr<Engine::SdlBackend> backend = Engine::SdlBackend::Create({}, error);
  ASSERT_NE(backend, nullptr) << error;
  EXPECT_EQ(backend->ScreenSize(), (Engine::Vector2Int{540, 960}));
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(backend->renderer(), &info);
  EXPECT_STREQ(info.name, GetParam());

  Engine::Application app(*backend, folders.config(5));
  BuildMainScene(app.scene());
  auto* clicker = app.scene().CreateGameObject("MouseClicker")->AddComponent<MouseClicker>();
  clicker->backend = backend.get();

  // Frames follow the wall clock here; the limit only keeps a broken build from running forever.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (GameController::Instance()->currentLevel < 1 && std::chrono::steady_clock::now() < limit)
    ASSERT_TRUE(app.RunFrame());
  ASSERT_EQ(GameController::Instance()->currentLevel, 1);
  EXPECT_EQ(clicker->clicks, 3);
  EXPECT_EQ(GameController::Instance()->tappedNumbers, (std::vector<int>{1, 2, 3}));
  // Frames ran at the display's pace, and each change of the board was shown: the first picture,
  // the numbers, the white squares, every click.
  EXPECT_GT(backend->frames(), 60);
  EXPECT_GE(backend->presentedFrames(), 6);
  EXPECT_GT(backend->firstPresentMilliseconds(), 0);
  // OK on the next level's panel uncovers the board.
  while (PanelLevelStart::Instance()->isShown() && std::chrono::steady_clock::now() < limit)
    ASSERT_TRUE(app.RunFrame());

  // The window shows the lit progress square of the completed level.
  const ::Test::TempDir folder;
  ASSERT_TRUE(backend->SaveScreenshot(app.scene(), folder / "window.png"));
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load((folder / "window.png").c_str(), &width, &height, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  const auto corners = GameController::Instance()->levelProgressSprites[0]->rectTransform()->GetWorldCorners();
  const Engine::Vector3 square = Engine::Camera::main()->WorldToScreenPoint((corners[0] + corners[2]) * 0.5f);
  const stbi_uc* lit =
      pixels +
      (static_cast<std::ptrdiff_t>(height - 1 - static_cast<int>(square.y)) * width + static_cast<int>(square.x)) * 4;
  EXPECT_NEAR(lit[0], 102, 3);
  EXPECT_NEAR(lit[1], 102, 3);
  EXPECT_NEAR(lit[2], 102, 3);
  stbi_image_free(pixels);
}

TEST_F(WindowedRun, AResizedWindowGetsTheBoardFittedBetweenTheBarsAgain) {
  const ::Test::ScopedAppFolders folders;
  std::string error;
  const std::unique_ptr<Engine::SdlBackend> backend = Engine::SdlBackend::Create({}, error);
  ASSERT_NE(backend, nullptr) << error;
  Engine::Application app(*backend, folders.config());
  BuildMainScene(app.scene());
  app.RunFrames(3);
  MenuController::Instance()->StartChapter(0);
  PanelLevelStart::Instance()->UserTappedOK();
  app.RunFrames(2);

  // Wider: the canvas keeps its width, so the world shows fewer canvas units of height.
  SDL_SetWindowSize(backend->window(), 720, 960);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (backend->ScreenSize() != Engine::Vector2Int{720, 960} && std::chrono::steady_clock::now() < limit)
    app.RunFrame();
  ASSERT_EQ(backend->ScreenSize(), (Engine::Vector2Int{720, 960}));
  app.RunFrames(2);

  const Engine::Camera* camera = Engine::Camera::main();
  const auto square = GameController::Instance()->levelProgressSprites[0]->rectTransform()->GetWorldCorners();
  const float barBottom = square[0].y;
  const float viewBottom = camera->transform()->position().y - camera->orthographicSize;
  const float viewHalfWidth = camera->viewSize().x / 2;
  for (auto& column : GameController::Instance()->numberGrid) {
    for (const NumberItem* cell : column) {
      const Engine::Vector3 centre = cell->transform()->position();
      const float half = cell->transform()->lossyScale().x / 2;
      EXPECT_LT(centre.y + half, barBottom);
      EXPECT_GT(centre.y - half, viewBottom);
      EXPECT_LT(std::abs(centre.x) + half, viewHalfWidth);
    }
  }
}

TEST_F(WindowedRun, MouseAndFingersBecomeTouchesAndQuitEndsTheLoop) {
  std::string error;
  const std::unique_ptr<Engine::SdlBackend> backend = Engine::SdlBackend::Create({}, error);
  ASSERT_NE(backend, nullptr) << error;
  Engine::Application app(*backend);
  const auto push = [&](Uint32 type, float x, float y, SDL_FingerID finger, Uint32 mouse = 0) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_FINGERDOWN || type == SDL_FINGERUP || type == SDL_FINGERMOTION) {
      event.tfinger.fingerId = finger;
      event.tfinger.x = x;
      event.tfinger.y = y;
    } else {
      event.button.which = mouse;
      event.button.button = SDL_BUTTON_LEFT;
      event.button.x = static_cast<int>(x);
      event.button.y = static_cast<int>(y);
    }
    SDL_PushEvent(&event);
  };
  // A finger at a quarter across and a quarter up, a second one, the mouse, and the mouse events
  // that a touch screen makes up, which are not a second touch.
  push(SDL_FINGERDOWN, 0.25f, 0.75f, 1001);
  push(SDL_FINGERDOWN, 0.5f, 0.5f, 1002);
  push(SDL_MOUSEBUTTONDOWN, 100, 200, 0, SDL_TOUCH_MOUSEID);
  push(SDL_MOUSEBUTTONDOWN, 54, 96, 0);
  ASSERT_TRUE(app.RunFrame());
  ASSERT_EQ(Engine::Input::touchCount(), 3);
  const Engine::Touch first = Engine::Input::GetTouch(0), second = Engine::Input::GetTouch(1);
  const Engine::Touch mouse = Engine::Input::GetTouch(2);
  EXPECT_EQ(first.fingerId, 1);
  EXPECT_EQ(first.position, (Engine::Vector2{135, 240}));
  EXPECT_EQ(second.fingerId, 2);
  EXPECT_EQ(mouse.fingerId, 0);
  EXPECT_EQ(mouse.position, (Engine::Vector2{54, 960 - 96}));

  // A lifted finger frees its id for the next one.
  push(SDL_FINGERUP, 0.25f, 0.75f, 1001);
  ASSERT_TRUE(app.RunFrame());
  push(SDL_FINGERDOWN, 0.1f, 0.1f, 1003);
  ASSERT_TRUE(app.RunFrame());
  ASSERT_EQ(Engine::Input::touchCount(), 3);
  EXPECT_EQ(Engine::Input::GetTouch(2).fingerId, 1);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(app.RunFrame());
}

TEST_F(WindowedRun, GameOpensItsWindowAtTheChosenSizeAndKeepsItsLastFrame) {
  const ::Test::TempDir folder;
  const ::Test::ChildProcess::Result run = ::Test::ChildProcess::Run(
      {std::string(TOLVU_BIN_DIR) + "/tolvu", "--assets", TOLVU_TEST_ASSET_DIR, "--data-dir",
       (folder / "data").string(), "--config-dir", (folder / "config").string(), "--window", "360x640", "--seed", "2",
       "--frames", "20", "--screenshot", (folder / "last.png").string()},
      GameEnvironment(folder, {{"DISPLAY", display->name()}, {"SDL_AUDIODRIVER", "dummy"}}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("SDL: "), std::string::npos) << run.err;
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load((folder / "last.png").c_str(), &width, &height, &channels, 4);
  ASSERT_NE(pixels, nullptr) << run.err;
  EXPECT_EQ(width, 360);
  EXPECT_EQ(height, 640);
  // The corner shows the menu's background, the screen the game opens on.
  const int background = static_cast<int>(Style::BACKGROUND.r * 255 + 0.5f);
  EXPECT_NEAR(pixels[0], background, 2);
  stbi_image_free(pixels);
}

TEST_F(WindowedRun, AScriptTapsAndTakesShotsInTheWindow) {
  const ::Test::TempDir folder;
  const std::string shot = (folder / "window.png").string();
  std::ofstream(folder / "steps.txt") << "wait 0.2\ntap NumberItem_1_1\nshot " << shot << "\nuntil PanelNowhere 0.3\n";
  const ::Test::ChildProcess::Result run =
      ::Test::ChildProcess::Run({std::string(TOLVU_BIN_DIR) + "/tolvu", "--assets", TOLVU_TEST_ASSET_DIR, "--data-dir",
                                 (folder / "data").string(), "--config-dir", (folder / "config").string(), "--window",
                                 "360x640", "--script", (folder / "steps.txt").string()},
                                GameEnvironment(folder, {{"DISPLAY", display->name()}, {"SDL_AUDIODRIVER", "dummy"}}));
  EXPECT_EQ(run.exitCode, 3) << run.err;
  EXPECT_NE(run.err.find("\ntolvu: script line 4: until PanelNowhere: no active object of that name within 0.3 s\n"),
            std::string::npos)
      << run.err;
  int width = 0, height = 0, channels = 0;
  EXPECT_TRUE(stbi_info(shot.c_str(), &width, &height, &channels)) << run.err;
  EXPECT_EQ(width, 360);
  EXPECT_EQ(height, 640);
}

TEST_F(WindowedRun, AStillScreenIsNotPresentedAgainButAnExposedWindowIs) {
  const ::Test::ScopedAppFolders folders;
  ::setenv("SDL_RENDER_DRIVER", "software", 1);
  std::string error;
  const std::unique_ptr<Engine::SdlBackend> backend = Engine::SdlBackend::Create({}, error);
  ::unsetenv("SDL_RENDER_DRIVER");
  ASSERT_NE(backend, nullptr) << error;
  Engine::Application app(*backend, folders.config());
  BuildMainScene(app.scene());
  app.RunFrame();
  MenuController::Instance()->StartChapter(0);
  PanelLevelStart::Instance()->UserTappedOK();
  // The level's numbers are shown, then hidden; the board then waits for a tap that never comes.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  const auto white = [] {
    for (auto& column : GameController::Instance()->numberGrid)
      for (const NumberItem* cell : column)
        if (cell->state == NumberItem::State::whiteRect) return true;
    return false;
  };
  while (!white() && std::chrono::steady_clock::now() < limit) ASSERT_TRUE(app.RunFrame());
  ASSERT_TRUE(white());
  app.RunFrames(10);

  const long presented = backend->presentedFrames();
  app.RunFrames(30);
  EXPECT_EQ(backend->presentedFrames(), presented);

  // What the window holds is the scene as it stands.
  ExpectTheWindowShowsTheSceneAsDrawnNow(*backend, app.scene());

  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  exposed.window.windowID = backend->windowId();
  SDL_PushEvent(&exposed);
  const long before = backend->presentedFrames();
  app.RunFrame();
  EXPECT_EQ(backend->presentedFrames(), before + 1);
}

// The desktop's start: the first frame is worked out on another thread while the window opens, and
// shown as soon as it is open; laid out for a size the window did not get, it is not shown, and the
// next frame is the first. One window a process, as the game has.
struct AheadCase {
  Engine::Vector2Int asked;
  bool shownAhead;
};
void PrintTo(const AheadCase& shape, std::ostream* out) { *out << shape.asked.x << "x" << shape.asked.y; }
class WindowedFirstFrame : public WindowedRun, public testing::WithParamInterface<AheadCase> {};

// The display is 1280x1024: the tall window shrinks to fit it.
INSTANTIATE_TEST_SUITE_P(Shapes, WindowedFirstFrame,
                         testing::Values(AheadCase{{360, 640}, true}, AheadCase{{540, 2000}, false}),
                         [](const testing::TestParamInfo<AheadCase>& shape) {
                           return shape.param.shownAhead ? "Fits" : "TooTall";
                         });

TEST_P(WindowedFirstFrame, IsTheFrameWorkedOutWhileTheWindowOpensUnlessTheWindowOpenedSmaller) {
  const ::Test::ScopedAppFolders folders;
  const AheadCase& test = GetParam();
  Engine::SdlBackend::Config config;
  config.windowSize = test.asked;
  config.software = true;
  Engine::SdlBackend backend(config);
  std::unique_ptr<Engine::Application> app;
  backend.WorkAhead();
  std::thread builder([&] {
    app = std::make_unique<Engine::Application>(backend, folders.config());
    BuildMainScene(app->scene());
    app->RunFrame();
  });
  std::string error;
  const bool opened = backend.Open(error);
  builder.join();
  ASSERT_TRUE(opened) << error;
  EXPECT_EQ(backend.presentedFrames(), 0);
  EXPECT_EQ(backend.PresentAhead(app->scene()), test.shownAhead);
  EXPECT_EQ(backend.presentedFrames(), test.shownAhead ? 1 : 0);
  if (!test.shownAhead) {
    app->RunFrame();
    EXPECT_EQ(backend.presentedFrames(), 1);
  }
  EXPECT_EQ(Engine::Screen::width(), backend.ScreenSize().x);
  // The window holds the whole menu.
  ExpectTheWindowShowsTheSceneAsDrawnNow(backend, app->scene());
  app.reset();
}

// Another X client ends the game's window: it destroys the window, or cuts the game's connection
// as xkill does. Either way the game quits as when its window is closed.
TEST_F(WindowedRun, AWindowDestroyedFromOutsideQuitsTheGameAsACloseDoes) {
  for (const bool killClient : {false, true}) {
    SCOPED_TRACE(killClient ? "connection killed" : "window destroyed");
    const ::Test::TempDir folder;
    ::Test::ChildProcess::Result run;
    std::thread game([&] {
      run = ::Test::ChildProcess::Run(
          {std::string(TOLVU_BIN_DIR) + "/tolvu", "--assets", TOLVU_TEST_ASSET_DIR, "--data-dir",
           (folder / "data").string(), "--config-dir", (folder / "config").string(), "--seed", "2", "--seconds", "60"},
          GameEnvironment(folder, {{"DISPLAY", display->name()}, {"SDL_AUDIODRIVER", "dummy"}}), 60);
    });
    // A moment of play first, so that the window is drawn into when it goes.
    const bool found = ::Test::XClient::EndWindowNamed(display->name(), "tolvu", killClient, 30, 0.3);
    game.join();
    ASSERT_TRUE(found) << run.err;
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("X Error"), std::string::npos) << run.err;
  }
}

TEST(SdlWindowSize, AWindowShrinksToTheRoomItHasKeepingItsShape) {
  struct Case {
    Engine::Vector2Int wanted, room, expected;
  };
  const Case cases[] = {
      {{540, 960}, {1920, 1010}, {540, 960}},
      {{540, 960}, {1366, 700}, {393, 700}},  // a 1366x768 laptop less its panel and a title bar
      {{540, 960}, {540, 960}, {540, 960}},
      {{540, 960}, {400, 1960}, {400, 711}},  // a narrow screen
      {{1280, 320}, {1000, 2000}, {1000, 250}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Engine::SdlBackend::FitWindow(c.wanted, c.room), c.expected) << c.room.x << "x" << c.room.y;
}

TEST(DesktopWithoutDisplay, SaysSoAndPlaysTheAutoplayHeadlessWithAScreenshot) {
  // With no driver named, SDL falls back to one that shows nothing: that is no display as well.
  for (const char* driver : {"x11", ""}) {
    SCOPED_TRACE(std::string("SDL_VIDEODRIVER=") + driver);
    const ::Test::TempDir folder;
    std::optional<std::string> chosen;
    if (*driver) chosen = driver;
    const ::Test::ChildProcess::Result run = ::Test::ChildProcess::Run(
        {std::string(TOLVU_BIN_DIR) + "/tolvu", "--assets", TOLVU_TEST_ASSET_DIR, "--data-dir",
         (folder / "data").string(), "--config-dir", (folder / "config").string(), "--seed", "4", "--screenshot",
         (folder / "fallback.png").string()},
        GameEnvironment(folder,
                        {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", chosen}}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("No display to open a window on"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(folder.path().string() + "/fallback.png"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find(R"("event":"summary","chapter":0,"levelsCompleted":20)"), std::string::npos) << run.out;
    int width = 0, height = 0, channels = 0;
    EXPECT_TRUE(stbi_info((folder / "fallback.png").c_str(), &width, &height, &channels));
    EXPECT_EQ(width, 1080);
    EXPECT_EQ(height, 1920);
  }
}

}  // namespace
