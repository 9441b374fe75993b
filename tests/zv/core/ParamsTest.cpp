/*
 * Builds small scenes on a headless backend and checks the canvas and camera sizes that Params
 * holds once the scene is built, then checks how enum values turn into text. In the size tests all
 * objects are created between BeginBuild and EndBuild, and the results are read after EndBuild.
 * The enum test reads its texts from a specialisation of EnumDescriptions for a local enum.
 */
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/ui/Canvas.h"
#include "zv/core/Extensions.h"
#include "zv/core/Params.h"

using namespace Engine;

namespace {

// An orthographicSize of 5 is half the height of the view, which is why both size tests expect a
// HEIGHT_SCREEN of 10.
Camera* AddCamera(Scene& scene) {
  GameObject* object = scene.CreateGameObject("Main Camera");
  object->tag("MainCamera");
  auto* camera = object->AddComponent<Camera>();
  camera->orthographicSize = 5;
  return camera;
}

}  // namespace

TEST(ParamsTest, MeasuresTheCanvasAndTheCameraView) {
  HeadlessBackend backend({{1080, 1920}, {}, 1.0 / 60});
  Application app(backend);
  Scene& scene = app.scene();
  scene.BeginBuild();
  Camera* camera = AddCamera(scene);
  scene.CreateUIObject("Canvas")->AddComponent<Canvas>()->worldCamera = camera;
  auto* params = scene.CreateGameObject("Params")->AddComponent<ZV::Core::Params>();
  scene.EndBuild();
  EXPECT_EQ(params->CANVAS_WIDTH, 1080);
  EXPECT_EQ(params->CANVAS_HEIGHT, 1920);
  EXPECT_EQ(params->HEIGHT_SCREEN, 10);
  // The width follows the shape of the screen: 10 * 1080 / 1920 = 5.625.
  EXPECT_FLOAT_EQ(params->WIDTH_SCREEN, 5.625f);
}

TEST(ParamsTest, WithoutACanvasWarnsAndUsesTheScreenShape) {
  HeadlessBackend backend({{1000, 2000}, {}, 1.0 / 60});
  Application app(backend);
  LogCapture log;
  Scene& scene = app.scene();
  scene.BeginBuild();
  AddCamera(scene);
  // A canvas does exist here, but under another object name, and that alone brings the warning.
  scene.CreateUIObject("NotTheCanvas")->AddComponent<Canvas>();
  auto* params = scene.CreateGameObject("Params")->AddComponent<ZV::Core::Params>();
  params->CANVAS_WIDTH = 7;
  scene.EndBuild();
  EXPECT_EQ(
      log.lines(),
      (std::vector<LogLine>{
          {LogLevel::Warning, "At least one UI Canvas should exist in scene and it should be named as 'Canvas'"}}));
  EXPECT_EQ(params->HEIGHT_SCREEN, 10);
  EXPECT_EQ(params->WIDTH_SCREEN, 5);
  EXPECT_EQ(params->CANVAS_WIDTH, 7) << "the canvas sizes keep what the scene preset";
  EXPECT_EQ(params->CANVAS_HEIGHT, 0);
}

namespace {
enum class Fruit { apple, pear, plum };
}  // namespace

template <>
struct ZV::Core::EnumDescriptions<Fruit> {
  // apple is listed twice on purpose of the lookup order: the first entry, "A red apple", wins.
  // pear and plum carry no description and fall back to their names.
  static constexpr EnumEntry<Fruit> entries[] = {{Fruit::apple, "apple", "A red apple"},
                                                 {Fruit::apple, "apple", "A green apple"},
                                                 {Fruit::pear, "pear"},
                                                 {Fruit::plum, "plum"}};
};

TEST(EnumsHelperExtensionTest, DescriptionElseNameElseNumber) {
  using ZV::Core::EnumsHelperExtension;
  EXPECT_EQ(EnumsHelperExtension::ToDescription(Fruit::apple), "A red apple");
  EXPECT_EQ(EnumsHelperExtension::ToDescription(Fruit::pear), "pear");
  EXPECT_EQ(EnumsHelperExtension::ToDescription(Fruit::plum), "plum");
  // No enumerator has the value 7. The cast is still well defined, since a scoped enum has int as
  // its underlying type.
  EXPECT_EQ(EnumsHelperExtension::ToDescription(static_cast<Fruit>(7)), "7");
}
