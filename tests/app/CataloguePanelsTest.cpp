/*
 * Runs the catalogue panel inside a real application on the headless backend and checks what it
 * shows, how it moves and which links and shares it sets off. Launch comes first in each fixture
 * test: it writes a cached list and pictures to a temporary data folder, starts a new application
 * over them, and waits until the list has loaded. Tests then open the panel, push touches or wheel
 * turns into the input queue, advance frames and read the components back. Where clipping or text
 * overflow matters, the scene is also drawn on a software canvas and single pixels are examined.
 * Frame counts and distances in the checks follow from the backend's fixed step of 0.02 seconds
 * and the screen size given to Launch.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "app/Catalogue.h"
#include "app/ScriptPlayer.h"
#include "app/View.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/backends/sdl/SoftwareCanvas.h"
#include "engine/services/ShareSheet.h"
#include "engine/services/UrlOpener.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "support/Files.h"
#include "support/LogPrinting.h"
#include "support/RealTime.h"
#include "support/ScopedAppFolders.h"
#include "zv/gamelist/GameListFormat.h"
#include "zv/gamelist/GameListParams.h"
#include "zv/gamelist/GamePicture.h"
#include "zv/gamelist/LanguageSupport.h"
#include "zv/gamelist/PanelZVGameList.h"
#include "zv/gamelist/ZVGameList.h"

namespace {

namespace fs = std::filesystem;
using Engine::LogLevel;
using Engine::LogLine;
using Engine::Vector2;
using ZV::GameList::GameListParams;
using ZV::GameList::LanguageSupport;
using ZV::GameList::PanelZVGameDetail;
using ZV::GameList::PanelZVGameList;
using ZV::GameList::ZVGameData;
using ZV::GameList::ZVGameList;

// Used both for the week written into the cache file and as the clock the list reads, so the two
// agree however long after this date the tests run.
constexpr std::int64_t NOW = 1797465599;  // 2026-12-16 23:59:59 UTC

ZVGameData Game(const std::string& id, const std::string& en, bool turkish) {
  ZVGameData game(id, "market://details?id=com.example." + id, "itms-apps://apps.example.com/app/" + id, 1, 1);
  game.addDetail("en", en, en + " is a game.");
  if (turkish) game.addDetail("tr", en + " TR", en + " bir oyun.");
  return game;
}

// Four bytes a pixel, all set to the shade, alpha included. PNG keeps the bytes exactly, so the
// first byte of a decoded picture tells which file it came from.
std::vector<std::uint8_t> Png(int width, int height, std::uint8_t shade) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4), shade);
  return ZV::GameList::GamePicture::EncodePng(Engine::Texture(width, height, std::move(pixels)));
}

// The catalogue's panel in a scene of its own with a cached list of the running game and three
// others, the last of them in English only; their pictures are cached too, so nothing is downloaded.
class CataloguePanels : public ::testing::Test {
 protected:
  // The application goes first, while the backend, the log capture and the folders it was built on
  // still exist.
  ~CataloguePanels() override { app.reset(); }

  // May be called several times in one test; each call replaces the application and sets list and
  // panel anew, so pointers taken from an earlier launch must not be used afterwards. Leaving
  // `others` out gives the three standard games, while an empty vector means there are no others
  // at all.
  void Launch(Engine::Vector2Int screen, bool ownEntry = true, std::optional<std::vector<ZVGameData>> others = {}) {
    std::vector<ZVGameData> games = others.value_or(
        std::vector{Game("pebble", "Pebble", true), Game("lumen", "Lumen", true), Game("tide", "Tide", false)});
    // The running game's own entry is in the list but gets no card: with the standard games four
    // are cached and three cards appear.
    if (ownEntry) games.insert(games.begin(), Game("tolvu", "Tolvu", true));
    const fs::path folder = folders.dataFolder() / "zvgames";
    // The cache has to be on disk before the application starts, because the list component reads
    // it during this launch.
    const std::string cache = ZV::GameList::GameListFormat::WriteCacheFile(ZVGameList::WeekOf(NOW), games);
    ::Test::WriteBytes(folder / "games.json", {cache.begin(), cache.end()});
    // Two clearly different shades, so that a test can tell from one byte which language's picture
    // a card shows.
    const std::vector<std::uint8_t> english = Png(pictureSize.x, pictureSize.y, 200);
    const std::vector<std::uint8_t> turkish = Png(pictureSize.x, pictureSize.y, 90);
    // One file for each language a game has, named id_language.png: pebble gets pebble_en.png and
    // pebble_tr.png, tide only tide_en.png.
    for (const ZVGameData& game : games)
      for (const auto& [lang, detail] : game.info)
        ::Test::WriteBytes(folder / "images" / (game._id + "_" + lang + ".png"), lang == "en" ? english : turkish);

    backend.config().screenSize = screen;
    // Assigning the new application directly would build it while the old one was still alive; the
    // reset keeps the two from overlapping on the shared backend.
    app.reset();
    app = std::make_unique<Engine::Application>(backend, folders.config());
    // Set before the list component is created, so the list never looks at the real time.
    ZVGameList::SetClock([] { return NOW; });
    Engine::Scene& scene = app->scene();
    scene.BeginBuild();
    const View view = BuildView(scene);
    // Taps, drags and UI raycasts in the tests go through this component.
    scene.CreateGameObject("EventSystem")->AddComponent<Engine::EventSystem>();
    // Decides which entry is kept off the cards and whose store link the rate button opens.
    GameListParams::currentGameId() = "tolvu";
    list = scene.CreateGameObject("ZVGameList")->AddComponent<ZVGameList>();
    // As in the game: below the banner's strip.
    Engine::RectTransform* screens = scene.CreateUIObject("Screens", view.canvas)->rectTransform();
    screens->Stretch(0, 0, 0, Engine::SimulatedAdNetwork::BANNER_SIZE.y);
    panel = BuildCatalogue(scene, screens);
    scene.EndBuild();
    // A failed ASSERT here leaves only Launch, not the test that called it, so the checks that
    // follow in the test may fail as well.
    ASSERT_TRUE(RunUntil([&] { return list->isLoadingCompleted; }));
    // Start-up messages are dropped, so tests can count lines or look at the first one without
    // regard to the launch.
    log.Clear();
  }

  // Frames in real time, since cached pictures are read on a worker thread.
  bool RunUntil(const std::function<bool()>& done) { return ::Test::RunInRealTimeUntil(*app, done); }

  // Opens the panel and waits for two things: the pictures, which arrive in real time from a
  // worker thread, and then the slide, which runs on frame time. With no cards the first wait is
  // over at once.
  void ShowAndSettle(const std::string& language) {
    panel->ShowGames(language, nullptr);
    ASSERT_TRUE(RunUntil([&] {
      // A card's picture object becomes active only once its picture is there, so one inactive
      // object keeps the wait going.
      for (const PanelZVGameDetail* card : panel->gameDetailList)
        if (!card->imageGame->gameObject()->activeSelf()) return false;
      return true;
    }));
    // Longer than the slide's half second, so the panel is at rest and positions on screen can be
    // used for taps.
    app->RunSeconds(0.6);
  }

  Engine::GameObject* Find(const std::string& name) const { return ScriptPlayer::Find(app->scene(), name); }
  // Reports a failed lookup with EXPECT, since ASSERT cannot be used in a function that returns a
  // value. The test then goes on with a default position, so look at this failure before any later
  // one.
  Vector2 CentreOf(const std::string& name) const {
    Vector2 centre;
    const Engine::GameObject* object = Find(name);
    EXPECT_TRUE(object && ScriptPlayer::ScreenCentre(*object, centre)) << name;
    return centre;
  }
  // Press and release go into separate frames, so that the event system sees the finger down
  // before it sees it lift.
  void Tap(Vector2 at) {
    Engine::Input::Push(0, Engine::TouchAction::Down, at);
    app->RunFrame();
    Engine::Input::Push(0, Engine::TouchAction::Up, at);
    app->RunFrame();
  }
  // A finger pressed at `from` and moved in steps to `to` before it lifts.
  void Drag(Vector2 from, Vector2 to, int steps = 10) {
    // One event a frame, which gives the scroll view a speed to measure: 60 pixels in the default
    // 10 steps are 6 pixels each 0.02 seconds.
    Engine::Input::Push(0, Engine::TouchAction::Down, from);
    app->RunFrame();
    for (int i = 1; i <= steps; ++i) {
      // Positions are computed from the start instead of being added up, so the last step has a
      // fraction of 1 and lands on `to`.
      Engine::Input::Push(0, Engine::TouchAction::Move,
                          from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
      app->RunFrame();
    }
    Engine::Input::Push(0, Engine::TouchAction::Up, to);
    app->RunFrame();
  }
  Engine::ScrollRect* view() const { return app->scene().FindObjectOfType<Engine::ScrollRect>(); }
  // 0 when the panel is fully open, posHidden when it is fully closed.
  float baseY() const { return panel->basePanel->transform()->localPosition().y; }
  // Width divided by height. Needs at least one card in the list.
  float CardAspect() const {
    return panel->gameDetailList.front()->GetComponent<Engine::AspectRatioFitter>()->aspectRatio;
  }
  // The gap between rows; n rows have n - 1 of them.
  float Spacing() const {
    return panel->scrollAreaContainer->gameObject()->GetComponent<Engine::VerticalLayoutGroup>()->spacing;
  }

  // Of every cached picture.
  Engine::Vector2Int pictureSize{16, 9};
  ::Test::ScopedAppFolders folders;
  Engine::LogCapture log;
  // Screen size first, then the 0.02 seconds each frame lasts. Launch overwrites the size, but the
  // step stays, so half a second is 25 frames.
  Engine::HeadlessBackend backend{{{1080, 1920}, {}, 0.02}};
  std::unique_ptr<Engine::Application> app;
  // Owned by the scene, as is the panel, and valid only until the next Launch.
  ZVGameList* list = nullptr;
  PanelZVGameList* panel = nullptr;
};

TEST_F(CataloguePanels, SlidesUpInHalfASecondOfFixedStepsAndDownAgainCallingBackOnce) {
  Launch({1080, 1920});
  EXPECT_FALSE(panel->basePanel->activeSelf());
  // The hidden position is one whole screen height down, so no part of the panel shows.
  EXPECT_FLOAT_EQ(panel->posHidden, -1920);
  int closed = 0;
  // The callback is tied to the panel as its owner and is expected when the panel has finished
  // closing, not when closing begins.
  panel->ShowGames("en", {panel, [&] { ++closed; }});
  EXPECT_TRUE(panel->basePanel->activeSelf());
  // Frames of one fixed step each: the panel moves linearly and ends exactly in place.
  app->RunFrames(1);
  // One step of 0.02 out of 0.5 seconds is 4% of the way: -1920 + 76.8 = -1843.2.
  EXPECT_NEAR(baseY(), -1920 + 1920 * 0.04f, 0.01f);
  app->RunFrames(11);
  // 12 frames so far, 48% of the way, at -998.4.
  EXPECT_NEAR(baseY(), -1920 + 1920 * 0.48f, 0.01f);
  app->RunFrames(13);
  // Frame 25 completes the half second. The comparison is exact because the panel must end on its
  // target and not merely close to it.
  EXPECT_EQ(baseY(), 0);
  EXPECT_LE(panel->animationRemainingTime, 0);

  panel->HidePanel();
  // One frame short of the end: the panel is still moving and the callback must not have come yet.
  app->RunFrames(24);
  EXPECT_EQ(closed, 0);
  EXPECT_GT(baseY(), -1920);
  app->RunFrames(1);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(baseY(), -1920);
  // Further frames after closing must not call back a second time.
  app->RunSeconds(1);
  EXPECT_EQ(closed, 1);
  // A closed panel stays active below the screen.
  EXPECT_TRUE(panel->basePanel->activeSelf());
}

TEST_F(CataloguePanels, AClosedPanelStaysBelowAScreenThatBecameTaller) {
  Launch({1920, 1080});
  panel->ShowGames("en", nullptr);
  app->RunSeconds(0.6);
  panel->HidePanel();
  app->RunSeconds(0.6);
  EXPECT_EQ(baseY(), -1080);
  // The window turns while the panel is closed. Left at -1080, a panel 1920 high would show its
  // top 840 units at the bottom of the screen.
  backend.config().screenSize = {1080, 1920};
  app->RunFrames(2);
  EXPECT_EQ(baseY(), -1920);
  // Opened again, it slides up from there.
  panel->ShowPanel();
  app->RunFrames(1);
  // The first frame covers 4% of the new distance, so the slide starts from -1920 and not from the
  // old position.
  EXPECT_NEAR(baseY(), -1920 * 0.96f, 0.01f);
}

TEST_F(CataloguePanels, PortraitHasARowPerGameWithEnglishTextsAndPicturesWhereTurkishIsMissing) {
  Launch({1080, 1920});
  ShowAndSettle("tr");

  ASSERT_EQ(panel->gameDetailList.size(), 3u);
  // In portrait the cards are direct children of the container; in landscape its children are rows
  // of two.
  EXPECT_EQ(panel->scrollAreaContainer->transform()->childCount(), 3);
  std::vector<std::string> titles, buttons;
  for (const PanelZVGameDetail* card : panel->gameDetailList) {
    titles.push_back(card->textTitle->text);
    buttons.push_back(card->textButtonShare->text + "|" + card->textButtonDownload->text);
  }
  // The cards keep the order of the cached list, and the language falls back game by game: Tide
  // has its English title while the labels around it stay Turkish.
  EXPECT_EQ(titles, (std::vector<std::string>{"Pebble TR", "Lumen TR", "Tide"}));
  EXPECT_EQ(buttons, std::vector<std::string>(3, "PAYLAŞ|İNDİR"));
  EXPECT_EQ(panel->textTitle->text, "DİĞER OYUNLARIMIZ");
  // Turkish pictures are darker than English ones in the fixture: the last card falls back.
  std::vector<std::uint8_t> shades;
  for (const PanelZVGameDetail* card : panel->gameDetailList)
    shades.push_back(card->imageGame->sprite->texture->pixels()->at(0));
  EXPECT_EQ(shades, (std::vector<std::uint8_t>{90, 90, 200}));

  const float width = panel->scrollAreaContainer->rect().width;
  // Three cards over the full width, each width / aspect high, with two gaps between them.
  EXPECT_NEAR(panel->scrollAreaContainer->sizeDelta.y, 3 * (width / CardAspect()) + 2 * Spacing(), 0.01f);
  EXPECT_NEAR(panel->gameDetailList[0]->rectTransform()->rect().height, width / CardAspect(), 0.5f);
}

TEST_F(CataloguePanels, LandscapeHasTwoCardsARowAndAnEmptyPlaceHolderAfterAnOddCount) {
  Launch({1920, 1080});
  ShowAndSettle("en");

  ASSERT_EQ(panel->gameDetailList.size(), 3u);
  // Three cards at two a row make two rows, so the second has one place over.
  EXPECT_EQ(panel->scrollAreaContainer->transform()->childCount(), 2);
  Engine::Transform* lastRow = panel->scrollAreaContainer->transform()->GetChild(1);
  ASSERT_EQ(lastRow->childCount(), 2);
  // The place holder is built as a card too, but it is not in gameDetailList, which holds three
  // entries for the three games. Code that walks the rows must therefore expect cards without a
  // game.
  const auto* placeHolder = lastRow->GetChild(1)->gameObject()->GetComponent<PanelZVGameDetail>();
  EXPECT_EQ(placeHolder->textTitle->text, "");
  EXPECT_EQ(placeHolder->background->color, Engine::Color::Clear());
  EXPECT_EQ(placeHolder->buttonDownload->color, Engine::Color::Clear());
  EXPECT_EQ(placeHolder->textButtonDownload->color, Engine::Color::Clear());

  const float width = panel->scrollAreaContainer->rect().width;
  // A card takes half the width, which halves its height as well; two rows have one gap between
  // them.
  EXPECT_NEAR(panel->scrollAreaContainer->sizeDelta.y, 2 * (width / CardAspect() / 2) + Spacing(), 0.01f);
}

// However wide the window, a row of cards is no taller than the view, so no card is cut off.
TEST_F(CataloguePanels, EveryWindowShapeShowsItsFirstRowOfCardsWhole) {
  using Engine::Vector2Int;
  // The last shape is extremely low and wide: cards sized by width alone could grow taller than
  // its view.
  for (const Vector2Int screen :
       {Vector2Int{1080, 1920}, Vector2Int{1920, 1080}, Vector2Int{2400, 1080}, Vector2Int{1280, 400}}) {
    SCOPED_TRACE(::testing::Message() << screen.x << "x" << screen.y);
    Launch(screen);
    ShowAndSettle("en");
    const Engine::RectTransform* viewRect = view()->rectTransform();
    const Engine::Transform* firstRow = panel->scrollAreaContainer->transform()->GetChild(0);
    const Engine::Rect row = firstRow->gameObject()->rectTransform()->rect();
    EXPECT_LE(row.height, viewRect->rect().height + 0.01f);
    // The lower bound on the width keeps the height check honest, since tiny cards would pass it
    // too.
    EXPECT_GT(row.width, 0.5f * viewRect->rect().width - 1) << "the cards stay as wide as the view allows";
  }
}

TEST_F(CataloguePanels, ALanguageThatIsNotRegisteredFallsBackToEnglishWithAWarning) {
  Launch({1080, 1920});
  panel->ShowGames("de", nullptr);
  // The first line since Launch cleared the log. The whole text is compared, so registering
  // another language changes this expectation.
  EXPECT_EQ(log.lines().front(), (LogLine{LogLevel::Warning,
                                          "Language [de] is not registered. Language is set to \"en\". Registered "
                                          "Languages [az, en, fr, it, tr, zh]"}));
  EXPECT_EQ(LanguageSupport::selectedLanguage(), "en");
  EXPECT_EQ(panel->textTitle->text, "OUR OTHER GAMES");
  EXPECT_EQ(panel->gameDetailList[0]->textButtonDownload->text, "DOWNLOAD");
}

TEST_F(CataloguePanels, WithoutOtherGamesThePanelOpensEmptyWithItsTitleAndButtons) {
  // The running game is still listed, so the list itself is not empty; there is just nothing to
  // make cards from.
  Launch({1080, 1920}, true, std::vector<ZVGameData>{});
  bool called = false;
  // The list has already loaded, so the callback is due within this very call: no frame runs
  // before the check.
  panel->SetGamesLoadingCallback({panel, [&] { called = true; }});
  EXPECT_TRUE(called);
  panel->ShowGames("en", nullptr);
  app->RunSeconds(0.6);
  EXPECT_TRUE(panel->gameDetailList.empty());
  EXPECT_EQ(panel->scrollAreaContainer->transform()->childCount(), 0);
  EXPECT_EQ(panel->scrollAreaContainer->sizeDelta.y, 0);
  EXPECT_EQ(panel->textTitle->text, "OUR OTHER GAMES");
  EXPECT_TRUE(Find("buttonRate")->activeInHierarchy());
}

TEST_F(CataloguePanels, CardButtonsOpenTheStorePageAndShareTheNameWithTheCachedPicture) {
  Launch({1080, 1920});
  ShowAndSettle("tr");
  Tap(CentreOf("pebble/buttonDownload"));
  EXPECT_EQ(Engine::UrlOpener::openedUrls(), std::vector<std::string>{"market://details?id=com.example.pebble"});

  // The last card lies below the view until the list is scrolled to its end.
  view()->verticalNormalizedPosition(0);
  // Lets the layout follow the new scroll position; without this frame CentreOf would return the
  // card's old place.
  app->RunFrame();
  // The next two log lines then belong to the share.
  log.Clear();
  Tap(CentreOf("tide/buttonShare"));
  const fs::path picture = folders.dataFolder() / "zvgames" / "images" / "tide_en.png";
  ASSERT_EQ(Engine::ShareSheet::sharedItems().size(), 1u);
  // Tide has no Turkish entry, so the name and the picture file are the English ones, while the
  // chooser's title follows the selected language.
  EXPECT_EQ(Engine::ShareSheet::sharedItems()[0],
            (Engine::ShareRequest{"Tide", picture, "Paylaşmak istediğiniz uygulamayı seçin.", "image/*"}));
  // The first text shows that the stored market: and itms-apps: links are shared as https links,
  // which also open in a browser.
  const std::vector<std::string> texts = log.Texts();
  ASSERT_GE(texts.size(), 2u);
  // The log shows the line break escaped.
  EXPECT_EQ(
      texts[0],
      R"(iOS: https://apps.example.com/app/tide\r\nAndroid: https://play.google.com/store/apps/details?id=com.example.tide)");
  EXPECT_EQ(texts[1], picture.string());
}

TEST_F(CataloguePanels, RateOpensTheRunningGamesStoreLinkOnlyWhenItIsListed) {
  for (const bool listed : {true, false}) {
    SCOPED_TRACE(listed);
    // A new launch also starts with an empty record of opened links; otherwise the link from the
    // first pass would fail the second.
    Launch({1080, 1920}, listed);
    ShowAndSettle("en");
    Tap(CentreOf("buttonRate"));
    EXPECT_EQ(Engine::UrlOpener::openedUrls(),
              listed ? std::vector<std::string>{"market://details?id=com.example.tolvu"} : std::vector<std::string>{});
    // Logged once for the tap whether or not the running game is in the list.
    EXPECT_EQ(log.Count("This game: "), 1);
  }
}

TEST_F(CataloguePanels, TheBackButtonSlidesThePanelAway) {
  Launch({1080, 1920});
  ShowAndSettle("en");
  Tap(CentreOf("buttonBack"));
  app->RunSeconds(0.6);
  EXPECT_EQ(baseY(), panel->posHidden);
}

TEST_F(CataloguePanels, ADragScrollsTheListWithinItsBoundsAndTapsNothing) {
  Launch({1080, 1920});
  ShowAndSettle("en");
  Engine::ScrollRect* scroll = view();
  // Without inertia the list stops where the finger leaves it, so the offsets can be compared with
  // the drag distances.
  scroll->inertia = false;
  // The furthest the list can scroll: the height of the content beyond that of the view.
  const float range = panel->scrollAreaContainer->rect().height - scroll->rectTransform()->rect().height;
  // Makes sure that the drag of 60 below is not cut short by the end of the list.
  ASSERT_GT(range, 100);

  // Canvas and screen are both 1080 across here: one pixel is one unit.
  const Vector2 start = CentreOf("pebble/buttonDownload");
  // An upward drag moves the content up and raises the offset. It starts on a download button on
  // purpose: once it counts as a drag, lifting the finger must not press the button.
  Drag(start, start + Vector2{0, 60});
  EXPECT_NEAR(scroll->scrollOffset().y, 60, 0.5f);
  EXPECT_TRUE(Engine::UrlOpener::openedUrls().empty());

  Drag(start, start + Vector2{0, 1000});
  // The drag asks for more than is left, so the offset stops at the range; the long drag back
  // stops at 0 in the same way.
  EXPECT_NEAR(scroll->scrollOffset().y, range, 0.01f);
  Drag(start, start - Vector2{0, 3000});
  EXPECT_EQ(scroll->scrollOffset().y, 0);
  // A finger that moves less than the threshold still taps.
  Drag(start, start + Vector2{0, 5}, 1);
  // Exactly one link: this tap opened it and none of the three drags before did. The list is back
  // at 0, so the button is under the starting point again.
  EXPECT_EQ(Engine::UrlOpener::openedUrls().size(), 1u);
}

TEST_F(CataloguePanels, AReleasedDragGlidesOnAndSlowsDown) {
  Launch({1080, 1920});
  ShowAndSettle("en");
  Engine::ScrollRect* scroll = view();
  const Vector2 start = CentreOf("pebble/textDetail");
  // Two steps of 20 pixels each, quick enough to leave some speed when the finger lifts.
  Drag(start, start + Vector2{0, 40}, 2);
  const float released = scroll->scrollOffset().y;
  EXPECT_GT(scroll->velocity().y, 0);
  app->RunFrames(5);
  EXPECT_GT(scroll->scrollOffset().y, released);
  app->RunSeconds(5);
  // Exactly 0, so the glide really ends instead of shrinking for ever.
  EXPECT_EQ(scroll->velocity().y, 0);
}

TEST_F(CataloguePanels, TheWheelScrollsTheListUnderThePointerOnly) {
  Launch({1080, 1920});
  ShowAndSettle("en");
  Engine::ScrollRect* scroll = view();
  const Vector2 inside = CentreOf("scrollView");
  // Turned towards the player: the list moves up to show what lies below.
  Engine::Input::PushScroll({0, -1}, inside);
  app->RunFrame();
  // One notch of the wheel moves the list by scrollSensitivity units.
  EXPECT_NEAR(scroll->scrollOffset().y, scroll->scrollSensitivity, 0.01f);
  Engine::Input::PushScroll({0, 1}, inside);
  app->RunFrame();
  EXPECT_EQ(scroll->scrollOffset().y, 0);
  // Same turn, but with the pointer over a text outside the list.
  Engine::Input::PushScroll({0, -1}, CentreOf("textRateInfo"));
  app->RunFrame();
  EXPECT_EQ(scroll->scrollOffset().y, 0);
}

TEST_F(CataloguePanels, CardsAreClippedToTheViewInDrawingAndInTouches) {
  Launch({1080, 1920});
  ShowAndSettle("en");
  const Engine::GameObject* scrollView = Find("scrollView");
  const auto corners = scrollView->rectTransform()->GetWorldCorners();
  // Corner 0 is the bottom left one. Screen points count y from the bottom, the canvas counts rows
  // from the top, hence 1920 - bottom.y further down.
  const Engine::Vector3 bottom = Engine::Camera::main()->WorldToScreenPoint(corners[0]);
  // The third card reaches below the view's lower edge.
  const Vector2 third = CentreOf("tide/imageGameBack");
  // Without a card crossing the edge the pixel checks below would prove nothing.
  ASSERT_LT(third.y - 80, bottom.y);

  Engine::SoftwareCanvas canvas(1080, 1920);
  canvas.Render(app->scene());
  const int row = static_cast<int>(std::lround(1920 - bottom.y)) + 4;  // just below the view, from the top
  // Six rows above the view's edge, against four below it for the next one, both in the picture's
  // column. The gaps keep rounding at the edge out of the result.
  const auto inside = canvas.PixelAt(static_cast<int>(third.x), row - 10);
  const auto outside = canvas.PixelAt(static_cast<int>(third.x), row);
  const Engine::Color back = panel->colorBackDark;
  const auto backRed = static_cast<std::uint8_t>(std::lround(back.r * 255));
  EXPECT_GT(inside[0], 150) << "the picture shows inside the view";
  EXPECT_EQ(outside[0], backRed) << "and the panel's background just below it";

  // The part of the card below the view is not there for a finger either.
  const Engine::Graphic* hit = Engine::EventSystem::RaycastUI({third.x, bottom.y - 20});
  ASSERT_NE(hit, nullptr);
  // The touch falls through to the panel's background, 20 pixels below the edge.
  EXPECT_EQ(hit->gameObject(), panel->basePanel.get());
}

// Games named g0, g1, ... in English.
std::vector<ZVGameData> ManyGames(int count) {
  std::vector<ZVGameData> games;
  games.reserve(static_cast<std::size_t>(count));
  // English only, so each game has a single picture file.
  for (int i = 0; i < count; ++i) games.push_back(Game("g" + std::to_string(i), "G" + std::to_string(i), false));
  return games;
}

TEST_F(CataloguePanels, ALongListLaysOutOnlyTheRowsNearTheViewAndFillsThemAgainAsItScrolls) {
  Launch({1080, 1920}, true, ManyGames(10000));
  ShowAndSettle("en");
  // The number of card objects in the whole scene, not just in the panel's list, so spare or
  // forgotten cards would show up as well.
  const std::size_t cards = app->scene().FindObjectsOfType<PanelZVGameDetail>().size();
  // A screen of rows and one beyond it on either side.
  EXPECT_LE(cards, 10u);
  ASSERT_GE(panel->gameDetailList.size(), 3u);
  EXPECT_EQ(panel->gameDetailList[0]->data._id, "g0");
  EXPECT_EQ(panel->gameDetailList[2]->data._id, "g2");
  // Only the cards laid out have their pictures, and only they were read.
  EXPECT_EQ(list->pictureBytes(), cards * 16 * 9 * 4);
  EXPECT_EQ(list->peakPictureBytes(), cards * 16 * 9 * 4);

  Engine::ScrollRect* scroll = view();
  scroll->verticalNormalizedPosition(0);
  // Waiting for the last game's picture, not just its data, shows that a card that is filled again
  // also loads its new picture.
  ASSERT_TRUE(RunUntil([&] {
    return !panel->gameDetailList.empty() && panel->gameDetailList.back()->data._id == "g9999" &&
           panel->gameDetailList.back()->imageGame->gameObject()->activeSelf();
  }));
  // The number of cards is unchanged at the far end: cards are filled with other games and do not
  // pile up.
  EXPECT_EQ(app->scene().FindObjectsOfType<PanelZVGameDetail>().size(), cards);
  EXPECT_EQ(panel->gameDetailList.size(), cards);
  // The last card sits at the bottom of the view, where a list of all the rows would have it.
  const float viewBottom = scroll->rectTransform()->rect().yMin();
  const Engine::RectTransform* last = panel->gameDetailList.back()->rectTransform();
  // The card's lower edge is taken through world space into the scroll view's own, so that it can
  // be compared with the view's rect.
  const Engine::Vector3 lastBottom =
      scroll->transform()->InverseTransformPoint(last->TransformPoint({0, last->rect().yMin(), 0}));
  EXPECT_NEAR(lastBottom.y, viewBottom, 1.0f);
  // Pictures of rows scrolled past have to be released and those of the new rows loaded before the
  // total is back at one per card.
  ASSERT_TRUE(RunUntil([&] { return list->pictureBytes() == cards * 16 * 9 * 4; }));

  // Back at the top the first games are there again, in their order.
  scroll->verticalNormalizedPosition(1);
  app->RunFrame();
  EXPECT_EQ(panel->gameDetailList[0]->data._id, "g0");
  EXPECT_EQ(panel->gameDetailList[1]->data._id, "g1");
  // The data is right after one frame; the positions are compared after a second one.
  app->RunFrame();
  EXPECT_GT(panel->gameDetailList[0]->transform()->position().y, panel->gameDetailList[1]->transform()->position().y);

  // A window made taller while the list is open gets the rows its view now needs: none is left empty.
  backend.config().screenSize = {1080, 3800};
  app->RunFrames(3);
  EXPECT_GT(app->scene().FindObjectsOfType<PanelZVGameDetail>().size(), cards);
  const Engine::RectTransform* lowest = panel->gameDetailList.back()->rectTransform();
  const Engine::Vector3 lowestBottom =
      scroll->transform()->InverseTransformPoint(lowest->TransformPoint({0, lowest->rect().yMin(), 0}));
  // The lowest card reaches past the view's lower edge, so the taller view is filled to the
  // bottom.
  EXPECT_LT(lowestBottom.y, scroll->rectTransform()->rect().yMin());
}

TEST_F(CataloguePanels, LargePicturesAreDecodedToTheSizeTheyAreDrawnAtWithinTheBudget) {
  // Must be set before Launch, which writes the files. Each picture is 2048 * 2048 * 4 bytes, or
  // 16 MB, once decoded in full.
  pictureSize = {2048, 2048};
  Launch({540, 960}, true, ManyGames(30));
  ShowAndSettle("en");
  // Pixels for each canvas unit: a canvas 1080 units wide on this screen gives 0.5.
  const float scale = 540.0f / app->scene().FindObjectOfType<Engine::Canvas>()->rectTransform()->rect().width;
  std::size_t shown = 0;
  for (const PanelZVGameDetail* card : panel->gameDetailList) {
    SCOPED_TRACE(card->data._id);
    const Engine::Rect drawn = card->imageGame->rectTransform()->rect();
    const Engine::Texture* picture = card->imageGame->sprite->texture;
    // Square pictures cover the frame: as wide as it is, in pixels, and as high.
    EXPECT_NEAR(picture->width(), std::max(drawn.width, drawn.height) * scale, 1.5f);
    EXPECT_EQ(picture->height(), picture->width());
    shown += picture->pixels()->size();
  }
  // The list's own count agrees with the pictures on the cards, so it holds no others.
  EXPECT_EQ(list->pictureBytes(), shown);
  EXPECT_LE(list->peakPictureBytes(), ZVGameList::PICTURE_BUDGET_BYTES);
  // A screen's worth, where 30 full pictures would be 480 MB.
  EXPECT_LT(shown, 2u << 20);
}

TEST(CataloguePanelColours, TheDefaultSetIsReportedOnceAndAnyChangeSilencesIt) {
  for (const bool changed : {false, true}) {
    SCOPED_TRACE(changed);
    Engine::HeadlessBackend backend;
    Engine::Application app(backend);
    // Captures from here on, so only what building the panel logs is counted.
    Engine::LogCapture log;
    app.scene().BeginBuild();
    auto* panel = app.scene().CreateUIObject("PanelZVGameList")->AddComponent<PanelZVGameList>();
    // Set between adding the component and EndBuild, as a scene would do it: the colours are
    // judged when the build ends. One changed alpha is enough to count as a set of one's own.
    if (changed) panel->colorButtonShare.a = 0.5f;
    app.scene().EndBuild();
    EXPECT_EQ(log.Count("ZV Game List Colors are not set. Using default color set."), changed ? 0 : 1);
    // Changing the share colour leaves the other colours at their defaults, and they are published
    // in both cases.
    EXPECT_EQ(GameListParams::colorList().at(ZV::GameList::ColorType::ButtonDownload),
              PanelZVGameList::DEFAULT_COLOR_BUTTON_DOWNLOAD);
  }
}

}  // namespace

namespace {

// A rectangle on screen in pixels from the top left: left, top, right, bottom.
std::array<int, 4> ScreenBox(const Engine::RectTransform* rect) {
  const auto corners = rect->GetWorldCorners();
  const Engine::Vector3 low = Engine::Camera::main()->WorldToScreenPoint(corners[0]);
  const Engine::Vector3 high = Engine::Camera::main()->WorldToScreenPoint(corners[2]);
  const int height = Engine::Screen::height();
  // The y axis is turned over, so the upper corner gives the top: on a screen 1920 high, a rect
  // from 100 to 300 above the bottom becomes top 1620, bottom 1820.
  return {static_cast<int>(std::lround(low.x)), height - static_cast<int>(std::lround(high.y)),
          static_cast<int>(std::lround(high.x)), height - static_cast<int>(std::lround(low.y))};
}

// Pixels of text (bright on the card's colour) in a box of the canvas.
int TextInk(const Engine::SoftwareCanvas& canvas, std::array<int, 4> box) {
  // Anything bright in red and green counts, not only letters, so boxes should cover areas with
  // nothing but text on the card's colour.
  int ink = 0;
  // The box is cut to the canvas, and its right and bottom edges are exclusive. A box with no area
  // gives 0.
  for (int y = std::max(0, box[1]); y < std::min(canvas.height(), box[3]); ++y)
    for (int x = std::max(0, box[0]); x < std::min(canvas.width(), box[2]); ++x)
      if (const auto p = canvas.PixelAt(x, y); p[0] > 170 && p[1] > 170) ++ink;
  return ink;
}

}  // namespace

TEST_F(CataloguePanels, AStoresLongNameAndDescriptionStayInsideTheirCardAsTheWindowTurns) {
  ZVGameData tide("tide", "market://details?id=com.example.tide", "itms-apps://apps.example.com/app/tide", 1, 1);
  tide.addDetail("en", "Tide Cards: Solitaire by the Sea of Evening Stars",
                 "A patience game that follows the tides: the sea deals the cards, the moon turns them over, and "
                 "each harbour you clear opens a new shore for the fleet.");
  Launch({1080, 1920}, true, std::vector{tide});
  ShowAndSettle("en");
  for (const Engine::Vector2Int screen : {Engine::Vector2Int{1080, 1920}, Engine::Vector2Int{1920, 1080}}) {
    SCOPED_TRACE(screen.x);
    // The open panel is resized in place instead of launched again, since the texts have to fit
    // anew after a turn.
    backend.config().screenSize = screen;
    app->RunFrames(3);
    // Looked up again on each pass, because a turn changes the layout and a card from before it
    // may not be the one shown now.
    const PanelZVGameDetail* card = panel->gameDetailList.at(0);
    ASSERT_EQ(card->textTitle->text, "Tide Cards: Solitaire by the Sea of Evening Stars");
    Engine::SoftwareCanvas canvas(screen.x, screen.y);
    canvas.Render(app->scene());
    const auto whole = ScreenBox(card->rectTransform());
    const auto title = ScreenBox(card->textTitle->rectTransform());
    const auto detail = ScreenBox(card->textDetail->rectTransform());
    const auto button = ScreenBox(card->buttonDownload->rectTransform());
    // Shows that the texts are drawn at all; otherwise the checks for 0 below would pass on an
    // empty card.
    EXPECT_GT(TextInk(canvas, title), 200);
    EXPECT_GT(TextInk(canvas, detail), 200);
    // The strip from the title's box to the card's right edge. The 2 pixels leave room for
    // rounding and soft letter edges.
    EXPECT_EQ(TextInk(canvas, {title[2] + 2, title[1], whole[2], title[3]}), 0) << "no name past its box";
    EXPECT_EQ(TextInk(canvas, {detail[0], detail[3] + 2, detail[2], button[1] - 2}), 0)
        << "no description under its box, above the buttons";
  }
}
