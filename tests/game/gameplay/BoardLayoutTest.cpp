#include <gtest/gtest.h>

#include "app/CameraAndCanvas.h"
#include "engine/Application.h"
#include "engine/BoxCollider2D.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/ui/Image.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/GameParams.h"
#include "game/gameplay/ImageOnMemory.h"
#include "game/gameplay/NumberItem.h"
#include "game/progress/ProgressManager.h"
#include "zv/core/Params.h"
#include "zv/events/EventManager.h"

using namespace Engine;

namespace {

// The board alone on a 1080x1920 canvas, with a game area of the given size in canvas units.
struct Board {
  HeadlessBackend backend{{{1080, 1920}, {}, 1.0 / 60}};
  Application app{backend};
  GameController* game = nullptr;

  explicit Board(Vector2 area) {
    Resources::SetRoot(TOLVU_TEST_ASSET_DIR);
    Scene& scene = app.scene();
    scene.BeginBuild();
    RectTransform* canvas = BuildCanvas(scene, BuildCamera(scene));
    scene.CreateGameObject("Params")->AddComponent<ZV::Core::Params>();
    scene.CreateGameObject("GameParams")->AddComponent<GameParams>();
    scene.CreateGameObject("ImageOnMemory")->AddComponent<ImageOnMemory>();
    GameObject* gameArea = scene.CreateUIObject("GameArea", canvas);
    gameArea->tag("GameAreaRect");
    gameArea->rectTransform()->Place({0.5f, 0.5f}, area, {100, -50});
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
};

struct Shape {
  float width, height;
  int rows, cols;
};

}  // namespace

TEST(BoardLayout, GridFitsTheShapeOfTheGameArea) {
  const Shape shapes[] = {
      {900, 900, 4, 5},   // square
      {900, 1600, 6, 3},  // 9:16
      {800, 1600, 6, 3},  // 1:2
      {1600, 800, 3, 6},  // 2:1
      {400, 1600, 9, 2},  // 1:4
      {800, 1200, 5, 4},  // 2:3
      {2000, 200, 3, 6},  // 10:1, raised to the least row count
  };
  for (const Shape& shape : shapes) {
    Board board({shape.width, shape.height});
    const GameController* game = board.game;
    SCOPED_TRACE(testing::Message() << shape.width << "x" << shape.height);
    EXPECT_EQ(game->row, shape.rows);
    EXPECT_EQ(game->col, shape.cols);
    ASSERT_EQ(game->numberGrid.size(), static_cast<std::size_t>(shape.cols));

    // Pitch: the tighter of the two axes; the grid is centred on the game area.
    const float convert = GameParams::Instance()->CANVAS_CONVERT;
    EXPECT_FLOAT_EQ(convert, 192);
    const float pitch = std::min(shape.width / convert * 1.1f / static_cast<float>(shape.cols),
                                 shape.height / convert * 1.1f / static_cast<float>(shape.rows));
    const Transform* first = game->numberGrid[0][0]->transform();
    EXPECT_FLOAT_EQ(first->localPosition().x, -pitch * static_cast<float>(shape.cols - 1) / 2);
    EXPECT_FLOAT_EQ(first->localPosition().y, pitch * static_cast<float>(shape.rows - 1) / 2);
    EXPECT_FLOAT_EQ(first->localScale().x, 0.85f * pitch);
    EXPECT_FLOAT_EQ(game->transform()->position().x, 100 / convert);
    EXPECT_FLOAT_EQ(game->transform()->position().y, -50 / convert);
    for (const auto& column : game->numberGrid)
      for (const NumberItem* cell : column) {
        EXPECT_EQ(cell->state, NumberItem::State::hidden);
        EXPECT_EQ(cell->number, 0);
      }
  }
}

TEST(BoardLayout, SquareAreaPitchAndProgressSquares) {
  Board board({960, 960});
  const float pitch = 1.1f * 960 / (5 * 192);
  const Transform* first = board.game->numberGrid[0][0]->transform();
  EXPECT_FLOAT_EQ(first->localPosition().x, -2 * pitch);
  EXPECT_FLOAT_EQ(first->localPosition().y, 1.5f * pitch);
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

TEST(Scoring, PointsFallWithTheTimeOfATap) {
  const std::pair<float, int> table[] = {{0, 500},  {0.25f, 400}, {0.5f, 250}, {0.75f, 153}, {1, 100},   {1.5f, 50},
                                         {2, 29},   {3, 13},      {5, 4},      {10, 1},      {11.2f, 0}, {60, 0}};
  for (const auto& [time, points] : table) EXPECT_EQ(GameController::CalculatePoint(time), points) << time << " s";
}
