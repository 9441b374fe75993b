#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/ads/AdSimulation.h"

struct AutoplayPlan {
  int chapter = 0;
  int levels = 20;
  float delay = 0.5f;
  int failAt = -1;  // no wrong tap
  // What the bot answers on the retry panel: pay with hazelnuts, watch a video, or cancel.
  enum class Retry { No, Nuts, Video };
  Retry retry = Retry::No;
  // What it taps on the chapter end panel; without a choice the bot stops there.
  enum class End { Stop, Menu, Next };
  End end = End::Stop;
};

// One line of a script of play (--script).
struct ScriptStep {
  enum class Kind { Tap, Touch, Type, Wait, Until, Shot, Quit, Caption, Back, Locate };
  Kind kind = Kind::Quit;
  int line = 0;           // in the script, from 1
  std::string name;       // the object of tap, type, until and locate; the file of shot; the text key of caption
  std::string text;       // what type types
  Engine::Vector2 point;  // where touch touches, in screen pixels from the lower left
  double seconds = 0;     // of wait, and the time limit of until
};

struct CommandLine {
  bool headless = false;
  bool help = false;
  std::string dataDir;
  std::string configDir;
  std::string assetsDir;
  std::string screenshot;
  std::string drawnPictures;
  std::string servicesUrl;  // empty: the addresses in the settings
  // The window's size, or the headless screen's; each has its own default.
  std::optional<Engine::Vector2Int> window;
  std::optional<std::uint64_t> seed;
  std::optional<long> frames;
  std::optional<double> seconds;
  double frameTime = 1.0 / 60.0;
  std::optional<AutoplayPlan> autoplay;
  std::optional<Engine::AdSimulation> ads;
  std::optional<Engine::Rect> safeArea;
  std::string script;  // a file of steps, "-" for standard input
  // Headless: every frame drawn goes to this file as raw RGB rows, top row first (a pipe to an
  // encoder); the sounds started go to the other, one "seconds<TAB>file" line each (a loop and a
  // stop marked in a third column).
  std::string recordFrames;
  std::string recordSounds;
  // A video played full screen over the game from its first frame: a file under the asset folder,
  // or an absolute path.
  std::string playVideo;
};

struct ParseResult {
  CommandLine options;
  std::string error;  // empty when the command line was understood
};

ParseResult ParseCommandLine(const std::vector<std::string>& arguments);
// Makes the folders and the screenshot file of the command line absolute, so that they mean what
// they meant where the game was started. False, with the reason, when the working directory cannot
// be read (it was deleted).
bool ResolvePaths(CommandLine& options, std::string& error);
std::optional<AutoplayPlan> ParseAutoplayPlan(const std::string& plan, std::string& error);
// "--safe-area x,y,w,h": a safe area in screen pixels from the lower left corner. Null with the
// reason in error when the text is not four numbers with a positive width and height.
std::optional<Engine::Rect> ParseSafeArea(std::string_view text, std::string& error);
// The steps of a script, or nothing with the first bad line's reason ("script line 3: ...") in `error`.
std::optional<std::vector<ScriptStep>> ParseScript(std::string_view text, std::string& error);
const char* Usage();
