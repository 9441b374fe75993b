/*
 * Checks where Instance() gets its component: from the scene if one is there, otherwise from a new
 * object that is kept across scene loads. Each test builds its own headless application, and the
 * lookup must follow whichever application and scene are alive, never a component that has been
 * destroyed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "zv/singleton/Singleton.h"

using namespace Engine;

namespace Sample {
// The namespace matters: the created object's name is expected to show it with a dot, as
// "Sample.Manager".
class Manager : public ZV::Singleton::Singleton<Manager> {};
}  // namespace Sample

TEST(SingletonTest, FindsTheComponentInTheSceneAndCreatesNothing) {
  HeadlessBackend backend;
  Application app(backend);
  auto* placed = app.scene().CreateGameObject("Placed")->AddComponent<Sample::Manager>();
  EXPECT_EQ(Sample::Manager::Instance(), placed);
  EXPECT_EQ(app.scene().roots().size(), 1u);
  EXPECT_FALSE(placed->gameObject()->keepAcrossLoads) << "a component found in the scene is not kept across loads";
}

TEST(SingletonTest, CreatesANamedObjectOnceAndReplacesADestroyedOne) {
  HeadlessBackend backend;
  Application app(backend);
  Sample::Manager* created = Sample::Manager::Instance();
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->gameObject()->name(), "Sample.Manager (Singleton)");
  EXPECT_TRUE(created->gameObject()->keepAcrossLoads);
  EXPECT_EQ(Sample::Manager::Instance(), created);

  app.scene().Destroy(created->gameObject());
  // A frame runs between Destroy and the next lookup, so that the destruction has taken effect by
  // then.
  app.RunFrame();
  auto* spare = app.scene().CreateGameObject("Spare")->AddComponent<Sample::Manager>();
  EXPECT_EQ(Sample::Manager::Instance(), spare) << "another active component is found after the first was destroyed";
  app.scene().Destroy(spare->gameObject());
  app.RunFrame();
  Sample::Manager* again = Sample::Manager::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->gameObject()->name(), "Sample.Manager (Singleton)");
}

TEST(SingletonTest, ANewApplicationGetsItsOwnInstance) {
  HeadlessBackend backend;
  auto first = std::make_unique<Application>(backend);
  ASSERT_NE(Sample::Manager::Instance(), nullptr);
  // The first application is gone before the second is built. An instance remembered from it would
  // dangle, so the new one must belong to the second scene.
  first.reset();
  Application second(backend);
  Sample::Manager* fresh = Sample::Manager::Instance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(&fresh->scene(), &second.scene());
  EXPECT_EQ(second.scene().roots().size(), 1u);
}
