/*
 * Drives the static EventManager interface with string keys and records each delivery as text, so
 * that one comparison checks who was called, with what payload and in which order. The fixture
 * puts an EventManager component and two receivers, a and b, into a fresh scene for each test. A
 * last test works without that component and checks what is logged instead. The receivers append
 * to one shared vector, which has to be emptied before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "zv/events/EventManager.h"

using namespace Engine;
using ZV::Events::EventManager;
using ZV::Events::Listener;

namespace {

// Shared by all receivers and outliving each test, so SetUp clears it; otherwise the entries of an
// earlier test would show up in the next comparison.
std::vector<std::string> calls;

class Receiver : public Component {
 public:
  std::string name = "r";
  void OnPlain() { calls.push_back(name + ".plain"); }
  void OnOther() { calls.push_back(name + ".other"); }
  void OnInt(int value) { calls.push_back(name + ".int " + std::to_string(value)); }
  void OnString(const std::string& value) { calls.push_back(name + ".string " + value); }
  // Unregisters itself while its own event is still being delivered, using a listener built on the
  // spot. It records the call first, so the test can see that it ran.
  void OnPlainLeaves() {
    calls.push_back(name + ".leaves");
    EventManager::StopListening("K", {this, &Receiver::OnPlainLeaves});
  }
};

class Events : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    app.scene().CreateGameObject("EventManager")->AddComponent<EventManager>();
    a = app.scene().CreateGameObject("A")->AddComponent<Receiver>();
    a->name = "a";
    b = app.scene().CreateGameObject("B")->AddComponent<Receiver>();
    b->name = "b";
  }
  // Declaration order matters: app is built on backend, and log starts capturing before SetUp
  // runs, so lines logged while the scene is filled would count too.
  HeadlessBackend backend;
  Application app{backend};
  LogCapture log;
  Receiver* a = nullptr;
  Receiver* b = nullptr;
};

}  // namespace

TEST_F(Events, UnknownKeysDoNothingAndLogNothing) {
  EventManager::TriggerEvent("NEVER_REGISTERED");
  // A trigger with a payload is tried as well, because each payload kind has its own keys.
  EventManager::TriggerEvent("NEVER_REGISTERED", 3);
  EventManager::StopListening("NEVER_REGISTERED", {a, &Receiver::OnPlain});
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(Events, ListenersAreCalledInOrderAndATwiceRegisteredOneTwice) {
  EventManager::StartListening("K", {a, &Receiver::OnPlain});
  EventManager::StartListening("K", {b, &Receiver::OnPlain});
  EventManager::StartListening("K", {a, &Receiver::OnPlain});
  EventManager::TriggerEvent("K");
  EXPECT_EQ(calls, (std::vector<std::string>{"a.plain", "b.plain", "a.plain"}));

  // A listener made afresh for the same receiver and operation removes both earlier ones.
  calls.clear();
  EventManager::StopListening("K", Listener<>(a, &Receiver::OnPlain));
  EventManager::TriggerEvent("K");
  EXPECT_EQ(calls, std::vector<std::string>{"b.plain"});

  calls.clear();
  EventManager::StopListening("K", {a, &Receiver::OnOther});
  EventManager::StopListening("K", {b, &Receiver::OnPlain});
  EventManager::TriggerEvent("K");
  EXPECT_TRUE(calls.empty()) << "another operation of the same receiver is another listener";
}

TEST_F(Events, AListenerThatLeavesDuringATriggerDoesNotStopTheOthers) {
  EventManager::StartListening("K", {a, &Receiver::OnPlainLeaves});
  EventManager::StartListening("K", {b, &Receiver::OnPlain});
  // The first trigger reaches both a and b although a leaves in the middle of it; the second
  // reaches b alone. That gives one a.leaves and two b.plain.
  EventManager::TriggerEvent("K");
  EventManager::TriggerEvent("K");
  EXPECT_EQ(calls, (std::vector<std::string>{"a.leaves", "b.plain", "b.plain"}));
}

TEST_F(Events, PayloadKindsAreSeparateKeySpaces) {
  EventManager::StartListening("K", {a, &Receiver::OnPlain});
  EventManager::StartListening("K", Listener<int>(a, &Receiver::OnInt));
  EventManager::StartListening("K", Listener<const std::string&>(a, &Receiver::OnString));
  // All three listeners share the key "K", yet each trigger reaches just the one whose payload
  // type fits. The results therefore follow the order of the triggers, not that of the
  // registrations.
  EventManager::TriggerEvent("K", 7);
  EventManager::TriggerEvent("K", std::string("seven"));
  EventManager::TriggerEvent("K");
  EXPECT_EQ(calls, (std::vector<std::string>{"a.int 7", "a.string seven", "a.plain"}));
}

TEST_F(Events, DestroyedReceiversAreSkipped) {
  EventManager::StartListening("K", {a, &Receiver::OnPlain});
  EventManager::StartListening("K", {b, &Receiver::OnPlain});
  app.scene().Destroy(a->gameObject());
  // A frame runs between Destroy and the trigger so that the destruction has taken effect. The
  // listener of a was never removed, so the trigger itself has to pass over it.
  app.RunFrame();
  EventManager::TriggerEvent("K");
  EXPECT_EQ(calls, std::vector<std::string>{"b.plain"});
}

TEST(EventsWithoutBus, EveryUseSearchesAgainAndLogsButStoppingStaysSilent) {
  HeadlessBackend backend;
  Application app(backend);
  auto* receiver = app.scene().CreateGameObject("R")->AddComponent<Receiver>();
  // Capturing starts after the scene is set up, so just the four calls below can add lines.
  LogCapture log;
  EventManager::TriggerEvent("K");
  EventManager::TriggerEvent("K");
  EventManager::StartListening("K", {receiver, &Receiver::OnPlain});
  EventManager::StopListening("K", {receiver, &Receiver::OnPlain});
  const LogLine busMissing{LogLevel::Error,
                           "There needs to be one active EventManager component on an object of the scene."};
  // Two triggers and one StartListening give three errors: a failed search is not remembered, and
  // the error is repeated. StopListening adds none.
  EXPECT_EQ(log.lines(), (std::vector<LogLine>{busMissing, busMissing, busMissing}));
}
