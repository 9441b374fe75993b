/*
 * Drives a headless application frame by frame and checks the order in which components wake,
 * start, update, switch off and are destroyed. Recorder components append "label.Callback" lines
 * to one shared journal, and the lifecycle tests compare it with an exact sequence, so the order
 * between objects counts as much as the calls themselves. The journal outlives a single test, so
 * it has to be emptied before the part under test runs. The last two tests do without it and check
 * what an unload keeps and where a RectTransform puts its rectangle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/internal/SceneAccess.h"

using namespace Engine;

namespace {

// Lives outside the fixture, so a callback that runs while a fixture's members are torn down still
// has a valid list to write to.
std::vector<std::string> journal;

class Recorder : public Component {
 public:
  // Read at the moment a callback runs. The placeholder turns up in lines written before a test
  // has set the label, as with callbacks that run inside AddComponent.
  std::string label = "?";
  GameObject* lookFor = nullptr;

 protected:
  void Awake() override { journal.push_back(label + ".Awake"); }
  void OnEnable() override { journal.push_back(label + ".OnEnable"); }
  void Start() override { journal.push_back(label + ".Start"); }
  void Update() override { journal.push_back(label + ".Update"); }
  void LateUpdate() override { journal.push_back(label + ".LateUpdate"); }
  void OnDisable() override { journal.push_back(label + ".OnDisable"); }
  void OnDestroy() override { journal.push_back(label + ".OnDestroy"); }
};

class SceneLifecycle : public ::testing::Test {
 protected:
  // The fixture object is new for each test but the journal is not, so lines of the previous test
  // would otherwise lead the next comparison.
  void SetUp() override { journal.clear(); }
  // Members are initialised in this order: the application needs the backend, and the scene
  // reference is taken from the application.
  HeadlessBackend backend;
  Application app{backend};
  Scene& scene = app.scene();
};

// The label is set only after AddComponent has returned. In a live scene the object has woken by
// then, under the label "?", so callers either add it during a build or under an inactive parent,
// or clear the journal before comparing.
Recorder* AddRecorder(Scene& scene, const std::string& label, Transform* parent = nullptr) {
  auto* recorder = scene.CreateGameObject(label, parent)->AddComponent<Recorder>();
  recorder->label = label;
  return recorder;
}

}  // namespace

TEST_F(SceneLifecycle, ASceneBeingBuiltAwakensEverythingBeforeAnyStart) {
  // An open build holds back Awake and OnEnable, which also leaves time to set the labels before
  // the first line is written.
  scene.BeginBuild();
  auto* a = scene.CreateGameObject("A")->AddComponent<Recorder>();
  a->label = "A";
  auto* b = scene.CreateGameObject("B")->AddComponent<Recorder>();
  b->label = "B";
  EXPECT_TRUE(journal.empty()) << "nothing may wake while the scene is being built";
  scene.EndBuild();
  app.RunFrame();
  app.RunFrame();
  // Awake and OnEnable run as a pair per object, while Start, Update and LateUpdate each pass over
  // both objects before the next step begins. Start belongs to the first frame only: 4 waking
  // lines, 2 starts and 2 frames of 4 updates make 14.
  EXPECT_EQ(journal, (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.Start",
                                               "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate", "A.Update",
                                               "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(SceneLifecycle, ABuildEndedPartByPartWakesInTheSameOrderAndANestedBuildDoesNotEndIt) {
  scene.BeginBuild();
  AddRecorder(scene, "A");
  // A part of the scene built by a step that may also run on its own (the safe area's).
  scene.BeginBuild();
  AddRecorder(scene, "B");
  // Closes the inner build only. A and B stay asleep, and C can still join them before the outer
  // build ends.
  scene.EndBuild();
  AddRecorder(scene, "C");
  EXPECT_TRUE(scene.building());
  EXPECT_TRUE(journal.empty()) << "the inner build's end woke its objects before the outer build ended";

  // Time is up after every component: one wakes per part (an object's transform is one too), the
  // last part also lays the scene out.
  std::vector<std::vector<std::string>> parts;
  // A part that woke no recorder, such as one spent on a transform, leaves the journal empty and
  // is not kept. The bound of 10 stops the loop if parts keep waking recorders without the build
  // reporting that it is done.
  for (bool done = false; !done && parts.size() < 10;) {
    done = scene.EndBuildPart([] { return true; });
    if (!journal.empty()) parts.push_back(journal);
    // Emptied after each part, so that an entry holds only the lines of its own part and the frame
    // below starts from nothing.
    journal.clear();
  }
  EXPECT_FALSE(scene.building());
  EXPECT_EQ(parts, (std::vector<std::vector<std::string>>{
                       {"A.Awake", "A.OnEnable"}, {"B.Awake", "B.OnEnable"}, {"C.Awake", "C.OnEnable"}}));
  app.RunFrame();
  EXPECT_EQ(journal, (std::vector<std::string>{"A.Start", "B.Start", "C.Start", "A.Update", "B.Update", "C.Update",
                                               "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"}));
}

TEST_F(SceneLifecycle, InactiveObjectsWakeOnFirstActivationAndSkipUpdates) {
  GameObject* parent = scene.CreateGameObject("Parent");
  parent->SetActive(false);
  // The child is itself active but sits under an inactive parent, and that is enough to keep it
  // from waking.
  AddRecorder(scene, "Child", parent->transform());
  app.RunFrame();
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(scene.Find("Child"), nullptr) << "lookups by name see active objects only";

  parent->SetActive(true);
  app.RunFrame();
  parent->SetActive(false);
  app.RunFrame();
  // The journal is not cleared on the way, so this is the whole life of the child. The frame run
  // after the second SetActive(false) adds nothing, which is why OnDisable comes last.
  EXPECT_EQ(journal, (std::vector<std::string>{"Child.Awake", "Child.OnEnable", "Child.Start", "Child.Update",
                                               "Child.LateUpdate", "Child.OnDisable"}));
}

TEST_F(SceneLifecycle, DestructionWaitsForTheEndOfTheFrameAndTakesTheSubtree) {
  Recorder* parent = AddRecorder(scene, "P");
  Recorder* child = AddRecorder(scene, "C", parent->transform());
  app.RunFrame();
  journal.clear();
  // Plain pointers would dangle after the flush. A Ref turns false once its object is freed, so it
  // can be asked on both sides of it.
  Ref<Recorder> parentRef = parent, childRef = child;

  scene.Destroy(parent->gameObject());
  EXPECT_TRUE(parentRef) << "a destroyed object lives until the end of the frame";
  EXPECT_EQ(scene.Find("C"), nullptr) << "but lookups no longer find it";
  // Carries out the pending destruction directly, with no frame run between Destroy and the
  // checks.
  Engine::internal::SceneAccess::FlushDestroyed(scene);

  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  // The parent is finished, OnDestroy included, before its child is disabled. The child goes
  // although only the parent was passed to Destroy.
  EXPECT_EQ(journal, (std::vector<std::string>{"P.OnDisable", "P.OnDestroy", "C.OnDisable", "C.OnDestroy"}));
  EXPECT_TRUE(scene.roots().empty());
}

namespace {

// Destroys its targets from its own OnDestroy, as a manager takes down the objects it made.
class Cascader : public Recorder {
 public:
  std::vector<GameObject*> targets;

 protected:
  // The own line is written first, so it precedes those of the targets. The Destroy calls arrive
  // while the scene is already tearing objects down, and a target may be this very object or its
  // parent.
  void OnDestroy() override {
    Recorder::OnDestroy();
    for (GameObject* target : targets) scene().Destroy(target);
  }
};

// One scene and one destruction in it. A parent must be listed before its children, because it is
// looked up when the child is made; destroyed names may refer to later entries.
struct Cascade {
  const char* name;
  // Each object: its name, its parent's name or "", and the names its OnDestroy destroys.
  std::vector<std::tuple<std::string, std::string, std::vector<std::string>>> objects;
  std::string destroyed;  // the object destroyed from outside; "X.component" destroys only its recorder
  // Holds OnDisable and OnDestroy lines only, since the test strips the others before comparing.
  std::vector<std::string> journal;
  std::vector<std::string> rootsLeft;
};

}  // namespace

TEST(SceneDestruction, CascadesToAnyDepthTearingEachObjectDownOnceInOrder) {
  journal.clear();
  // In the case of a child destroying its parent, Child goes first and its OnDestroy asks for
  // Parent. Parent then takes Sibling along, but Child, though also in that subtree, is not torn
  // down a second time: three objects, three OnDestroy lines.
  const std::vector<Cascade> cascades = {
      {"a root destroys another root",
       {{"Ads", "", {"Banner"}}, {"Banner", "", {}}, {"Other", "", {}}},
       "Ads",
       {"Ads.OnDisable", "Ads.OnDestroy", "Banner.OnDisable", "Banner.OnDestroy"},
       {"Other"}},
      {"a chain three roots deep",
       {{"A", "", {"B"}}, {"B", "", {"C"}}, {"C", "", {}}},
       "A",
       {"A.OnDisable", "A.OnDestroy", "B.OnDisable", "B.OnDestroy", "C.OnDisable", "C.OnDestroy"},
       {}},
      {"a root destroys a child of another root",
       {{"A", "", {"Child"}}, {"B", "", {}}, {"Child", "B", {}}},
       "A",
       {"A.OnDisable", "A.OnDestroy", "Child.OnDisable", "Child.OnDestroy"},
       {"B"}},
      {"a child destroys its parent",
       {{"Parent", "", {}}, {"Child", "Parent", {"Parent"}}, {"Sibling", "Parent", {}}},
       "Child",
       {"Child.OnDisable", "Child.OnDestroy", "Parent.OnDisable", "Parent.OnDestroy", "Sibling.OnDisable",
        "Sibling.OnDestroy"},
       {}},
      {"an object destroys itself again from its OnDestroy",
       {{"A", "", {"A", "A"}}},
       "A",
       {"A.OnDisable", "A.OnDestroy"},
       {}},
      {"a component destroyed alone destroys its own object",
       {{"A", "", {"A"}}, {"Child", "A", {}}},
       "A.component",
       {"A.OnDisable", "A.OnDestroy", "Child.OnDisable", "Child.OnDestroy"},
       {}},
  };
  for (const Cascade& cascade : cascades) {
    SCOPED_TRACE(cascade.name);
    // A new application per case, so roots left over from one case cannot appear in the next.
    HeadlessBackend caseBackend;
    Application caseApp{caseBackend};
    Scene& caseScene = caseApp.scene();
    std::map<std::string, Cascader*> made;
    std::vector<Ref<GameObject>> handles;
    for (const auto& [name, parent, targets] : cascade.objects) {
      auto* cascader = caseScene.CreateGameObject(name, parent.empty() ? nullptr : made.at(parent)->transform())
                           ->AddComponent<Cascader>();
      cascader->label = name;
      made[name] = cascader;
      handles.emplace_back(cascader->gameObject());
    }
    // A second pass, because a target may be made after the object that names it, as B is after A
    // in the chain.
    for (const auto& [name, parent, targets] : cascade.objects)
      for (const std::string& target : targets) made.at(name)->targets.push_back(made.at(target)->gameObject());
    caseApp.RunFrame();
    journal.clear();

    const std::string suffix = ".component";
    // "A.component" has 11 characters; without the 10 of the suffix, "A" is left. Passing the
    // component instead of its object destroys only the component, and the object goes only if the
    // component's OnDestroy asks for it.
    if (cascade.destroyed.ends_with(suffix)) {
      caseScene.Destroy(made.at(cascade.destroyed.substr(0, cascade.destroyed.size() - suffix.size())));
    } else {
      caseScene.Destroy(made.at(cascade.destroyed)->gameObject());
    }
    caseApp.RunFrame();
    // The frame that carries out the destruction may also journal updates, which are of no
    // interest here.
    std::erase_if(journal,
                  [](const std::string& line) { return !line.ends_with("Disable") && !line.ends_with("Destroy"); });
    EXPECT_EQ(journal, cascade.journal);

    std::vector<std::string> roots;
    for (const GameObject* root : caseScene.roots()) roots.push_back(root->name());
    EXPECT_EQ(roots, cascade.rootsLeft);
    // Each object carries one recorder, so the number of OnDestroy lines equals the number of
    // freed objects. In the first case that is 2 of 3.
    EXPECT_EQ(std::count_if(handles.begin(), handles.end(), [](const Ref<GameObject>& h) { return h.expired(); }),
              std::count_if(cascade.journal.begin(), cascade.journal.end(),
                            [](const std::string& line) { return line.ends_with(".OnDestroy"); }))
        << "every object torn down is freed, and only those";
    caseApp.RunFrame();  // the next frame walks the roots again
  }
}

// A recorder that says it has no frame steps: the loop skips its Start and updates, nothing else.
class StillRecorder : public Recorder {
 protected:
  bool hasFrameSteps() const override { return false; }
};

TEST_F(SceneLifecycle, AComponentWithoutFrameStepsIsWokenAndEnabledButNeverUpdated) {
  auto* still = scene.CreateGameObject("still")->AddComponent<StillRecorder>();
  still->label = "still";
  AddRecorder(scene, "moving");
  journal.clear();
  app.RunFrame();
  still->gameObject()->SetActive(false);
  app.RunFrame();
  // The still object has no Start or Update even in the first frame. Its OnDisable comes from
  // SetActive between the two frames, ahead of the second frame's updates.
  EXPECT_EQ(journal, (std::vector<std::string>{"moving.Start", "moving.Update", "moving.LateUpdate", "still.OnDisable",
                                               "moving.Update", "moving.LateUpdate"}));
}

TEST_F(SceneLifecycle, UnloadKeepsObjectsMarkedToSurvive) {
  GameObject* kept = scene.CreateGameObject("Kept");
  kept->keepAcrossLoads = true;
  scene.CreateGameObject("Dropped");
  scene.Unload();
  // No frame runs after Unload, so the dropped object has to be out of reach of lookups as soon as
  // the call returns.
  EXPECT_NE(scene.Find("Kept"), nullptr);
  EXPECT_EQ(scene.Find("Dropped"), nullptr);
}

TEST(RectTransformTest, AnchorsPivotAndParentRectPlaceTheRectangle) {
  HeadlessBackend backend;
  Application app(backend);
  GameObject* root = app.scene().CreateUIObject("Root");
  root->rectTransform()->sizeDelta = {1000, 2000};
  GameObject* child = app.scene().CreateUIObject("Child", root->transform());
  RectTransform* rect = child->rectTransform();
  // The insets are left, bottom, right and top. Width is 1000 - 10 - 30 = 960 and height 2000 - 20
  // - 40 = 1940. The centre moves by (10 - 30) / 2 = -10 across and (20 - 40) / 2 = -10 up.
  rect->Stretch(10, 20, 30, 40);
  EXPECT_EQ(rect->rect(), (Rect{-480, -970, 960, 1940}));
  EXPECT_EQ(rect->localPosition(), (Vector3{-10, -10, 0}));

  // The root's top right corner lies at (500, 1000) from its centre, and the offset of -5 each way
  // gives (495, 995).
  rect->Place({1, 1}, {100, 50}, {-5, -5}, {1, 1});
  EXPECT_EQ(rect->localPosition(), (Vector3{495, 995, 0})) << "top right corner, pivot at the rectangle's own corner";
  // Setting the local position writes back to the anchored one, which counts from the anchor: 0 -
  // 500 and 0 - 1000.
  rect->localPosition({0, 0, 0});
  EXPECT_EQ(rect->anchoredPosition, (Vector2{-500, -1000}));
}
