/*
 * Checks touch input, camera mapping and 2D raycasts without a window, by running an Application
 * on the headless backend. Input, Camera and Physics2D are reached through static calls, so each
 * test first builds its own Application and then queries what its scene or pushed events produced.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Application.h"
#include "engine/BoxCollider2D.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/backends/headless/HeadlessBackend.h"

using namespace Engine;

TEST(InputTest, EventsBecomeTouchPhasesOneEventPerFingerAFrame) {
  HeadlessBackend backend;
  Application app(backend);
  // Finger 0 goes down and up before any frame runs. Its Up must wait for the second frame, or the
  // tap's Began would be lost.
  Input::Push(0, TouchAction::Down, {10, 10});
  Input::Push(0, TouchAction::Up, {12, 10});
  Input::Push(1, TouchAction::Down, {50, 50});

  std::vector<std::vector<TouchPhase>> frames;
  for (int i = 0; i < 4; ++i) {
    app.RunFrame();
    std::vector<TouchPhase> phases;
    for (int t = 0; t < Input::touchCount(); ++t) phases.push_back(Input::GetTouch(t).phase);
    frames.push_back(phases);
  }
  using P = TouchPhase;
  EXPECT_EQ(frames, (std::vector<std::vector<P>>{
                        {P::Began, P::Began}, {P::Ended, P::Stationary}, {P::Stationary}, {P::Stationary}}));
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1) << "the remaining finger becomes the first touch";
}

TEST(CameraTest, ScreenAndWorldPointsMapBothWays) {
  HeadlessBackend backend({{1080, 1920}, {}, 1.0 / 60});
  Application app(backend);
  GameObject* object = app.scene().CreateGameObject("Main Camera");
  object->tag("MainCamera");
  object->transform()->localPosition({1, 2, -10});
  auto* camera = object->AddComponent<Camera>();
  app.RunFrame();
  ASSERT_EQ(Camera::main(), camera);
  EXPECT_EQ(camera->ScreenToWorldPoint({540, 960, 0}), (Vector3{1, 2, -10}));
  // The top right corner lies 5 units above the centre, so half the width is 5 * 1080 / 1920 =
  // 2.8125.
  EXPECT_EQ(camera->ScreenToWorldPoint({1080, 1920, 0}), (Vector3{1 + 2.8125f, 7, -10}));
  const Vector3 back = camera->WorldToScreenPoint({0, 0, 0});
  // 960 pixels cover 5 units, 192 each; the world origin is 1 unit left of the camera and 2 below.
  EXPECT_FLOAT_EQ(back.x, 540 - 192);
  EXPECT_FLOAT_EQ(back.y, 960 - 384);
}

TEST(Physics2DTest, RaycastFindsTheBoxUnderAPointOrAlongARay) {
  HeadlessBackend backend;
  Application app(backend);
  const auto box = [&](const char* name, Vector3 at, float scale, float rotation) {
    GameObject* object = app.scene().CreateGameObject(name);
    object->transform()->localPosition(at);
    object->transform()->localScale({scale, scale, 1});
    object->transform()->localRotationZ(rotation);
    return object->AddComponent<BoxCollider2D>();
  };
  BoxCollider2D* near = box("near", {2, 0, 0}, 1, 0);
  BoxCollider2D* far = box("far", {5, 0, 0}, 2, 45);

  EXPECT_EQ(Physics2D::Raycast({2.4f, 0.4f}, {}).collider, near);
  EXPECT_FALSE(Physics2D::Raycast({2.6f, 0}, {})) << "just outside the unit box";
  // Turned by 45 degrees, the box of side 2 reaches about 1.41 above its centre; unturned it would
  // end at 1.
  EXPECT_EQ(Physics2D::Raycast({5, 1.3f}, {}).collider, far) << "inside the rotated corner";

  const RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0});
  EXPECT_EQ(hit.collider, near);
  // The near box is 1 wide around x = 2, so its left edge is at 1.5.
  EXPECT_FLOAT_EQ(hit.distance, 1.5f);
  near->enabled(false);
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider, far);
  // With the near box disabled, the first corner on the ray is at about 5 - 1.41 = 3.59, past the
  // limit of 2.
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 2)) << "beyond the distance";
}
