#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/BoxCollider2D.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/ui/Image.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/GameParams.h"
#include "game/gameplay/ImageOnMemory.h"
#include "game/gameplay/NumberItem.h"
#include "game/progress/ProgressManager.h"
#include "support/GameView.h"
#include "support/RunConfig.h"
#include "zv/core/Params.h"
#include "zv/events/EventManager.h"

using namespace Engine;

namespace {

// The board alone on a 1080x1920 canvas, with a game area of the given size in canvas units. The
// canvas may bear another name than the one the canvas parameters look for.
struct Board {
  HeadlessBackend backend{{{1080, 1920}, {}, 1.0 / 60}};
  Application app{backend, ::Test::RunConfig()};
  LogCapture log;
  GameController* game = nullptr;
  RectTransform* gameArea = nullptr;

  explicit Board(Vector2 area, const char* canvasName = "Canvas") {
    Scene& scene = app.scene();
    scene.BeginBuild();
    RectTransform* canvas = ::Test::BuildGameView(scene);
    canvas->gameObject()->name(canvasName);
    scene.CreateGameObject("Params")->AddComponent<ZV::Core::Params>();
    scene.CreateGameObject("GameParams")->AddComponent<GameParams>();
    scene.CreateGameObject("ImageOnMemory")->AddComponent<ImageOnMemory>();
    scene.CreateGameObject("EventManager")->AddComponent<ZV::Events::EventManager>();
    GameObject* areaObject = scene.CreateUIObject("GameArea", canvas);
    areaObject->tag("GameAreaRect");
    gameArea = areaObject->rectTransform();
    gameArea->Place({0.5f, 0.5f}, area, {100, -50});
    game = scene.CreateGameObject("GameController")->AddComponent<GameController>();
    game->background = scene.CreateGameObject("Background", game->transform())->AddComponent<SpriteRenderer>();
    game->panelLevelProgress = scene.CreateUIObject("Progress", canvas)->rectTransform();
    game->templateNumberItem = {[&scene](Transform* parent) {
      GameObject* cell = scene.CreateGameObject("NumberItem", parent);
      cell->tag("NumberItem");
      cell->AddComponent<SpriteRenderer>();
      cell->AddComponent<BoxCollider2D>();
      cell->AddComponent<NumberItem>();
      return cell;
    }};
    scene.EndBuild();
    app.RunFrame();
  }

  int ActiveCells() { return static_cast<int>(app.scene().FindObjectsOfType<NumberItem>().size()); }
};

struct Shape {
  float width, height;
  int rows, cols;
  float pitch;           // world units: the tighter of 1.1 W / (192 cols) and 1.1 H / (192 rows)
  float firstX, firstY;  // cell [0, 0], at the top left
};

}  // namespace

TEST(BoardLayout, GridFitsTheShapeOfTheGameArea) {
  const Shape shapes[] = {
      {900, 900, 4, 5, 1.03125f, -2.0625f, 1.546875f},         // square
      {900, 1600, 6, 3, 1.5277778f, -1.5277778f, 3.8194444f},  // 9:16
      {800, 1600, 6, 3, 1.5277778f, -1.5277778f, 3.8194444f},  // 1:2
      {1600, 800, 3, 6, 1.5277778f, -3.8194444f, 1.5277778f},  // 2:1
      {400, 1600, 9, 2, 1.0185185f, -0.5092593f, 4.0740741f},  // 1:4
      {800, 1200, 5, 4, 1.1458333f, -1.71875f, 2.2916667f},    // 2:3
      {2000, 200, 3, 6, 0.3819444f, -0.9548611f, 0.3819444f},  // 10:1, raised to the least row count
      {100, 2500, 20, 1, 0.5729167f, 0, 5.4427083f},           // 1:25, beyond the 21 rows that leave no column
  };
  for (const Shape& shape : shapes) {
    Board board({shape.width, shape.height});
    const GameController* game = board.game;
    SCOPED_TRACE(testing::Message() << shape.width << "x" << shape.height);
    EXPECT_EQ(game->row, shape.rows);
    EXPECT_EQ(game->col, shape.cols);
    ASSERT_EQ(game->numberGrid.size(), static_cast<std::size_t>(shape.cols));
    EXPECT_FLOAT_EQ(GameParams::Instance()->CANVAS_CONVERT, 192);

    const Transform* first = game->numberGrid[0][0]->transform();
    EXPECT_NEAR(first->localPosition().x, shape.firstX, 1e-5);
    EXPECT_NEAR(first->localPosition().y, shape.firstY, 1e-5);
    EXPECT_NEAR(first->localScale().x, 0.85f * shape.pitch, 1e-5);
    // The board is centred on the game area, 100 canvas units right of the centre and 50 down.
    EXPECT_NEAR(game->transform()->position().x, 0.5208333f, 1e-6);
    EXPECT_NEAR(game->transform()->position().y, -0.2604167f, 1e-6);
    for (const auto& column : game->numberGrid)
      for (const NumberItem* cell : column) {
        EXPECT_EQ(cell->state, NumberItem::State::hidden);
        EXPECT_EQ(cell->number, 0);
      }
  }
}

TEST(BoardLayout, ARunStartsOnTheGridOfTheShapeTheAreaHasThenAndReusesTheCells) {
  Board board({900, 900});
  GameController* game = board.game;
  ASSERT_EQ(game->col * game->row, 20);
  const NumberItem* corner = game->numberGrid[0][0];

  // The window turns tall during a run: the cells are refitted, the grid stays.
  board.gameArea->sizeDelta = {400, 1600};
  game->UpdateGameAreaElements();
  EXPECT_EQ(game->col, 5);
  EXPECT_NEAR(game->numberGrid[0][0]->transform()->localScale().x, 0.85f * 0.4583333f, 1e-5);

  // The next run plays on a grid for the tall shape: 9 rows of 2, from the same cells.
  game->StartChapter(0);
  EXPECT_EQ(game->row, 9);
  EXPECT_EQ(game->col, 2);
  ASSERT_EQ(game->numberGrid.size(), 2u);
  EXPECT_EQ(game->numberGrid[0][0], corner);
  EXPECT_NEAR(game->numberGrid[0][0]->transform()->localPosition().y, 4.0740741f, 1e-5);
  EXPECT_EQ(board.ActiveCells(), 18) << "the two cells the grid does not use are put away";

  // Back to the square: the two come back, and no cell is made anew.
  board.gameArea->sizeDelta = {900, 900};
  game->StartChapter(0);
  EXPECT_EQ(game->col * game->row, 20);
  EXPECT_EQ(board.ActiveCells(), 20);
  EXPECT_EQ(game->transform()->childCount(), 21) << "the twenty cells and the background";
}

TEST(BoardLayout, WithoutACanvasOfTheExpectedNameTheFactorKeepsItsValueAndTheCellsStayOnTheBoard) {
  Board board({960, 960}, "UICanvas");
  EXPECT_EQ(board.log.Count("GameParams: no canvas and view measured"), 1) << board.log.Texts().front();
  EXPECT_EQ(GameParams::Instance()->CANVAS_CONVERT, 1);
  // With one canvas unit a world unit, a 960-unit square holds cells 1.1 x 960 / 5 = 211.2 apart.
  const Transform* first = board.game->numberGrid[0][0]->transform();
  EXPECT_FLOAT_EQ(first->localPosition().x, -422.4f);
  EXPECT_FLOAT_EQ(first->localPosition().y, 316.8f);
}

TEST(BoardLayout, SquareAreaPitchAndProgressSquares) {
  Board board({960, 960});
  // Pitch 1.1 x 960 / (5 x 192) = 1.1; cell [0, 0] is two pitches left and one and a half up.
  const Transform* first = board.game->numberGrid[0][0]->transform();
  EXPECT_FLOAT_EQ(first->localPosition().x, -2.2f);
  EXPECT_FLOAT_EQ(first->localPosition().y, 1.65f);
  // The background is stretched over the game area and invisible.
  EXPECT_EQ(board.game->background->color, Color::Clear());
  EXPECT_FLOAT_EQ(board.game->background->transform()->localScale().x, 960.0f / 192);

  ASSERT_EQ(board.game->levelProgressSprites.size(), 20u);
  for (std::size_t i = 0; i < 20; ++i) {
    const Image* square = board.game->levelProgressSprites[i];
    EXPECT_EQ(square->gameObject()->name(), "PImage_" + std::to_string(i));
    EXPECT_EQ(square->color, (Color{0.2f, 0.2f, 0.2f, 1}));
    EXPECT_EQ(square->sprite, ImageOnMemory::rectWhite());
    EXPECT_NE(square->sprite, nullptr);
  }
  EXPECT_EQ(ImageOnMemory::NumberIcon(0), nullptr);
  EXPECT_NE(ImageOnMemory::NumberIcon(9), nullptr);
  EXPECT_NE(ImageOnMemory::ChapterIcon(ImageOnMemory::IconType::light, 11), nullptr);
}

TEST(BoardLayout, ImageLookUpsOutOfRangeAreLoggedAndGiveNoPicture) {
  Board board({960, 960});
  LogCapture log;
  EXPECT_EQ(ImageOnMemory::NumberIcon(10), nullptr);
  EXPECT_EQ(ImageOnMemory::NumberIcon(-1), nullptr);
  EXPECT_EQ(ImageOnMemory::ChapterIcon(ImageOnMemory::IconType::dark, 12), nullptr);
  EXPECT_EQ(ImageOnMemory::ChapterIcon(ImageOnMemory::IconType::light, -1), nullptr);
  // A cell asked for a number it has no picture of shows none, and the frame goes on.
  NumberItem* cell = board.game->numberGrid[0][0];
  cell->ShowNumber(12);
  EXPECT_EQ(cell->GetComponent<SpriteRenderer>()->sprite, nullptr);
  board.app.RunFrame();
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                             "ImageOnMemory: there is no number image 10",
                             "ImageOnMemory: there is no number image -1",
                             "ImageOnMemory: there is no chapter icon 12",
                             "ImageOnMemory: there is no chapter icon -1",
                             "ImageOnMemory: there is no number image 12",
                         }));
}

TEST(Scoring, PointsFallWithTheTimeOfATap) {
  const std::pair<float, int> table[] = {{0, 500}, {0.25f, 400}, {0.5f, 250}, {0.75f, 153}, {1, 100},   {1.5f, 50},
                                         {2, 29},  {3, 13},      {5, 4},      {10, 1},      {11.2f, 0}, {60, 0}};
  for (const auto& [time, points] : table) EXPECT_EQ(GameController::CalculatePoint(time), points) << time << " s";
}
