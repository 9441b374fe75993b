/*
 * Checks the small script language that drives the game, from parsing its lines to whole runs of
 * the built program. The parser turns text into steps with line numbers, and ScriptPlayer carries
 * them out frame by frame, finding objects by name and sending touches through the same input a
 * player uses. ScriptScene gives the player a small scene and records clicks, reports, printed
 * lines and shots, so that each outcome can be compared exactly. The ScriptRun tests start the
 * program as a child process and look at its exit code, output and files, and the last tests cover
 * the caption that a script can show.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DemoCaption.h"
#include "app/ScriptPlayer.h"
#include "app/View.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/NumberItem.h"
#include "game/screens/MenuController.h"
#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/GameHarness.h"
#include "support/TempDir.h"

namespace {

// An empty component whose class name is what matters. It sits on an object called "Confirm", so a
// script's "PanelConfirm/UserTappedOK" can be resolved only by the component's type, while
// "PanelRetry" is the name of an object.
class PanelConfirm : public Engine::Component {};

// Shows its object's first child once the given game time has passed.
class ShowLater : public Engine::Component {
 public:
  // In seconds of game time. The tests count on 2: a wait limit of 3 s reaches the button, one of
  // 0.5 s does not.
  double at = 2;

 protected:
  // Sits on the active parent, because the child it switches on starts inactive. The object must
  // have a first child. Switching it on again in later frames changes nothing.
  void Update() override {
    if (Engine::Time::timeAsDouble() >= at) transform()->GetChild(0)->gameObject()->SetActive(true);
  }
};

// A script that does not parse fails the test with the parser's message and yields an empty list,
// so the caller goes on without steps instead of reading an empty optional.
std::vector<ScriptStep> Parse(const std::string& text) {
  std::string error;
  const auto steps = ParseScript(text, error);
  EXPECT_TRUE(steps) << error;
  return steps.value_or(std::vector<ScriptStep>{});
}

// Two panels with a button of the same name, a button that appears at 2 s, one under a picture, a
// name field and a button outside every panel, on the game's camera and canvas.
class ScriptScene {
 public:
  // On this 1080x1920 screen a canvas unit is one pixel and positions are offsets from the centre
  // (540, 960) with y upwards. The corner button at (-400, -800) is thus centred on pixel (140,
  // 160). The order of creation matters as well: "confirm OK" comes first in the hierarchy, and
  // the cover is drawn after the button it hides.
  ScriptScene() {
    Engine::Scene& scene = app.scene();
    scene.BeginBuild();
    Engine::RectTransform* canvas = BuildCanvas(scene, BuildCamera(scene));
    scene.CreateGameObject("EventSystem")->AddComponent<Engine::EventSystem>();
    Engine::GameObject* confirm = scene.CreateUIObject("Confirm", canvas);
    confirm->AddComponent<PanelConfirm>();
    AddButton(confirm->transform(), "UserTappedOK", {0, 600}, "confirm OK");
    Engine::GameObject* retry = scene.CreateUIObject("PanelRetry", canvas);
    AddButton(retry->transform(), "UserTappedOK", {0, 300}, "retry OK");
    Engine::GameObject* later = scene.CreateUIObject("Later", canvas);
    later->AddComponent<ShowLater>();
    // AddButton returns the new object so that this one can be switched off at once. It remains
    // the first child of "Later", the one that ShowLater turns on.
    AddButton(later->transform(), "buttonLater", {0, 0}, "later")->SetActive(false);
    AddButton(canvas, "buttonCorner", {-400, -800}, "corner");

    // Under a picture that takes the touches.
    AddButton(canvas, "buttonCovered", {300, 300}, "covered");
    Engine::GameObject* cover = scene.CreateUIObject("Cover", canvas);
    // Same centre as buttonCovered but 400x300 against 200x100, so the picture hides the whole
    // button.
    cover->rectTransform()->Place({0.5f, 0.5f}, {400, 300}, {300, 300});
    cover->AddComponent<Engine::Image>();

    Engine::GameObject* object = scene.CreateUIObject("nameField", canvas);
    object->rectTransform()->Place({0.5f, 0.5f}, {800, 120}, {0, -300});
    object->AddComponent<Engine::Image>();
    field = object->AddComponent<Engine::InputField>();
    field->textComponent = scene.CreateUIObject("Text", object->transform())->AddComponent<Engine::Text>();
    scene.EndBuild();
  }

  Engine::GameObject* AddButton(Engine::Transform* parent, const char* name, Engine::Vector2 at, std::string label) {
    Engine::GameObject* object = app.scene().CreateUIObject(name, parent);
    object->rectTransform()->Place({0.5f, 0.5f}, {200, 100}, at);
    object->AddComponent<Engine::Image>();
    // The label is captured by value, as the listener outlives this call. Each click appends it to
    // clicks, which keeps the order of the taps as well as their number.
    object->AddComponent<Engine::Button>()->AddListener(object, [this, label] { clicks.push_back(label); });
    return object;
  }

  // Plays the script to its end (or its failure), at most a minute of game time.
  ScriptPlayer* Play(const std::string& text, bool screenshotsWork = true) {
    // The steps and hooks are set before any frame runs, so the player has them from its first
    // update. The screenshot hook writes no file: it notes the name and answers with the wanted
    // success or failure. The 60 seconds are only an upper limit, since the run stops when the
    // script requests to quit.
    player = app.scene().CreateGameObject("ScriptPlayer")->AddComponent<ScriptPlayer>();
    player->steps = Parse(text);
    player->report = [this](const std::string& line) { reports.push_back(line); };
    player->output = [this](const std::string& line) { lines.push_back(line); };
    player->screenshot = [this, screenshotsWork](const std::string& file) {
      shots.push_back(file);
      return screenshotsWork;
    };
    app.RunSeconds(60);
    return player;
  }

  Engine::HeadlessBackend backend{{{1080, 1920}, {}, 1.0 / 60}};
  // Built on the backend, so it has to be declared after it.
  Engine::Application app{backend};
  Engine::InputField* field = nullptr;
  ScriptPlayer* player = nullptr;
  std::vector<std::string> clicks;
  std::vector<std::string> reports;
  std::vector<std::string> lines;
  std::vector<std::string> shots;
};

}  // namespace

TEST(ScriptParsing, ReadsEveryStepAndSkipsCommentsAndBlankLines) {
  // The text mixes what the parser must drop with what it must keep. Leading and trailing blanks
  // and the carriage return go, a '#' inside a typed text stays, and so does the space in a file
  // name. An "until" without a limit gets 5 seconds.
  const std::vector<ScriptStep> steps = Parse(
      "# a demo\n"
      "\n"
      "  tap PanelConfirm/UserTappedOK  \r\n"
      "touch 12.5 40\n"
      "type nameField  Ada Lovelace # not a comment\n"
      "wait 0.25\n"
      "until PanelRetry\n"
      "until buttonLater 12\n"
      "shot out/menu en.png\n"
      "caption HELP_VIDEO_TAP\n"
      "caption\n"
      "back\n"
      "quit");
  using Kind = ScriptStep::Kind;
  ASSERT_EQ(steps.size(), 11u);
  const std::vector<std::tuple<Kind, int, std::string, std::string, double>> expected = {
      {Kind::Tap, 3, "PanelConfirm/UserTappedOK", "", 0},
      {Kind::Touch, 4, "", "", 0},
      {Kind::Type, 5, "nameField", "Ada Lovelace # not a comment", 0},
      {Kind::Wait, 6, "", "", 0.25},
      {Kind::Until, 7, "PanelRetry", "", 5},
      {Kind::Until, 8, "buttonLater", "", 12},
      {Kind::Shot, 9, "out/menu en.png", "", 0},
      {Kind::Caption, 10, "HELP_VIDEO_TAP", "", 0},
      {Kind::Caption, 11, "", "", 0},
      {Kind::Back, 12, "", "", 0},
      {Kind::Quit, 13, "", "", 0}};
  for (std::size_t i = 0; i < steps.size(); ++i)
    EXPECT_EQ(std::make_tuple(steps[i].kind, steps[i].line, steps[i].name, steps[i].text, steps[i].seconds),
              expected[i])
        << "step " << i;
  // The point is not part of the tuples above, so it is checked on its own, on the one touch step.
  EXPECT_EQ(steps[1].point.x, 12.5f);
  EXPECT_EQ(steps[1].point.y, 40.0f);
}

TEST(ScriptParsing, AMalformedLineIsNamedWithItsNumber) {
  // Besides missing and surplus words, the list holds numbers that would read as valid ones: "nan"
  // for a coordinate, a negative wait and one of 1e9 seconds. Step names are case-sensitive, so
  // "Tap" is unknown. A good first line does not save the script: the parse fails as a whole and
  // names the bad line.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"wait 1\njump 3", "script line 2: unknown step 'jump'"},
      {"tap", "script line 1: tap needs one object name: tap NAME"},
      {"tap a b", "script line 1: tap needs one object name: tap NAME"},
      {"touch 10", "script line 1: touch needs a point in screen pixels: touch X Y"},
      {"touch 10 nan", "script line 1: touch needs a point in screen pixels: touch X Y"},
      {"type nameField", "script line 1: type needs a field and a text: type NAME TEXT"},
      {"wait -1", "script line 1: wait needs seconds of game time: wait SECONDS"},
      {"wait 1e9", "script line 1: wait needs seconds of game time: wait SECONDS"},
      {"wait", "script line 1: wait needs seconds of game time: wait SECONDS"},
      {"until", "script line 1: until needs an object name and may have a time limit: until NAME [SECONDS]"},
      {"until a soon", "script line 1: until needs an object name and may have a time limit: until NAME [SECONDS]"},
      {"shot", "script line 1: shot needs a file: shot FILE"},
      {"# fine\nquit now", "script line 2: quit takes nothing after it"},
      {"Tap x", "script line 1: unknown step 'Tap'"},
      {"caption A B", "script line 1: caption takes one text key, or none to hide it: caption [KEY]"},
      {"locate", "script line 1: locate needs one object name: locate NAME"},
      {"locate a b", "script line 1: locate needs one object name: locate NAME"},
      {"back twice", "script line 1: back takes nothing after it"},
  };
  for (const auto& [text, message] : cases) {
    std::string error;
    EXPECT_FALSE(ParseScript(text, error)) << text;
    EXPECT_EQ(error, message) << text;
  }
}

TEST(ScriptPlayer, TapsTouchesAndTypingGoThroughTheTouchInputToTheNamedObjects) {
  ScriptScene scene;
  // The bare "UserTappedOK" fits two buttons and goes to the first in the hierarchy, so "confirm
  // OK" is expected twice. A path with its parent in front picks one of them.
  ScriptPlayer* player = scene.Play(
      "tap PanelConfirm/UserTappedOK\n"
      "tap PanelRetry/UserTappedOK\n"
      "tap UserTappedOK\n"  // the first in the hierarchy
      "until buttonLater 3\n"
      "tap buttonLater\n"
      "touch 140 160\n"  // the corner button's centre, 400 and 800 canvas units left of and below the middle
      "type nameField Ada Lovelace\n");
  EXPECT_EQ(scene.reports, std::vector<std::string>{});
  EXPECT_EQ(player->status(), 0);
  EXPECT_EQ(scene.clicks, (std::vector<std::string>{"confirm OK", "retry OK", "confirm OK", "later", "corner"}));
  EXPECT_EQ(scene.field->text(), "Ada Lovelace");
  EXPECT_TRUE(scene.app.quitRequested()) << "a headless script quits at its end";
  // The two bounds enclose the moment the button appears. Below 2 s it would have been tapped
  // while hidden, and from 2.3 s on the player would have kept waiting after it showed or been
  // slow over the steps that follow.
  EXPECT_GE(Engine::Time::timeAsDouble(), 2.0);
  EXPECT_LT(Engine::Time::timeAsDouble(), 2.3) << "buttonLater was tapped as soon as it showed";
}

// Rectangles in screen pixels from the lower left; an object under a picture drawn after it is out
// of view, and one that shows later is waited for.
TEST(ScriptPlayer, LocatePrintsWhereEachObjectIsAndWhetherItIsInView) {
  ScriptScene scene;
  ScriptPlayer* player = scene.Play(
      "locate buttonCorner\n"
      "locate buttonCovered\n"
      "locate PanelRetry/UserTappedOK\n"
      "locate buttonLater\n"
      "locate Cover\n");
  EXPECT_EQ(scene.reports, std::vector<std::string>{});
  EXPECT_EQ(player->status(), 0);
  // The expected x and y are the lower left corner, the centre less half the size. For
  // buttonCorner that is 140 - 100 = 40 and 160 - 50 = 110; for Cover 840 - 200 = 640 and 1260 -
  // 150 = 1110. A hidden button is reported with "visible":false and does not fail the step,
  // whereas a tap on it does.
  EXPECT_EQ(scene.lines,
            (std::vector<std::string>{
                R"({"event":"rect","name":"buttonCorner","x":40,"y":110,"w":200,"h":100,"visible":true})",
                R"({"event":"rect","name":"buttonCovered","x":740,"y":1210,"w":200,"h":100,"visible":false})",
                R"({"event":"rect","name":"PanelRetry/UserTappedOK","x":440,"y":1210,"w":200,"h":100,"visible":true})",
                R"({"event":"rect","name":"buttonLater","x":440,"y":910,"w":200,"h":100,"visible":true})",
                R"({"event":"rect","name":"Cover","x":640,"y":1110,"w":400,"h":300,"visible":true})"}));
  EXPECT_GE(Engine::Time::timeAsDouble(), 2.0) << "buttonLater shows at 2 s";
  EXPECT_EQ(scene.clicks, std::vector<std::string>{}) << "locate touches nothing";
}

TEST(ScriptPlayer, WaitTakesGameTimeAndQuitEndsTheScriptThere) {
  ScriptScene scene;
  // The last step would fail after 5 s with a report and another status, so an empty report list
  // and an end at 1.5 s show that nothing after quit is carried out.
  scene.Play("wait 1.5\nquit\ntap nowhere");
  EXPECT_TRUE(scene.app.quitRequested());
  EXPECT_EQ(scene.player->status(), 0);
  EXPECT_EQ(scene.reports, std::vector<std::string>{});
  EXPECT_NEAR(Engine::Time::timeAsDouble(), 1.5, 1.0 / 60 + 1e-6);
}

TEST(ScriptPlayer, AStepThatCannotBeDoneEndsTheGameWithStatusThreeAndOneLine) {
  struct Case {
    std::string script;
    std::string report;
    double endsAt;  // game time of the failure
  };
  // Failures fall into two groups. A name that is not found is waited for, so those end at the
  // limit plus the time used before: 1 + 5 = 6 s in the first case. A point off the screen, a
  // covered button and a failed screenshot cannot be mended by waiting and end at 0 s.
  // "Later/UserTappedOK" fails because no button of that name lies under "Later", and "type
  // UserTappedOK" because the object found is no input field.
  const std::vector<Case> cases = {
      {"wait 1\ntap buttonMissing", "script line 2: tap buttonMissing: no active object of that name within 5 s", 6},
      {"tap Later/UserTappedOK", "script line 1: tap Later/UserTappedOK: no active object of that name within 5 s", 5},
      {"until buttonLater 0.5", "script line 1: until buttonLater: no active object of that name within 0.5 s", 0.5},
      {"locate Later/UserTappedOK",
       "script line 1: locate Later/UserTappedOK: no active object of that name within 5 s", 5},
      {"type UserTappedOK hello", "script line 1: type UserTappedOK: no active input field of that name within 5 s", 5},
      {"touch 2000 10", "script line 1: touch: the point (2000, 10) is off the screen of 1080x1920", 0},
      {"tap buttonCovered", "script line 1: tap buttonCovered: the point (840, 1260) hits Canvas/Cover", 0},
      {"shot nowhere/x.png", "script line 1: shot nowhere/x.png: the screenshot could not be written", 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.script);
    ScriptScene scene;
    // The false makes the screenshot hook fail. Only the "shot" case gets that far, so the others
    // are not affected.
    scene.Play(test.script, false);
    EXPECT_EQ(scene.reports, std::vector<std::string>{test.report});
    EXPECT_EQ(scene.player->status(), ScriptPlayer::FAILURE_STATUS);
    EXPECT_TRUE(scene.app.quitRequested());
    // Two frames of slack, as a wait can end only on a frame and the failure is acted on in a
    // frame too.
    EXPECT_NEAR(Engine::Time::timeAsDouble(), test.endsAt, 2.0 / 60);
    EXPECT_EQ(scene.clicks, std::vector<std::string>{});
  }
}

TEST(ScriptOnTheBoard, TapsTheCellsByNameThroughTheirColliders) {
  ::Test::GameHarness game(5);
  game.StartChapter(0);
  std::string script = "wait 2.1\n";
  for (int number = 1; number <= 3; ++number) {
    // The numbers are looked up here and written into the script as cell names, since a script can
    // address a cell only by its name. The loop runs upwards from 1 because that is the order in
    // which the level wants them tapped.
    const NumberItem* cell = game.CellShowing(number);
    ASSERT_NE(cell, nullptr);
    script += "tap GameController/" + cell->gameObject()->name() + "\n";
  }
  script += "until PImage_0\n";
  auto* player = game.scene().CreateGameObject("ScriptPlayer")->AddComponent<ScriptPlayer>();
  // The player is added to the running game's scene, next to everything else, and gets its steps
  // before the next frame. Ten seconds leave room for the wait of 2.1 s, the three taps and the
  // default 5 s limit of the "until".
  player->steps = Parse(script);
  game.app().RunSeconds(10);
  EXPECT_TRUE(player->finished());
  EXPECT_EQ(player->status(), 0);
  EXPECT_EQ(GameController::Instance()->currentLevel, 1);
  EXPECT_EQ(GameController::Instance()->tappedNumbers, (std::vector<int>{1, 2, 3}));
  // Each cell bears the name of its place in the grid.
  EXPECT_EQ(GameController::Instance()->numberGrid[2][4]->gameObject()->name(), "NumberItem_2_4");
}

TEST(ScriptRun, TheGameTakesShotsOnTheWayAndEndsWithStatusThreeAtAStepItCannotDo) {
  const ::Test::TempDir folder;
  const std::string shot = (folder / "board.png").string();
  std::ofstream(folder / "steps.txt") << "# the board before any chapter\nwait 0.2\nshot " << shot
                                      << "\ntap NumberItem_0_0\ntap buttonRetryWithNuts\nquit\n";
  const std::string game = std::string(TOLVU_BIN_DIR) + "/tolvu --headless --assets " + TOLVU_TEST_ASSET_DIR +
                           " --data-dir " + folder.path().string() + " --config-dir " + folder.path().string();
  const ::Test::ChildProcess::Result run =
      ::Test::ChildProcess::Run({"/bin/sh", "-c", game + " --script " + (folder / "steps.txt").string()});
  EXPECT_EQ(run.exitCode, 3) << run.err;
  // Searched for with a newline on each side, so it has to be a whole line while other lines may
  // stand before or after it.
  EXPECT_NE(run.err.find("\ntolvu: script line 5: tap buttonRetryWithNuts: no active object of that name within 5 s\n"),
            std::string::npos)
      << run.err;
  int width = 0, height = 0, channels = 0;
  // Reads the picture's header only, which is enough to show that a picture was written and has
  // the full screen's size.
  EXPECT_TRUE(stbi_info(shot.c_str(), &width, &height, &channels)) << run.err;
  EXPECT_EQ(width, 1080);
  EXPECT_EQ(height, 1920);

  // From standard input; a malformed line stops the game before it starts.
  const ::Test::ChildProcess::Result piped =
      ::Test::ChildProcess::Run({"/bin/sh", "-c", "printf 'wait 0.1\\nquit\\n' | " + game + " --script -"});
  EXPECT_EQ(piped.exitCode, 0) << piped.err;
  const ::Test::ChildProcess::Result malformed =
      ::Test::ChildProcess::Run({"/bin/sh", "-c", "printf 'wait 0.1\\n\\njump 2\\n' | " + game + " --script -"});
  EXPECT_EQ(malformed.exitCode, 3);
  EXPECT_EQ(malformed.err, "tolvu: script line 3: unknown step 'jump'\n");
  const std::string missing = (folder / "missing.txt").string();
  const ::Test::ChildProcess::Result unreadable =
      ::Test::ChildProcess::Run({"/bin/sh", "-c", game + " --script " + missing});
  EXPECT_EQ(unreadable.exitCode, 3);
  EXPECT_EQ(unreadable.err, "tolvu: cannot read the script " + missing + "\n");

  // A FIFO that nothing writes to held the start for ever; one with a writer is read to its end.
  const std::string fifo = (folder / "steps.fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Neither can be read as a script, and each has to be refused with its own reason.
  const std::pair<std::string, std::string> refused[] = {{fifo, "nothing writes to it"},
                                                         {folder.path().string(), "it is a folder"}};
  for (const auto& [file, why] : refused) {
    // The limit of 30 seconds turns a start that hangs into a failed test: timedOut is checked
    // before the exit code, and the loop goes on with the next file.
    const ::Test::ChildProcess::Result attempt =
        ::Test::ChildProcess::Run({"/bin/sh", "-c", game + " --script " + file}, {}, 30);
    EXPECT_FALSE(attempt.timedOut) << file;
    EXPECT_EQ(attempt.exitCode, 3) << file;
    EXPECT_EQ(attempt.err, "tolvu: cannot read the script " + file + ": " + why + "\n");
  }
  // The writer starts 0.2 s late, so the program must wait for a pipe that has a writer even
  // though there is nothing in it yet.
  const ::Test::ChildProcess::Result written = ::Test::ChildProcess::Run(
      {"/bin/sh", "-c", "(sleep 0.2; printf 'wait 0.1\\nquit\\n') | " + game + " --script /dev/stdin"}, {}, 30);
  EXPECT_EQ(written.exitCode, 0) << written.err;
}

// The back button through a script: the level panel closes, the board pauses and resumes, the
// pause panel leads to the menu, and the menu quits, which ends the script there.
TEST(ScriptRun, BackAnswersWhatIsOnTopUntilTheMenuQuits) {
  const ::Test::TempDir folder;
  const std::string shot = (folder / "never.png").string();
  // The first "back" closes the level panel, so the tile has to be tapped again to reach the
  // board. There "back" opens the pause panel, the next one closes it and a third opens it again
  // for its menu button. The last "back" is given on the menu and quits, which leaves the final
  // two steps undone.
  std::ofstream(folder / "steps.txt") << "tap Row_0_Col_0\nback\ntap Row_0_Col_0\ntap PanelLevelStart/UserTappedOK\n"
                                         "wait 0.5\nback\nuntil PanelPause/TappedResume\nback\nwait 0.1\nback\n"
                                         "tap PanelPause/TappedMenu\nback\nwait 1\nshot "
                                      << shot << "\n";
  const std::string game = std::string(TOLVU_BIN_DIR) + "/tolvu --headless --ads nofill --assets " +
                           TOLVU_TEST_ASSET_DIR + " --data-dir " + folder.path().string() + " --config-dir " +
                           folder.path().string();
  const ::Test::ChildProcess::Result run =
      ::Test::ChildProcess::Run({"/bin/sh", "-c", game + " --script " + (folder / "steps.txt").string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Doubled braces are literal ones in a fmt format string, and a bool is printed as true or
  // false, so each call gives one line of JSON as the program prints it.
  const auto panel = [](const char* name, bool shown) {
    return fmt::format("{{\"event\":\"panel\",\"name\":\"{}\",\"shown\":{}}}\n", name, shown);
  };
  // The order within a change counts too: a panel that opens over the menu is announced before the
  // menu is hidden, and one that closes is announced before the menu is back.
  EXPECT_EQ(run.out, panel("MenuController", true) + panel("PanelLevelStart", true) + panel("MenuController", false) +
                         panel("PanelLevelStart", false) + panel("MenuController", true) +
                         panel("PanelLevelStart", true) + panel("MenuController", false) +
                         panel("PanelLevelStart", false) + panel("PanelPause", true) + panel("PanelPause", false) +
                         panel("PanelPause", true) + panel("PanelPause", false) + panel("MenuController", true));
  EXPECT_FALSE(std::filesystem::exists(shot)) << "the game quit before the script's last step";
}

// The README's example of the language panel, run as it is written there but by this build's game,
// in a home of its own: it picks French and ends well with its picture.
TEST(ScriptRun, TheReadmesLanguageExampleRunsAsWritten) {
  // The command is cut out of the README at run time, so a change there is tested as well. The
  // piped script is taken as it stands. Only the program's path is replaced: the part of the
  // example from its first space on, " --headless --script -", is put behind this build's binary.
  const std::string readme = ::Test::ReadText(std::filesystem::path(TOLVU_SOURCE_DIR) / "README.md");
  const std::size_t begin = readme.find("printf 'tap ButtonChangeLanguage");
  ASSERT_NE(begin, std::string::npos);
  const std::string game = "build/release/bin/tolvu --headless --script -";
  const std::size_t end = readme.find(game, begin);
  ASSERT_NE(end, std::string::npos);
  const std::string command =
      readme.substr(begin, end - begin) + std::string(TOLVU_BIN_DIR) + "/tolvu" + game.substr(game.find(' '));
  const ::Test::TempDir home;
  // The shell changes into the temporary home first because the script names its picture by a
  // relative path. HOME and the two XDG variables keep the run away from the data and settings of
  // the user who runs the tests.
  const ::Test::ChildProcess::Result run =
      ::Test::ChildProcess::Run({"/bin/sh", "-c", "cd " + home.path().string() + " && " + command},
                                {{"HOME", home.path().string()},
                                 {"XDG_DATA_HOME", (home / "data").string()},
                                 {"XDG_CONFIG_HOME", (home / "config").string()}});
  EXPECT_EQ(run.exitCode, 0) << command << "\n" << run.err;
  EXPECT_TRUE(std::filesystem::exists(home / "lang-fr.png")) << run.err;
  const auto settings =
      nlohmann::json::parse(::Test::ReadText(home / "config" / "tolvu" / "settings.json"), nullptr, false);
  // A JSON pointer splits at slashes and not at dots, so "Localization.selectedLocale" is one key,
  // and "value" is looked up inside it.
  EXPECT_EQ(settings.value("/Localization.selectedLocale/value"_json_pointer, std::string()), "fr") << settings;
}

TEST(ScriptRun, RecordsEveryFrameAsRawRgbAndTheSoundsWithTheirTimes) {
  const ::Test::TempDir folder;
  const std::string game = std::string(TOLVU_BIN_DIR) + "/tolvu --headless --assets " + TOLVU_TEST_ASSET_DIR +
                           " --data-dir " + folder.path().string() + " --config-dir " + folder.path().string();
  const std::string frames = (folder / "frames.rgb").string(), sounds = (folder / "sounds.txt").string();
  // Seed, frame time and autoplay are all fixed, which is what allows the sound times to be
  // compared to the digit. The script comes through a here-document, and its quoted 'EOF' stops
  // the shell from changing the text.
  const ::Test::ChildProcess::Result run = ::Test::ChildProcess::Run(
      {"/bin/sh", "-c",
       game + " --window 180x320 --frame-time 0.1 --seed 3 --autoplay chapter=0,levels=1,delay=0.3 --script - " +
           "--record-frames " + frames + " --record-sounds " + sounds +
           " <<'EOF'\ncaption HELP_VIDEO_WATCH\nwait 4.45\nquit\nEOF"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // One picture of 180x320 a frame: the wait begins in the first frame of 0.1 s and ends in the 46th.
  EXPECT_EQ(std::filesystem::file_size(frames), 46u * 180 * 320 * 3);
  // The menu's music, the chapter tile, the play music in its place, OK, the bot's three taps each a
  // step higher, and the won level's sound, each with the file to mix.
  const std::string at = std::string(TOLVU_TEST_ASSET_DIR) + "/Sounds/";
  // Each line holds the time, the file and, for music, "loop" or "stop", parted by tabs. The times
  // are whole frames of 0.1 s, and the three number sounds lie 0.3 s apart, which is the bot's
  // delay.
  EXPECT_EQ(::Test::ReadText(sounds), "0.1000\t" + at + "MusicMenu.wav\tloop\n" +      //
                                          "0.4000\t" + at + "ButtonBlip.wav\n" +       //
                                          "0.4000\t" + at + "MusicMenu.wav\tstop\n" +  //
                                          "0.4000\t" + at + "MusicPlay.wav\tloop\n" +  //
                                          "0.6000\t" + at + "ButtonBlip.wav\n" +       //
                                          "3.0000\t" + at + "NumberBlip.wav\n" +       //
                                          "3.3000\t" + at + "NumberBlip_1.wav\n" +     //
                                          "3.6000\t" + at + "NumberBlip_2.wav\n" +     //
                                          "3.6000\t" + at + "WonGame.wav\n");
}

TEST(ScriptCaption, ShowsTheTextOfItsKeyInThePlayersLanguageOverTheGameAndHidesWithoutOne) {
  ::Test::GameHarness game;
  game.Frames(2);
  DemoCaption::Show(game.scene(), "HELP_VIDEO_WATCH");
  game.Frames(1);
  const Engine::GameObject* band = game.scene().Find("DemoCaption");
  ASSERT_NE(band, nullptr);
  const DemoCaption* caption = band->GetComponent<DemoCaption>();
  EXPECT_EQ(caption->text->text, "Remember where each number is");
  // The last child of the canvas, so drawn over everything else on it.
  const auto& siblings = band->transform()->parent()->children();
  EXPECT_EQ(siblings.back(), band->transform());
  DemoCaption::Show(game.scene(), "");
  game.Frames(1);
  // An empty key blanks the text and makes the band fully transparent but leaves the object in the
  // scene. That is why the pointer found earlier can still be used here and below.
  EXPECT_EQ(caption->text->text, "");
  EXPECT_EQ(caption->band->color.a, 0);
  DemoCaption::Show(game.scene(), "HELP_VIDEO_TAP");
  // Read without a frame in between, so Show must set the text itself. The count after it makes
  // sure that repeated calls reuse one caption and do not stack new ones.
  EXPECT_EQ(caption->text->text, "Then tap the squares from the smallest number up");
  EXPECT_EQ(game.scene().FindObjectsOfType<DemoCaption>().size(), 1u);
}

// In the help video's window, the caption takes no touch and lies over no button of what the video
// shows: below the board while it is played, at the head of the screen over a panel's buttons.
TEST(ScriptCaption, KeepsOffEveryButtonAndLetsTouchesThrough) {
  Engine::AdSimulation noBanner;
  noBanner.banner = false;
  ::Test::GameHarness game(3, {{540, 960}, {}, 1.0 / 30}, noBanner);
  DemoCaption::Show(game.scene(), "HELP_VIDEO_WATCH");
  const DemoCaption* caption = game.scene().FindObjectOfType<DemoCaption>();
  ASSERT_NE(caption, nullptr);
  EXPECT_FALSE(caption->band->raycastTarget);
  // Looks for the first button whose screen rectangle shares an area with the caption and hands
  // out its name for the failure message. The comparisons are strict, so a button that only
  // touches the band's edge does not count. Buttons without a screen rectangle are passed over.
  const auto overlaps = [&game, caption](std::string& what) {
    Engine::Rect band, other;
    EXPECT_TRUE(ScriptPlayer::ScreenRect(*caption->gameObject(), band));
    for (const Engine::Button* button : game.scene().FindObjectsOfType<Engine::Button>()) {
      if (!ScriptPlayer::ScreenRect(*button->gameObject(), other)) continue;
      if (other.yMin() < band.yMax() && other.yMax() > band.yMin() && other.xMin() < band.xMax() &&
          other.xMax() > band.xMin()) {
        what = button->gameObject()->name();
        return true;
      }
    }
    return false;
  };
  // Screen rectangles count y from the bottom, so a lower edge within the first pixel means that
  // the band lies at the foot of the screen.
  const auto atFoot = [caption] {
    Engine::Rect band;
    ScriptPlayer::ScreenRect(*caption->gameObject(), band);
    return band.yMin() < 1;
  };
  std::string what;
  MenuController::Instance()->StartChapter(0);
  // Show is not called again after the first time, so the caption has to change its place by
  // itself. The frames give it the chance to do so before it is measured.
  game.Frames(2);
  EXPECT_FALSE(overlaps(what)) << "level panel: " << what;
  EXPECT_FALSE(atFoot()) << "the panel's buttons are at the foot";
  game.PressOk();
  game.Frames(2);
  EXPECT_FALSE(overlaps(what)) << "board: " << what;
  EXPECT_TRUE(atFoot());
  Engine::Rect band, cell;
  ScriptPlayer::ScreenRect(*caption->gameObject(), band);
  // The cells are not Buttons, so overlaps does not see them. Here the lower edge of every cell
  // has to lie on or above the caption's upper edge.
  for (auto& column : GameController::Instance()->numberGrid)
    for (const NumberItem* item : column) {
      ASSERT_TRUE(ScriptPlayer::ScreenRect(*item->gameObject(), cell));
      EXPECT_GE(cell.yMin(), band.yMax()) << item->gameObject()->name() << " is clear of the caption";
    }
  // The bot's finger reaches the cells and the buttons through it.
  game.PlayLevel();
  // The level counts as won only if the taps arrived, so this also proves that the caption let
  // them through.
  EXPECT_EQ(GameController::Instance()->currentLevel, 1);
}
