/*
 * Draws the running game in software on a 540x960 canvas and compares the result with what the
 * scene's own objects say should be there. DrawnGame starts the game in one language, and its two
 * checks measure text blocks with the canvas renderer's own text cache, so a text is judged at the
 * size and in the form it is drawn. The fitting tests walk from panel to panel, each step relying
 * on the state the previous one left. The later tests compare pixels: a held button, a faded
 * group, a frame prepared before its renderer exists, and a cached layer under a panel.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/MainScene.h"
#include "app/View.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/backends/sdl/FontChain.h"
#include "engine/backends/sdl/SceneRenderer.h"
#include "engine/backends/sdl/SoftwareCanvas.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameController.h"
#include "game/progress/ProgressManager.h"
#include "game/screens/MenuController.h"
#include "game/screens/MenuLevelItem.h"
#include "game/screens/PanelChapterEnd.h"
#include "game/screens/PanelConfirm.h"
#include "game/screens/PanelLevelStart.h"
#include "game/screens/PanelNeedNuts.h"
#include "game/screens/PanelRetry.h"
#include "game/screens/PanelStatistics.h"
#include "support/ScopedAppFolders.h"
#include "zv/language/PanelLanguageSelection.h"
#include "zv/rating/Feedback.h"

using namespace Engine;

namespace {

// The whole game drawn in software at half the reference size, in one language.
struct DrawnGame {
  // The locale goes into the settings store after the Application exists but before the scene is
  // built and its first two frames run, so the scene's start code already finds it there.
  explicit DrawnGame(const char* locale) {
    app = std::make_unique<Application>(backend, folders.config());
    SettingsStore::Main().SetString(LocalizationSettings::SELECTED_LOCALE_KEY, locale);
    BuildMainScene(app->scene());
    app->RunFrames(2);
  }
  void Draw() {
    app->RunFrames(2);
    canvas.Render(app->scene());
  }
  // Every caption on an active button, as the renderer fits it: the text's box in pixels and the
  // size of the block it draws there.
  void CheckCaptionsFit(const char* screen) {
    SCOPED_TRACE(screen);
    Draw();
    // The orthographic size is half the visible height in world units. With a size of 5, for
    // example, the 960 pixels cover 10 units, which gives 96 pixels a unit.
    const float pixelsPerWorldUnit = 960.0f / (2 * Camera::main()->orthographicSize);
    for (Text* text : app->scene().FindObjectsOfType<Text>()) {
      bool onButton = false;
      // Climbs from the text itself to the root and stops at the first ancestor with a Button, so
      // a caption nested several levels below its button still counts.
      for (Transform* at = text->transform(); at && !onButton; at = at->parent())
        onButton = at->gameObject()->GetComponent<Button>() != nullptr;
      if (!onButton || text->text.empty() || !text->isActiveAndEnabled()) continue;
      SCOPED_TRACE(text->text);
      // The counter runs on over all calls on one DrawnGame. The tests ask for a minimum at the
      // end, so a run in which the filters above skipped everything cannot pass.
      ++checked;
      const Rect area = text->rectTransform()->rect();
      const float unitsToPixels = text->transform()->lossyScale().x * pixelsPerWorldUnit;
      // The cast cuts off the fraction, so a box 199.6 pixels wide counts as 199 and the block
      // must fit the smaller size. There is no tolerance below, unlike in CheckTextsFit.
      const int width = static_cast<int>(area.width * unitsToPixels),
                height = static_cast<int>(area.height * unitsToPixels);
      TextCache& texts = canvas.renderer().texts();
      // The style starts at the full font size and is then replaced by the size FitSize finds,
      // with the text's minimum size as the lower bound. Every caption is measured as wrapped and
      // fitted, whatever its own settings say. The wrap width is kept at 1 or more because 0
      // stands for no wrapping, as CheckTextsFit uses it.
      TextCache::Style style{static_cast<int>(std::lround(text->fontSize * unitsToPixels)),
                             text->fontStyle == FontStyle::Bold, std::max(1, width), TextCache::Align::Center,
                             text->lineSpacing};
      style.pixelSize = texts.FitSize(text->text, style, width, height,
                                      static_cast<int>(std::lround(text->minFontSize * unitsToPixels)));
      const TextCache::Rendered& block = texts.Get(text->text, style);
      EXPECT_LE(block.width, width);
      EXPECT_LE(block.height, height);
    }
  }

  // Every text shown, as the renderer lays it out (shrunk, cut with an ellipsis): the block fits its
  // box. A field's text that keeps its end in view scrolls instead, and is left out.
  void CheckTextsFit(const char* screen) {
    SCOPED_TRACE(screen);
    Draw();
    const float pixelsPerWorldUnit = 960.0f / (2 * Camera::main()->orthographicSize);
    SceneRenderer& renderer = canvas.renderer();
    TextCache& texts = renderer.texts();
    for (Text* text : app->scene().FindObjectsOfType<Text>()) {
      if (text->text.empty() || !text->isActiveAndEnabled() || text->overflow == TextOverflow::KeepEnd) continue;
      SCOPED_TRACE(text->gameObject()->name() + ": " + text->text);
      ++checked;
      const Rect area = text->rectTransform()->rect();
      const float unitsToPixels = text->transform()->lossyScale().x * pixelsPerWorldUnit;
      const int width = static_cast<int>(std::floor(area.width * unitsToPixels)),
                height = static_cast<int>(std::floor(area.height * unitsToPixels));
      // Here the text's own settings decide: 0 turns wrapping off, and the size is fitted only for
      // a text that asks for best fit. Any other text keeps its full size and has to fit through
      // the shortening that ShownText does.
      const int wrap = text->wrap ? std::max(1, width) : 0;
      TextCache::Style style{static_cast<int>(std::lround(text->fontSize * unitsToPixels)),
                             text->fontStyle == FontStyle::Bold, wrap, TextCache::Align::Center, text->lineSpacing};
      if (text->resizeTextForBestFit)
        style.pixelSize = texts.FitSize(text->text, style, width, height,
                                        std::max(1, static_cast<int>(std::lround(text->minFontSize * unitsToPixels))));
      // The block is measured from the shown string, not from text->text, since a text cut with an
      // ellipsis is shorter than its source. Measuring the source would report an overflow that is
      // not on the screen.
      const std::string& shown = renderer.ShownText(*text, style.pixelSize, wrap, width, height);
      const TextCache::Rendered& block = texts.Get(shown, style);
      // One pixel of slack covers the floor taken of the box: a box of 120.9 pixels counts as 120,
      // and a block of 121 still passes.
      EXPECT_LE(block.width, width + 1);
      EXPECT_LE(block.height, height + 1);
    }
  }

  ::Test::ScopedAppFolders folders;
  // The members are destroyed in reverse order, so the canvas and the application go before the
  // backend and the folders that the application was built on.
  HeadlessBackend backend{{{540, 960}, {}, 1.0 / 60}};
  std::unique_ptr<Application> app;
  SoftwareCanvas canvas{540, 960};
  int checked = 0;
};

// Corners 0 and 2 lie on a diagonal, so their mean is the centre of the rectangle. Screen points
// count y from the bottom while PixelAt counts rows from the top, hence the flip: on a canvas 960
// high, y = 0 is row 959 and y = 480 is row 479.
std::array<std::uint8_t, 4> PixelAtCentre(SoftwareCanvas& canvas, const RectTransform* rect) {
  const auto corners = rect->GetWorldCorners();
  const Vector3 screen = Camera::main()->WorldToScreenPoint((corners[0] + corners[2]) * 0.5f);
  return canvas.PixelAt(static_cast<int>(screen.x), canvas.height() - 1 - static_cast<int>(screen.y));
}

}  // namespace

// Each locale gets a game of its own, so no panel, progress or count carries over from the last
// one. The order of the calls matters within a locale: cancelling the retry panel brings up the
// chapter end, and that has to be closed before a level tile is tapped for the confirm panel.
TEST(ScreensDrawing, TheLongestCaptionsOfEachLanguageFitTheirButtons) {
  for (const char* locale : {"fr", "tr", "az", "it", "en", "zh"}) {
    SCOPED_TRACE(locale);
    DrawnGame game(locale);
    ProgressManager::Instance()->hazelnuts(30);
    game.CheckCaptionsFit("menu");
    MenuController::Instance()->StartChapter(0);
    game.CheckCaptionsFit("level panel");
    PanelLevelStart::Instance()->Hide();
    game.app->scene().FindObjectOfType<PanelRetry>()->Show();
    game.CheckCaptionsFit("retry panel");
    game.app->scene().FindObjectOfType<PanelRetry>()->TappedCancel();
    game.CheckCaptionsFit("chapter end");
    PanelChapterEnd::Instance()->TappedCancel();
    MenuController::Instance()->menuLevelItems[1]->UserTapped();
    game.CheckCaptionsFit("confirm panel");
    EXPECT_GE(game.checked, 8);
  }
}

TEST(ScreensDrawing, EveryTextOfEveryPanelFitsItsBoxInEachLanguage) {
  for (const char* locale : {"zh", "az", "fr", "tr", "it", "en"}) {
    SCOPED_TRACE(locale);
    DrawnGame game(locale);
    ProgressManager::Instance()->hazelnuts(30);
    game.CheckTextsFit("menu");
    MenuController::Instance()->StartChapter(0);
    game.CheckTextsFit("level panel");
    GameController* play = GameController::Instance();
    // A finished level is put together by hand so that the panel shows long values: a five-digit
    // score and nine tapped numbers. The two lists run in parallel, one duration for each number,
    // and so must keep the same length.
    play->currentLevel = 8;
    play->tappedLevel = 7;
    play->chapterScore = 23456;
    play->tappedNumbers = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    play->tapDurations = {0.41f, 0.62f, 1.03f, 0.2f, 3.5f, 0.77f, 0.9f, 1.4f, 0.33f};
    PanelLevelStart::Instance()->Show();
    game.CheckTextsFit("level results");
    PanelLevelStart::Instance()->Hide();
    game.app->scene().FindObjectOfType<PanelRetry>()->Show();
    game.CheckTextsFit("retry panel");
    game.app->scene().FindObjectOfType<PanelRetry>()->TappedCancel();
    game.CheckTextsFit("chapter end");
    PanelChapterEnd::Instance()->TappedCancel();
    PanelNeedNuts::Instance()->Show(1);
    game.CheckTextsFit("need hazelnuts");
    PanelNeedNuts::Instance()->TappedCancel();
    MenuController::Instance()->menuLevelItems[1]->UserTapped();
    game.CheckTextsFit("confirm panel");
    PanelConfirm::Instance()->UserTappedCancel();
    PanelStatistics::Instance()->Show();
    // The checks take a text's box from the transform's scale at that moment, so the panel gets a
    // second of game time after Show before it is measured.
    game.app->RunSeconds(1);
    game.CheckTextsFit("statistics panel");
    PanelStatistics::Instance()->TappedClose();
    game.app->RunSeconds(1);
    ZV::Multilanguage::PanelLanguageSelection::Instance()->Show();
    game.app->RunSeconds(1);
    game.CheckTextsFit("language panel");
    ZV::Multilanguage::PanelLanguageSelection::Instance()->Hide();
    game.app->RunSeconds(1);
    ZV::Rate::Feedback* feedback = ZV::Rate::Feedback::Instance();
    feedback->Show();
    game.app->RunSeconds(1);
    game.CheckTextsFit("like panel");
    feedback->UserTappedLikeOK();
    game.app->RunSeconds(1);
    game.CheckTextsFit("rate panel");
    // The like panel has two ways on: OK leads to the rate panel and Cancel to the feedback form.
    // The rate panel is therefore dismissed and the whole thing shown again to reach the second
    // branch.
    feedback->UserTappedRateCancel();
    game.app->RunSeconds(3);
    feedback->Show();
    game.app->RunSeconds(1);
    feedback->UserTappedLikeCancel();
    game.app->RunSeconds(1);
    game.CheckTextsFit("feedback form");
    EXPECT_GE(game.checked, 60);
  }
}

TEST(ScreensDrawing, AHeldButtonIsDrawnDarkerAndClicksOnlyWhenReleasedOverIt) {
  DrawnGame game("en");
  const Button* sound = MenuController::Instance()->buttonSound;
  const RectTransform* rect = sound->rectTransform();
  game.Draw();
  // Kept for an exact comparison at the end, when the released button must give the same four
  // bytes again.
  const auto released = PixelAtCentre(game.canvas, rect);
  const Vector3 scale = rect->localScale();
  const auto corners = rect->GetWorldCorners();
  const Vector2 centre = Camera::main()->WorldToScreenPoint((corners[0] + corners[2]) * 0.5f).xy();

  Input::Push(0, TouchAction::Down, centre);
  game.Draw();
  EXPECT_TRUE(sound->isPressed());
  EXPECT_LT(rect->localScale().x, scale.x);
  const auto held = PixelAtCentre(game.canvas, rect);
  // The sum is worked out as int, so it cannot wrap round. The held pixel must be at least 11
  // lower in this channel: from 200 released, 189 passes and 190 does not.
  EXPECT_LT(held[2] + 10, released[2]) << "darker while held";

  // Slid off and released elsewhere: no click, and the button looks as before.
  Input::Push(0, TouchAction::Move, {5, 5});
  // One frame with the finger off the button is enough to lift the press, before the finger itself
  // goes up.
  game.app->RunFrame();
  EXPECT_FALSE(sound->isPressed());
  Input::Push(0, TouchAction::Up, {5, 5});
  game.Draw();
  EXPECT_EQ(rect->localScale().x, scale.x);
  EXPECT_EQ(PixelAtCentre(game.canvas, rect), released);
  // The picture for sound switched on is still there, which shows that the slide and the release
  // did not count as a click.
  EXPECT_EQ(sound->GetComponent<Image>()->sprite, Resources::Load<Sprite>("Images/button_sound_on"));
}

// A scene of two centred squares, the smaller one inside the group and drawn over the larger, so
// pixel (270, 480) lies in both. The colour of the lower square is changed between the renders to
// tell the group's share of the pixel from what lies behind it.
TEST(ScreensDrawing, AGroupFadesItsGraphicsAndCanLetTouchesThrough) {
  const ::Test::ScopedAppFolders folders;
  HeadlessBackend backend({{540, 960}, {}, 1.0 / 60});
  Application app(backend, folders.config());
  Scene& scene = app.scene();
  scene.BeginBuild();
  Camera* camera = BuildCamera(scene);
  camera->backgroundColor = Color::Black();
  RectTransform* root = BuildCanvas(scene, camera);
  GameObject* under = scene.CreateUIObject("Under", root);
  under->rectTransform()->Place({0.5f, 0.5f}, {400, 400});
  under->AddComponent<Image>()->color = Color::White();
  GameObject* group = scene.CreateUIObject("Group", root);
  group->rectTransform()->Stretch();
  auto* fade = group->AddComponent<CanvasGroup>();
  GameObject* over = scene.CreateUIObject("Over", group->transform());
  over->rectTransform()->Place({0.5f, 0.5f}, {200, 200});
  over->AddComponent<Image>()->color = Color::White();
  scene.EndBuild();
  app.RunFrame();
  SoftwareCanvas canvas(540, 960);

  fade->alpha = 0.5f;
  canvas.Render(scene);
  EXPECT_EQ(canvas.PixelAt(270, 480)[0], 255) << "white over white";
  fade->alpha = 0;
  under->GetComponent<Image>()->color = Color::Black();
  canvas.Render(scene);
  EXPECT_EQ(canvas.PixelAt(270, 480)[0], 0) << "a group at alpha 0 draws nothing";
  fade->alpha = 0.5f;
  canvas.Render(scene);
  // Half of 255 is 127.5, so the tolerance of 2 leaves room for rounding in the blend.
  EXPECT_NEAR(canvas.PixelAt(270, 480)[0], 128, 2) << "half of white over black";

  // The group is at alpha 0.5 here, so the upper square takes the touch. Once blocksRaycasts is
  // off, the same point goes to the square beneath, although the upper one is still drawn.
  EXPECT_EQ(EventSystem::RaycastUI({270, 480}), over->GetComponent<Image>());
  fade->blocksRaycasts = false;
  EXPECT_EQ(EventSystem::RaycastUI({270, 480}), under->GetComponent<Image>());
}

TEST(ScreensDrawing, AFrameWorkedOutBeforeTheWindowIsDrawnFromCopiesMadeAheadAsASettledFrameIs) {
  DrawnGame game("az");
  const Scene& scene = game.app->scene();
  // What the renderer of the window will show: worked out with no renderer, which comes later.
  SceneRenderer ahead(FontChain::Shared(), {540, 960}, true);
  // Prepare has to come before Attach: the test is about work done while there is no SDL renderer.
  // The tiny budget set later leaves the Draw almost nothing to make, so the picture can match
  // only if the copies were ready.
  ahead.Prepare(scene);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(surface, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  ahead.Attach(renderer);
  // As in a window's frame, which makes next to nothing itself.
  ahead.textures().frameBudget(1e-9);
  ahead.Draw(scene);
  std::vector<std::uint8_t> first(540 * 960 * 3);
  ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, first.data(), 540 * 3), 0);

  // A renderer that had the scene from its start has made its exact copies by its second frame.
  game.canvas.Render(scene);
  std::vector<std::uint8_t> firstOfCanvas;
  game.canvas.CopyRgb(firstOfCanvas);
  game.canvas.Render(scene);
  std::vector<std::uint8_t> settled;
  game.canvas.CopyRgb(settled);
  // Guards the comparison below. If the canvas's first and second frames were equal, a match with
  // the settled one would not show that the exact copies had been used.
  ASSERT_NE(firstOfCanvas, settled) << "a first frame drawn from halved copies looks the same as one from exact copies";
  EXPECT_EQ(ahead.textures().exactCopies(), game.canvas.renderer().textures().exactCopies());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < first.size(); ++i) differing += first[i] != settled[i];
  EXPECT_EQ(differing, 0u);

  // The software renderer draws into the surface, so it is destroyed first.
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

TEST(ScreensDrawing, WhatLiesUnderAPanelsDimIsDrawnFromALayerThatLooksTheSameAndFollowsChanges) {
  DrawnGame game("en");
  const Scene& scene = game.app->scene();
  // Drawn as a first frame is, straight onto the output, from copies made ahead.
  const auto drawnDirectly = [&scene] {
    SceneRenderer renderer(FontChain::Shared(), {540, 960}, true);
    renderer.Prepare(scene);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* output = SDL_CreateSoftwareRenderer(surface);
    renderer.Attach(output);
    renderer.Draw(scene);
    EXPECT_FALSE(renderer.drewLayer());
    std::vector<std::uint8_t> rgb(540 * 960 * 3);
    EXPECT_EQ(SDL_RenderReadPixels(output, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), 540 * 3), 0);
    SDL_DestroyRenderer(output);
    SDL_FreeSurface(surface);
    return rgb;
  };
  // Uses the game's one canvas, whose renderer keeps its state between calls. How often this is
  // called therefore matters: the layer comes into use only after repeated frames of an unchanged
  // scene.
  const auto drawnOnCanvas = [&game] {
    game.canvas.Render(game.app->scene());
    std::vector<std::uint8_t> rgb;
    game.canvas.CopyRgb(rgb);
    return rgb;
  };

  ProgressManager::Instance()->hazelnuts(30);
  MenuController::Instance()->StartChapter(0);
  game.app->RunSeconds(3);
  // These two frames are drawn for their effect on the renderer alone. The third one is compared,
  // and drewLayer then tells about that last render.
  drawnOnCanvas();
  drawnOnCanvas();
  EXPECT_EQ(drawnOnCanvas(), drawnDirectly());
  EXPECT_TRUE(game.canvas.renderer().drewLayer());

  // What is under the dim changes: the layer is not drawn from until it is made again.
  Camera::main()->backgroundColor = Color(0.2f, 0.1f, 0.1f, 1);
  const auto changed = drawnOnCanvas();
  EXPECT_FALSE(game.canvas.renderer().drewLayer());
  EXPECT_EQ(changed, drawnDirectly());
  // One more unchanged frame after the new background, whose picture is dropped. The next must
  // come from a layer again and equal the first picture with the new colour, so a layer left over
  // from the old colour would fail here.
  drawnOnCanvas();
  EXPECT_EQ(drawnOnCanvas(), changed);
  EXPECT_TRUE(game.canvas.renderer().drewLayer());

  // With the panel gone there is no dim to draw under, so the canvas goes back to drawing straight
  // onto the output.
  PanelLevelStart::Instance()->Hide();
  game.app->RunSeconds(3);
  EXPECT_EQ(drawnOnCanvas(), drawnDirectly());
  EXPECT_FALSE(game.canvas.renderer().drewLayer());
}
