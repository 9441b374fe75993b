/*
 * Checks that callbacks and routines given to the engine end with the object that owns them.
 * Receivers record their calls in a vector held by the test; usually one is destroyed before its
 * callback is due, while another is kept. A parameterised suite makes this comparison for a table
 * of ways to store a callback, and the fixture's tests go into tweens, sequences, routines, button
 * listeners, string lookups and handles. The closing tests check that a new Application inherits
 * nothing from the one before, and that using the runtime without one ends the process with a
 * message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/internal/LocalizationInternal.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/services/HttpClient.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/video/VideoPlayer.h"
#include "support/ScopedAppFolders.h"

using namespace Engine;

namespace {

// A receiver whose callbacks write into its own memory, so a call after its destruction is a use
// after free that the sanitizer build reports, besides showing in the record.
class Receiver : public Component {
 public:
  // Has to be set after AddComponent and before the first Called(), which dereferences it without
  // a check.
  std::vector<std::string>* calls = nullptr;
  std::string name;
  void Called(const char* what) { calls->push_back(name + " " + what); }

  Routine Waiting() {
    co_await WaitForSeconds{0.5f};
    Called("woke");
  }
};

// Runs its step once, in its first late update.
class Starter : public Component {
 public:
  std::function<void()> step;

 protected:
  void LateUpdate() override {
    // The exchange empties the member before the function runs, so later frames find nothing to
    // do, and the function called is a temporary that does not depend on the member.
    if (step) std::exchange(step, nullptr)();
  }
};

// Frames of a tenth of a second. Each test makes a receiver that goes and one that stays, so
// that it shows the callback would have been due.
class Ownership : public ::testing::Test {
 protected:
  // The order of these members matters: app is built from the backend and the folders, and
  // MakeReceiver() needs both app and calls when it initialises the two receivers.
  const ::Test::ScopedAppFolders folders;
  HeadlessBackend backend{{{1080, 1920}, {}, 0.1}};
  Application app{backend, folders.config()};
  std::vector<std::string> calls;
  Receiver* gone = MakeReceiver("gone");
  Receiver* kept = MakeReceiver("kept");

  Receiver* MakeReceiver(const char* objectName) {
    auto* receiver = app.scene().CreateGameObject(objectName)->AddComponent<Receiver>();
    receiver->calls = &calls;
    receiver->name = objectName;
    return receiver;
  }
  // The frame run here lets the destruction take effect. It also moves everything else on by 0.1
  // s, which the counts expected by the tests have to allow for.
  void DestroyGone() {
    app.scene().Destroy(gone->gameObject());
    app.RunFrame();
  }
};

}  // namespace

namespace {

// One way of storing a callback for later: `start` hands the engine a callback of `receiver`, on an
// object of its own beside `target`, the object animated; `due` makes the callback due.
struct StoredCallback {
  // Becomes part of the test's name, so it must be unique in the table and made of characters that
  // GoogleTest accepts there.
  const char* name;
  // Plain function pointers, so the lambdas in the table cannot capture and get what they need as
  // arguments.
  void (*start)(Receiver* receiver, Receiver* target);
  void (*due)(Application& app);
};

const StoredCallback STORED_CALLBACKS[] = {
    {"TweenCompletion",
     [](Receiver* receiver, Receiver* target) {
       // The tween moves the target and not the receiver, so the death of the animated object
       // cannot be what drops the callback. It takes 0.5 s, and the ten frames of 0.1 s run
       // afterwards are twice that.
       Tweens::DOLocalMoveX(target->transform(), 5, 0.5f).OnComplete(receiver, [receiver] {
         receiver->Called("called");
       });
     },
     [](Application& app) { app.RunFrames(10); }},
    {"SequenceCallback",
     [](Receiver* receiver, Receiver* target) {
       // The target owns the sequence and the receiver owns just the callback, which keeps the two
       // lifetimes apart here as well.
       Sequence(target).AppendInterval(0.5f).AppendCallback(receiver, [receiver] { receiver->Called("called"); });
     },
     [](Application& app) { app.RunFrames(10); }},
    {"VideoCompletion",
     [](Receiver* receiver, Receiver*) {
       // Stopping the video is what makes this completion due, so no frames are run for it.
       VideoPlayer::Play(std::filesystem::path(TOLVU_TEST_ASSET_DIR) / "ChimpTolvi.mp4", receiver,
                         [receiver] { receiver->Called("called"); });
     },
     [](Application&) { VideoPlayer::Stop(); }},
    {"WebAnswer",
     [](Receiver* receiver, Receiver*) {
       // Refused by the address policy, so it is answered in a later frame without a network.
       HttpClient::Get(receiver, "http://example.com/", {},
                       [receiver](const HttpResponse&) { receiver->Called("called"); });
     },
     [](Application& app) { app.RunFrames(3); }},
};

}  // namespace

class StoredCallbackOwnership : public ::testing::TestWithParam<StoredCallback> {};

TEST_P(StoredCallbackOwnership, IsDroppedUnrunWhenItsReceiverIsDestroyed) {
  // The round with the receiver kept proves that `due` brings the callback. Without it, the other
  // round would also pass if the callback never came at all.
  for (const bool destroyed : {false, true}) {
    SCOPED_TRACE(destroyed ? "receiver destroyed" : "receiver kept");
    HeadlessBackend backend{{{1080, 1920}, {}, 0.1}};
    Application app{backend};
    std::vector<std::string> calls;
    auto make = [&](const char* name) {
      auto* receiver = app.scene().CreateGameObject(name)->AddComponent<Receiver>();
      receiver->calls = &calls;
      receiver->name = name;
      return receiver;
    };
    Receiver* target = make("target");
    Receiver* receiver = make("receiver");
    // Started late in a frame, after it has handed out what had arrived, so that a receiver
    // destroyed in this frame is gone before its callback can be due.
    auto* starter = app.scene().CreateGameObject("starter")->AddComponent<Starter>();
    // Capturing by reference works because the step runs inside the RunFrame() below, while the
    // locals it uses are still in scope.
    starter->step = [&] {
      GetParam().start(receiver, target);
      if (destroyed) app.scene().Destroy(receiver->gameObject());
    };
    app.RunFrame();
    GetParam().due(app);
    EXPECT_EQ(calls, destroyed ? std::vector<std::string>{} : std::vector<std::string>{"receiver called"});
  }
}

INSTANTIATE_TEST_SUITE_P(Engine, StoredCallbackOwnership, ::testing::ValuesIn(STORED_CALLBACKS),
                         [](const ::testing::TestParamInfo<StoredCallback>& row) { return row.param.name; });

// A request without a receiver used to be taken, its callback then free to run on anything.
TEST(CallbackOwnershipDeathTest, ACallbackWithoutAReceiverNamesTheMistake) {
  HeadlessBackend backend;
  Application app{backend};
  // The statement runs in a child process, and its error output must match the text given.
  EXPECT_DEATH(HttpClient::Get(nullptr, "https://example.com/", {}, [](const HttpResponse&) {}),
               "A callback needs its receiver");
}

// Each receiver destroys its own object from its callback: the object animated, the button
// clicked, the sequence's owner. Nothing of it runs again, and nothing touches freed memory.
TEST_F(Ownership, AReceiverDestroyedInsideItsOwnCallbackEndsCleanly) {
  Receiver* moved = MakeReceiver("moved");
  Tweens::DOLocalMoveX(moved->transform(), 5, 0.2f).OnComplete(moved, [this, moved] {
    moved->Called("done");
    app.scene().Destroy(moved->gameObject());
    // Started after Destroy() and on the same object, so its completion must never run: "again" is
    // missing from the expected calls.
    Tweens::DOLocalMoveY(moved->transform(), 5, 0.2f).OnComplete(moved, [moved] { moved->Called("again"); });
  });

  Receiver* sequenced = MakeReceiver("sequenced");
  Sequence(sequenced)
      .AppendInterval(0.1f)
      .AppendCallback(sequenced,
                      [this, sequenced] {
                        sequenced->Called("first");
                        // A further callback and the sequence's own completion are still to come
                        // at this point, and neither may run.
                        app.scene().Destroy(sequenced->gameObject());
                      })
      .AppendInterval(0.2f)
      .AppendCallback(sequenced, [sequenced] { sequenced->Called("second"); })
      .OnComplete(sequenced, [sequenced] { sequenced->Called("done"); });

  Receiver* clicked = MakeReceiver("clicked");
  auto* button = clicked->gameObject()->AddComponent<Button>();
  button->AddListener(clicked, [this, clicked] {
    clicked->Called("clicked");
    app.scene().Destroy(clicked->gameObject());
  });

  Receiver* answered = MakeReceiver("answered");
  HttpClient::Get(answered, "http://example.com/", {}, [this, answered](const HttpResponse&) {
    answered->Called("answered");
    app.scene().Destroy(answered->gameObject());
    // A request made for a receiver that is already being destroyed; its answer must be dropped
    // like the second tween's completion.
    HttpClient::Get(answered, "http://example.com/", {},
                    [answered](const HttpResponse&) { answered->Called("again"); });
  });

  // Runs the listener at once, before any frame, which puts the click first in the record. The
  // answer, the sequence's 0.1 s and the tween's 0.2 s follow in that order.
  button->OnPointerClick();
  app.RunFrames(10);
  EXPECT_EQ(calls, (std::vector<std::string>{"clicked clicked", "answered answered", "sequenced first", "moved done"}));
  // The tween started after Destroy() must be gone too, not merely silent.
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(Ownership, ATweenDiesWithItsTargetItsCompletionUnrun) {
  for (Receiver* receiver : {gone, kept}) {
    Tweens::DOLocalMoveX(receiver->transform(), 5, 0.5f).OnComplete(receiver, [receiver] {
      receiver->Called("moved");
    });
    // Records a call at each step as well as at the end, so a tween that outlived its target would
    // show up at once and not just on completion.
    Tweens::DOInt(receiver, 0, 3, 0.5f, [receiver](int) { receiver->Called("step"); }).OnComplete(receiver, [receiver] {
      receiver->Called("counted");
    });
  }
  DestroyGone();
  // Drops the steps recorded during the frame that DestroyGone() ran, among them the first one of
  // the receiver that stays.
  calls.clear();
  app.RunFrames(10);
  // A tween of 0.5 s takes five frames of 0.1 s. One has passed, so four steps remain; in the last
  // frame the move, started first, completes before the final step and its completion.
  EXPECT_EQ(calls, (std::vector<std::string>{"kept step", "kept step", "kept step", "kept moved", "kept step",
                                             "kept counted"}));
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(Ownership, ASequenceDiesWithItsOwnerUnrunCallbacksAndAll) {
  for (Receiver* receiver : {gone, kept}) {
    // Both sequences animate the kept object, so the tween inside the first one does not lose its
    // target, and the owner's death has to be what ends it. Each needs 0.5 + 0.2 = 0.7 s, well
    // within the frames run.
    Sequence(receiver)
        .AppendInterval(0.5f)
        .AppendCallback(receiver, [receiver] { receiver->Called("step"); })
        .Append(Tweens::DOLocalMoveY(kept->transform(), 1, 0.2f))
        .OnComplete(receiver, [receiver] { receiver->Called("done"); });
  }
  DestroyGone();
  app.RunFrames(10);
  EXPECT_EQ(calls, (std::vector<std::string>{"kept step", "kept done"}));
}

TEST_F(Ownership, ARoutineDiesWithItsComponent) {
  gone->StartCoroutine(gone->Waiting());
  kept->StartCoroutine(kept->Waiting());
  DestroyGone();
  app.RunFrames(10);
  EXPECT_EQ(calls, std::vector<std::string>{"kept woke"});
  // The destroyed component's routine has to leave the scene's count as well, not just stay
  // asleep.
  EXPECT_EQ(app.scene().routineCount(), 0);
}

TEST_F(Ownership, AButtonSkipsAndDropsTheListenersOfDestroyedOwners) {
  auto* button = app.scene().CreateUIObject("Button")->AddComponent<Button>();
  // The init-capture copies the pointer; naming the fixture's member directly in the lambda would
  // need `this`.
  button->AddListener(gone, [receiver = gone] { receiver->Called("clicked"); });
  button->AddListener(kept, [receiver = kept] { receiver->Called("clicked"); });
  DestroyGone();
  app.RunFrames(3);
  // Two clicks, so that the kept listener is also seen to survive the first one.
  button->OnPointerClick();
  button->OnPointerClick();
  EXPECT_EQ(calls, (std::vector<std::string>{"kept clicked", "kept clicked"}));
}

TEST_F(Ownership, AStringLookupCallbackDiesWithItsOwner) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  LocalizationSettings::Options options;
  options.tableFolder = TOLVU_SOURCE_DIR "/assets/strings";
  options.systemLocale = "en_US.UTF-8";
  // Holds the table reading until the test sets the promise, so the lookups are certain to be
  // pending when their callbacks are attached. The shared future can be copied into the
  // std::function and waited on more than once.
  options.beforeRead = [released](const std::string&) { released.wait(); };
  LocalizationSettings::Initialize(std::move(options));

  for (Receiver* receiver : {gone, kept}) {
    StringLookupHandle lookup = LocalizationSettings::StringDatabase().GetLocalizedStringAsync({"TOTAL"});
    ASSERT_FALSE(lookup.isDone());
    lookup.Completed(receiver, [receiver](const std::string&) { receiver->Called("looked up"); });
  }
  DestroyGone();
  // Let go after the receiver is destroyed, so the answer arrives for an owner that no longer
  // exists.
  release.set_value();
  // The loading must be finished before the update below, which then has results to hand out on
  // the test's own thread.
  LocalizationSettings::StringDatabase().WaitForLoadingThread();
  Engine::internal::UpdateLocalization();
  app.RunFrames(2);
  EXPECT_EQ(calls, std::vector<std::string>{"kept looked up"});
}

TEST_F(Ownership, ARefToAnInterfaceEmptiesWithTheObjectBehindIt) {
  auto* button = gone->gameObject()->AddComponent<Button>();
  // The handle is typed on the interface and not on the component, yet it must still notice when
  // the button behind it is destroyed.
  const Ref<IPointerClickHandler> handler = button;
  struct Plain : IPointerClickHandler {
    void OnPointerClick() override {}
  } plain;
  const Ref<IPointerClickHandler> trusted = &plain;
  ASSERT_EQ(handler.get(), button);
  DestroyGone();
  EXPECT_FALSE(handler);
  EXPECT_TRUE(handler.expired());
  EXPECT_EQ(trusted.get(), &plain) << "a pointee that is no scene object is trusted to outlive the handle";
}

TEST(Runtime, ANewApplicationIsAFreshStart) {
  HeadlessBackend backend{{{1080, 1920}, {}, 0.1}};
  auto first = std::make_unique<Application>(backend);
  first->scene().CreateGameObject("Ads")->AddComponent<SimulatedAdNetwork>();
  Transform* box = first->scene().CreateGameObject("Box")->transform();
  // Ten seconds long, so it is still active after the five frames, or 0.5 s, of the first run.
  Tweens::DOLocalMoveX(box, 5, 10);
  first->RunFrames(5);
  Input::Push(0, TouchAction::Down, {10, 10});  // never read by a frame of the first run
  Application::Quit();
  ASSERT_NE(AdNetwork::current(), nullptr);
  ASSERT_EQ(Tweens::ActiveCount(), 1);
  // Destroyed before the second one is made, with its tween, its unread touch and its Quit() still
  // outstanding. The backend is shared by both runs.
  first.reset();

  Application second(backend);
  EXPECT_EQ(Scene::current(), &second.scene());
  EXPECT_EQ(Time::frameCount(), 0);
  EXPECT_EQ(Time::timeAsDouble(), 0);
  EXPECT_EQ(AdNetwork::current(), nullptr);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  // RunFrame() returns true while the run is to go on.
  EXPECT_TRUE(second.RunFrame()) << "the first run's Quit does not end the second";
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
}

// Needs a moment when no Application is alive, so none is created in this test.
TEST(RuntimeDeathTest, UsingTheRuntimeWithoutAnApplicationNamesTheMistake) {
  EXPECT_DEATH((void)Time::deltaTime(), "No Application: create one before using Time/Screen/Input");
}
