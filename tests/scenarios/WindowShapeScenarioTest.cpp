#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/NumberItem.h"
#include "support/GameHarness.h"
#include "support/TempDir.h"

namespace {

// An axis-aligned rectangle in world units with y pointing up, so bottom is less than top.
struct Box {
  float left, bottom, right, top;
  bool Contains(const Box& other) const {
    // Elements may touch the edge exactly, and float rounding must not turn that into a failure.
    constexpr float EPSILON = 1e-4f;
    return other.left >= left - EPSILON && other.right <= right + EPSILON && other.bottom >= bottom - EPSILON &&
           other.top <= top + EPSILON;
  }
};

std::ostream& operator<<(std::ostream& out, const Box& box) {
  return out << "[" << box.left << ", " << box.bottom << " .. " << box.right << ", " << box.top << "]";
}

// Corner 0 is taken as bottom left and corner 2 as top right, which holds for rectangles that are
// not rotated.
Box WorldBox(const Engine::RectTransform* rect) {
  const auto corners = rect->GetWorldCorners();
  return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
}

// A cell is treated as a square whose side is its local x scale: at (1, 2) with scale 0.8 it spans
// 0.6 to 1.4 and 1.6 to 2.4.
Box CellBox(const NumberItem* cell) {
  const Engine::Vector3 centre = cell->transform()->position();
  const float half = cell->transform()->localScale().x / 2;
  return {centre.x - half, centre.y - half, centre.x + half, centre.y + half};
}

const Engine::RectTransform* Rect(const Engine::Scene& scene, const char* name) {
  const Engine::GameObject* object = scene.Find(name);
  return object ? object->rectTransform() : nullptr;
}

// Width and height of a PNG file, from its header.
std::array<int, 2> PngSize(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  // A PNG starts with an 8 byte signature, then the length and type of the IHDR chunk; width and
  // height follow at bytes 16 and 20.
  std::array<unsigned char, 24> header{};
  in.read(reinterpret_cast<char*>(header.data()), header.size());
  // A missing or short file gives 0 by 0, which matches none of the shapes.
  if (!in) return {0, 0};
  const auto word = [&](std::size_t at) {
    // PNG numbers are big-endian: the bytes 0, 0, 4, 56 give 4 * 256 + 56 = 1080.
    return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
  };
  return {word(16), word(20)};
}

struct Shape {
  const char* name;
  Engine::Vector2Int screen;
};

constexpr Shape SHAPES[] = {
    {"portrait phone", {1080, 1920}}, {"square", {1000, 1000}},   {"16:9 landscape", {1280, 720}}, {"4:1", {1280, 320}},
    {"minimum window", {180, 320}},   {"21:1 tall", {180, 3800}},
};

}  // namespace

// The bot plays a level through the real frame loop in each shape; the whole board then lies in the
// band between the bars, the progress squares above it and the banner above them, all on screen.
TEST(WindowShapeScenario, EveryShapePlaysALevelWithTheBoardBetweenTheBars) {
  for (const Shape& shape : SHAPES) {
    SCOPED_TRACE(shape.name);
    ::Test::GameHarness game(3, {shape.screen, {}, 1.0 / 60});
    auto* bot = game.scene().CreateGameObject("AutoplayBot")->AddComponent<AutoplayBot>();
    // The bot must stop after one level, otherwise it would not report that it has finished.
    bot->plan.levels = 1;
    game.Seconds(10);
    ASSERT_TRUE(bot->finished());
    EXPECT_EQ(bot->levelsCompleted(), 1);

    const GameController* board = GameController::Instance();
    EXPECT_GE(board->col * board->row, 9);
    const Engine::Scene& scene = game.scene();
    const Box view = WorldBox(Rect(scene, "Canvas"));
    const Box band = WorldBox(Rect(scene, "BoardBand"));
    const Box progress = WorldBox(Rect(scene, "PanelLevelProgress"));
    const Engine::RectTransform* bannerRect = Rect(scene, "AdBanner");
    ASSERT_NE(bannerRect, nullptr) << "the banner is shown";
    const Box banner = WorldBox(bannerRect);

    EXPECT_GT(band.top - band.bottom, 0) << band;
    EXPECT_TRUE(view.Contains(band)) << view << " " << band;
    for (const auto& column : board->numberGrid)
      for (const NumberItem* cell : column) EXPECT_TRUE(band.Contains(CellBox(cell))) << band << " " << CellBox(cell);
    // With y pointing up, these two checks stack the elements: band, then progress squares, then
    // banner, without overlap.
    EXPECT_GE(progress.bottom, band.top) << progress << " " << band;
    EXPECT_GE(banner.bottom, progress.top) << banner << " " << progress;
    EXPECT_TRUE(view.Contains(progress)) << view << " " << progress;
    EXPECT_TRUE(view.Contains(banner)) << view << " " << banner;
  }
}

// The same through the game's command line: a level played headless in a screen of that size, and
// its last frame written at that size.
TEST(WindowShapeScenario, TheHeadlessCommandLinePlaysInTheWindowSizeItIsGiven) {
  const ::Test::TempDir folder;
  for (const Shape& shape : SHAPES) {
    SCOPED_TRACE(shape.name);
    // The size, such as "1080x1920", is both the window argument and the name of the folder and
    // picture, which keeps the runs apart in the shared temporary folder.
    const std::string size = std::to_string(shape.screen.x) + "x" + std::to_string(shape.screen.y);
    const std::string png = (folder.path() / (size + ".png")).string();
    const std::string command = std::string(TOLVU_BIN_DIR) + "/tolvu --assets " + TOLVU_TEST_ASSET_DIR +
                                " --data-dir " + (folder.path() / size).string() + " --config-dir " +
                                (folder.path() / size).string() + " --headless --window " + size +
                                " --seed 3 --autoplay chapter=0,levels=1 --screenshot " + png + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    // The output is read to its end first, so the program cannot block on a full pipe while pclose
    // waits for it.
    EXPECT_EQ(pclose(pipe), 0) << output;
    // The score is the same for all shapes, so the window size must not influence play.
    EXPECT_NE(output.find(R"({"event":"summary","chapter":0,"levelsCompleted":1,"chapterScore":750,"failed":false})"),
              std::string::npos)
        << output;
    EXPECT_EQ(PngSize(png), (std::array<int, 2>{shape.screen.x, shape.screen.y}));
  }
}

// The game's name on the menu, in each shape: where it is shown, it is on screen and clear of the
// banner, the counter, the video button and every chapter tile; where there is no room, it is hidden.
TEST(WindowShapeScenario, TheWordmarkKeepsClearOfTheMenuOrIsHidden) {
  const auto apart = [](const Box& a, const Box& b) {
    return a.right <= b.left || b.right <= a.left || a.top <= b.bottom || b.top <= a.bottom;
  };
  int shown = 0;
  for (const Shape& shape : SHAPES) {
    SCOPED_TRACE(shape.name);
    ::Test::GameHarness game(3, {shape.screen, {}, 1.0 / 60});
    // Long enough for the banner to come and the menu to make room for it.
    game.Seconds(3);
    const Engine::Scene& scene = game.scene();
    // Only an active object is found: a hidden wordmark is not.
    const Engine::GameObject* wordmark = scene.Find("Wordmark");
    if (!wordmark) continue;
    ++shown;
    const Box mark = WorldBox(wordmark->rectTransform());
    EXPECT_TRUE(WorldBox(Rect(scene, "Canvas")).Contains(mark)) << WorldBox(Rect(scene, "Canvas")) << " " << mark;
    for (const char* name : {"AdBanner", "HazelnutCounter", "TopRight"}) {
      ASSERT_NE(Rect(scene, name), nullptr) << name;
      EXPECT_TRUE(apart(mark, WorldBox(Rect(scene, name))))
          << name << " " << WorldBox(Rect(scene, name)) << " " << mark;
    }
    const Engine::GameObject* levels = scene.Find("containerLevels");
    ASSERT_NE(levels, nullptr);
    std::vector<Engine::RectTransform*> tiles;
    levels->GetComponentsInChildren(tiles);
    for (const Engine::RectTransform* tile : tiles) {
      if (tile->gameObject()->name() != "MenuLevelItem") continue;
      EXPECT_TRUE(apart(mark, WorldBox(tile))) << "tile " << WorldBox(tile) << " " << mark;
    }
  }
  EXPECT_GE(shown, 3) << "portrait, square and landscape have room for it";
}
