/*
 * Turns program arguments, autoplay plans, safe areas and script text into checked values, and
 * reports the first problem as a sentence in an error string instead of printing or exiting.
 * ParseCommandLine walks the arguments and passes compound values to the smaller parsers. It keeps
 * just the name of a script, so ParseScript is called separately with the text once that has been
 * read. ResolvePaths is a later step on the parsed options and depends on the working directory at
 * the time of the call.
 */
#include "app/CommandLine.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "app/Style.h"
#include "engine/services/UrlPolicy.h"

namespace {

// Accepts a number only when it fills the whole text: "12px" fails because parsing stops at the p.
// The value may already have been written by then, so callers must not use it after a false
// result.
template <class T>
bool ParseNumber(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  // from_chars ignores the locale and takes no leading space or plus sign, so " 5" and "+5" are
  // refused too.
  const auto [at, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && at == end && !text.empty();
}

// The carriage return is included so that scripts with Windows line endings read the same. The
// newline is not needed, since ParseScript has already split the text at it.
constexpr std::string_view SPACE = " \t\r";

// from_chars also reads "inf" and "nan" as floating point numbers, hence the finite test.
bool ParsePositive(const std::string& text, double& value) {
  return ParseNumber(text, value) && std::isfinite(value) && value > 0;
}

// A frame shorter than this would make a run of seconds take billions of frames; a longer one skips
// whole animations.
constexpr double MIN_FRAME_TIME = 1e-4;
constexpr double MAX_FRAME_TIME = 1;
// Beyond this a window's pixels alone take hundreds of megabytes; the desktop also keeps it within
// the display.
constexpr int MAX_WINDOW_SIDE = 8192;

// Rewrites a path in place. An empty one means the option was not given and stays empty, and on
// failure the path keeps its old text.
bool MakeAbsolute(std::string& path, const char* option, std::string& error) {
  if (path.empty()) return true;
  std::error_code failure;
  // The file need not exist, so names of output files work as well. The error_code overload
  // reports a failure without throwing.
  const std::filesystem::path absolute = std::filesystem::absolute(path, failure);
  if (failure) {
    error =
        fmt::format("cannot use {} '{}': the working directory cannot be read ({})", option, path, failure.message());
    return false;
  }
  path = absolute.string();
  return true;
}

}  // namespace

// The ranges in this text are typed by hand. A change to the window or frame time limits, or to
// the checks in ParseAutoplayPlan, needs the same change here.
const char* Usage() {
  return "usage: tolvu [options]\n"
         "  --headless              no window; frames of --frame-time seconds of game time\n"
         "  --data-dir DIR          folder of the progress file (default: the app data folder)\n"
         "  --config-dir DIR        folder of the settings (default: the app config folder)\n"
         "  --assets DIR            folder of the generated art, sounds and string tables\n"
         "  --window WxH            window size in pixels (default 540x960; 180x320 to 8192x8192),\n"
         "                          or with --headless the screen's (default 1080x1920)\n"
         "  --seed N                seed of the random source, for a repeatable game\n"
         "  --frames N              stop after N frames\n"
         "  --seconds S             stop after S seconds of game time\n"
         "  --frame-time S          length of a headless frame, 0.0001 to 1 s (default 1/60 s)\n"
         "  --screenshot FILE       write the last frame to a PNG file\n"
         "  --drawn-pictures FILE   with --headless and --screenshot, list the picture files the\n"
         "                          screenshot drew, one a line, under the asset folder\n"
         "  --autoplay PLAN         a bot plays: chapter=C[,levels=K][,delay=S][,failAt=L]\n"
         "                          [,retry=nuts|video|no][,end=menu|next]\n"
         "                          C chapter 0-11, K levels 1-20, S seconds between taps,\n"
         "                          L level index 0-19 at which it taps a wrong square once,\n"
         "                          retry: its answer on the retry panel, end: its button on the\n"
         "                          chapter end panel (without it the bot stops there);\n"
         "                          one JSON line per level and a summary go to standard output\n"
         "  --ads MODE              simulated ad network: fill|nofill|failshow|failinit|unsupported\n"
         "                          [,latency=S][,length=S][,banner=off]\n"
         "  --safe-area x,y,w,h     simulate a notch: the safe area in pixels from the lower left\n"
         "  --services URL          reach the catalogue and feedback services at URL (a local\n"
         "                          stand-in, tools/services) instead of the addresses in the settings\n"
         "  --script FILE           play the steps of FILE (- for standard input), one a line:\n"
         "                          tap NAME, touch X Y, type NAME TEXT, wait S, until NAME [S],\n"
         "                          locate NAME, shot FILE, back (the phone's back button), quit;\n"
         "                          NAME may be PARENT/NAME; # starts a comment; locate prints\n"
         "                          where NAME is on screen and whether it is in view as a JSON line;\n"
         "                          caption KEY shows the localized text KEY over the game\n"
         "                          (caption alone hides it);\n"
         "                          a step that cannot be done ends the game with status 3\n"
         "  --record-frames FILE    headless: write every frame to FILE as raw RGB24, top row first\n"
         "  --record-sounds FILE    headless: write each sound started as a line: seconds<TAB>file,\n"
         "                          with <TAB>loop for a loop and <TAB>stop where one was stopped\n"
         "  --play-video FILE       play a video full screen over the game (FILE under --assets,\n"
         "                          or absolute); a touch or a key ends it\n"
         "  --help                  this text\n";
}

// Reads key=value items separated by commas, in any order. A repeated key overwrites the earlier
// one, and a key left out keeps the default of AutoplayPlan.
std::optional<AutoplayPlan> ParseAutoplayPlan(const std::string& plan, std::string& error) {
  AutoplayPlan result;
  bool haveChapter = false;
  std::size_t start = 0;
  // The comparison includes the end so that a trailing comma is noticed: "chapter=3," has size 10,
  // start becomes 10, and the empty item read there is refused. Without the comma start also
  // becomes 10, but the size is 9 and the loop ends.
  while (start <= plan.size()) {
    // find gives npos for the last item, which min turns into the end of the text.
    const std::size_t comma = std::min(plan.find(',', start), plan.size());
    const std::string item = plan.substr(start, comma - start);
    start = comma + 1;
    const std::size_t equals = item.find('=');
    if (equals == std::string::npos) {
      error = fmt::format("bad --autoplay plan: '{}' is not key=value", item);
      return std::nullopt;
    }
    const std::string key = item.substr(0, equals), value = item.substr(equals + 1);
    double number = 0;
    if (key == "chapter") {
      // A refused number may already be in result, which does no harm because the whole plan is
      // dropped.
      if (!ParseNumber(value, result.chapter) || result.chapter < 0 || result.chapter > 11) {
        error = fmt::format("bad --autoplay plan: chapter '{}' is not between 0 and 11", value);
        return std::nullopt;
      }
      haveChapter = true;
    } else if (key == "levels") {
      if (!ParseNumber(value, result.levels) || result.levels < 1 || result.levels > 20) {
        error = fmt::format("bad --autoplay plan: levels '{}' is not between 1 and 20", value);
        return std::nullopt;
      }
    } else if (key == "delay") {
      // The upper bound of 60 seconds is itself accepted.
      if (!ParsePositive(value, number) || number > 60) {
        error = fmt::format("bad --autoplay plan: delay '{}' is not a number of seconds above 0", value);
        return std::nullopt;
      }
      result.delay = static_cast<float>(number);
    } else if (key == "failAt") {
      // This index counts from 0 while levels is a count: levels=5 plays the indexes 0 to 4.
      if (!ParseNumber(value, result.failAt) || result.failAt < 0 || result.failAt > 19) {
        error = fmt::format("bad --autoplay plan: failAt '{}' is not a level index between 0 and 19", value);
        return std::nullopt;
      }
    } else if (key == "retry") {
      if (value == "nuts") {
        result.retry = AutoplayPlan::Retry::Nuts;
      } else if (value == "video") {
        result.retry = AutoplayPlan::Retry::Video;
      } else if (value == "no") {
        result.retry = AutoplayPlan::Retry::No;
      } else {
        error = fmt::format("bad --autoplay plan: retry '{}' is not nuts, video or no", value);
        return std::nullopt;
      }
    } else if (key == "end") {
      if (value == "menu") {
        result.end = AutoplayPlan::End::Menu;
      } else if (value == "next") {
        result.end = AutoplayPlan::End::Next;
      } else {
        error = fmt::format("bad --autoplay plan: end '{}' is not menu or next", value);
        return std::nullopt;
      }
    } else {
      error = fmt::format("bad --autoplay plan: unknown key '{}'", key);
      return std::nullopt;
    }
  }
  // A flag is needed because 0 is a valid chapter, so the value alone cannot show whether one was
  // given.
  if (!haveChapter) {
    error = "bad --autoplay plan: chapter=C is required";
    return std::nullopt;
  }
  return result;
}

// Zero is allowed for x and y but not for the sizes, so the loop checks what all four share and
// the test after it checks the rest.
std::optional<Engine::Rect> ParseSafeArea(std::string_view text, std::string& error) {
  float values[4] = {0, 0, 0, 0};
  std::size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    // The fourth item takes everything that is left, so in "0,0,10,10,5" it is "10,5" and fails
    // for not being one number.
    const std::size_t comma = i < 3 ? text.find(',', start) : text.size();
    const std::string_view item =
        comma == std::string_view::npos ? std::string_view() : text.substr(start, comma - start);
    const auto [at, failure] = std::from_chars(item.data(), item.data() + item.size(), values[i]);
    // NaN compares false with both bounds, so the finite test is what stops it.
    if (item.empty() || failure != std::errc() || at != item.data() + item.size() || !std::isfinite(values[i]) ||
        values[i] < 0 || values[i] > 16384) {
      error = fmt::format("bad --safe-area '{}': expected x,y,w,h in pixels, e.g. 0,0,1080,1800", text);
      return std::nullopt;
    }
    // A missing comma has produced an empty item and returned above, so comma is a real position
    // here.
    start = comma + 1;
  }
  if (values[2] <= 0 || values[3] <= 0) {
    error = fmt::format("bad --safe-area '{}': the width and height must be above 0", text);
    return std::nullopt;
  }
  return Engine::Rect{values[0], values[1], values[2], values[3]};
}

// The result is all or nothing: the first bad line discards the steps before it and is named in
// error. A text without steps gives an empty list, not null.
std::optional<std::vector<ScriptStep>> ParseScript(std::string_view text, std::string& error) {
  using Kind = ScriptStep::Kind;
  // A new verb needs an entry here and a case in the switch below. Verbs are matched exactly,
  // including their case.
  static constexpr std::pair<std::string_view, Kind> KINDS[] = {
      {"tap", Kind::Tap},     {"touch", Kind::Touch},  {"type", Kind::Type}, {"wait", Kind::Wait},
      {"until", Kind::Until}, {"shot", Kind::Shot},    {"quit", Kind::Quit}, {"caption", Kind::Caption},
      {"back", Kind::Back},   {"locate", Kind::Locate}};
  // A day of game time is more than any script waits for; beyond it a number is a typing error.
  constexpr double LONGEST_WAIT = 86400;

  std::vector<ScriptStep> steps;
  int number = 0;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Counted before blank lines and comments are skipped, so the number matches what an editor
    // shows.
    ++number;
    // On a blank line nothing is found, and min makes this remove the whole line.
    line.remove_prefix(std::min(line.find_first_not_of(SPACE), line.size()));
    // If nothing is left, npos + 1 wraps to 0 and the length to remove is 0 as well.
    line.remove_suffix(line.size() - (line.find_last_not_of(SPACE) + 1));
    // A # starts a comment only as the first character of the trimmed line; later in a step it is
    // part of the text.
    if (line.empty() || line.front() == '#') continue;

    // Words one by one; `rest` is what follows the words taken so far.
    std::string_view rest = line;
    // Gives an empty string when no word is left. It also skips the blanks after the word, so
    // rest.empty() tells the cases below whether anything extra follows.
    const auto word = [&rest] {
      rest.remove_prefix(std::min(rest.find_first_not_of(SPACE), rest.size()));
      const std::size_t length = std::min(rest.find_first_of(SPACE), rest.size());
      const std::string_view taken = rest.substr(0, length);
      rest.remove_prefix(length);
      rest.remove_prefix(std::min(rest.find_first_not_of(SPACE), rest.size()));
      return std::string(taken);
    };
    // Returning nullopt lets a case set the error and leave the function in one statement.
    const auto fail = [&](const std::string& reason) {
      error = fmt::format("script line {}: {}", number, reason);
      return std::nullopt;
    };
    // Unlike ParsePositive this accepts 0, so "wait 0" is a valid step.
    const auto seconds = [](const std::string& given, double& out) {
      return ParseNumber(given, out) && std::isfinite(out) && out >= 0 && out <= LONGEST_WAIT;
    };

    const std::string verb = word();
    const auto* kind = std::find_if(std::begin(KINDS), std::end(KINDS), [&](const auto& k) { return k.first == verb; });
    if (kind == std::end(KINDS)) return fail(fmt::format("unknown step '{}'", verb));
    ScriptStep step;
    step.kind = kind->second;
    // Kept in the step so that it can still be traced to its script line after parsing.
    step.line = number;
    switch (step.kind) {
      case Kind::Tap:
        step.name = word();
        if (step.name.empty() || !rest.empty()) return fail("tap needs one object name: tap NAME");
        break;
      case Kind::Touch: {
        // Declarators in one declaration run from left to right, so x gets the first word. As two
        // arguments of one call their order would not be fixed.
        const std::string x = word(), y = word();
        if (!ParseNumber(x, step.point.x) || !ParseNumber(y, step.point.y) || !std::isfinite(step.point.x) ||
            !std::isfinite(step.point.y) || !rest.empty())
          return fail("touch needs a point in screen pixels: touch X Y");
        break;
      }
      case Kind::Type:
        step.name = word();
        // The text is the rest of the line and keeps its inner spaces: "type Field two words"
        // gives the name "Field" and the text "two words".
        step.text = std::string(rest);
        if (step.name.empty() || step.text.empty()) return fail("type needs a field and a text: type NAME TEXT");
        break;
      case Kind::Wait:
        // word() must run before rest is tested, which the left-to-right order of || guarantees.
        if (!seconds(word(), step.seconds) || !rest.empty())
          return fail("wait needs seconds of game time: wait SECONDS");
        break;
      case Kind::Until: {
        step.name = word();
        // The default is set first and overwritten when a limit follows: "until Panel" waits up to
        // 5 seconds, "until Panel 0.5" half a second.
        step.seconds = 5;
        const std::string limit = word();
        if (step.name.empty() || (!limit.empty() && !seconds(limit, step.seconds)) || !rest.empty())
          return fail("until needs an object name and may have a time limit: until NAME [SECONDS]");
        break;
      }
      case Kind::Shot:
        // Takes the rest of the line instead of one word, so a file name may contain spaces.
        step.name = std::string(rest);
        if (step.name.empty()) return fail("shot needs a file: shot FILE");
        break;
      case Kind::Quit:
        if (!rest.empty()) return fail("quit takes nothing after it");
        break;
      case Kind::Back:
        if (!rest.empty()) return fail("back takes nothing after it");
        break;
      case Kind::Caption:
        // An empty name is valid here and means that the caption is hidden.
        step.name = word();
        if (!rest.empty()) return fail("caption takes one text key, or none to hide it: caption [KEY]");
        break;
      case Kind::Locate:
        step.name = word();
        if (step.name.empty() || !rest.empty()) return fail("locate needs one object name: locate NAME");
        break;
    }
    steps.push_back(std::move(step));
  }
  return steps;
}

// Expects the arguments without the program's name, since the first element is already read as an
// option. A repeated option with a value takes the last one. After an error the options hold what
// was read before it, so the caller must look at error first.
ParseResult ParseCommandLine(const std::vector<std::string>& arguments) {
  ParseResult result;
  CommandLine& options = result.options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    // Takes the next argument whatever it looks like, which lets "-" be a value. Moving i forward
    // keeps the loop from reading the value as an option; the option reference still names the one
    // being handled.
    const auto value = [&](std::string& out) {
      if (i + 1 >= arguments.size()) {
        result.error = fmt::format("option {} needs a value", option);
        return false;
      }
      out = arguments[++i];
      return true;
    };
    // An empty folder or file name would quietly mean the default one, or none at all.
    const auto path = [&](std::string& out, const char* what) {
      // value has already set the error in this case.
      if (!value(out)) return false;
      if (!out.empty()) return true;
      result.error = fmt::format("bad {} '': expected {}", option, what);
      return false;
    };
    std::string text;
    if (option == "--headless") {
      options.headless = true;
    } else if (option == "--help" || option == "-h") {
      options.help = true;
    } else if (option == "--data-dir") {
      if (!path(options.dataDir, "a folder")) return result;
    } else if (option == "--config-dir") {
      if (!path(options.configDir, "a folder")) return result;
    } else if (option == "--assets") {
      if (!path(options.assetsDir, "a folder")) return result;
    } else if (option == "--screenshot") {
      if (!path(options.screenshot, "a file name")) return result;
    } else if (option == "--drawn-pictures") {
      if (!path(options.drawnPictures, "a file name")) return result;
    } else if (option == "--window") {
      if (!value(text)) return result;
      // The first x splits the text: "540x960" gives 540 and 960, while a second x would be left
      // in the height and make it fail.
      const std::size_t x = text.find('x');
      Engine::Vector2Int size;
      if (x == std::string::npos || !ParseNumber(text.substr(0, x), size.x) ||
          !ParseNumber(text.substr(x + 1), size.y) || size.x > MAX_WINDOW_SIDE || size.y > MAX_WINDOW_SIDE) {
        result.error =
            fmt::format("bad --window '{}': expected WxH, each side at most {}, e.g. 540x960", text, MAX_WINDOW_SIDE);
        return result;
      }
      // Zero and negative sides pass the test above and are refused here.
      if (size.x < Style::MINIMUM_WINDOW.x || size.y < Style::MINIMUM_WINDOW.y) {
        result.error = fmt::format("bad --window '{}': the smallest window is {}x{}", text, Style::MINIMUM_WINDOW.x,
                                   Style::MINIMUM_WINDOW.y);
        return result;
      }
      options.window = size;
    } else if (option == "--seed") {
      std::uint64_t seed = 0;
      if (!value(text)) return result;
      // The type is unsigned, so a minus sign is refused instead of wrapping to a huge seed.
      if (!ParseNumber(text, seed)) {
        result.error = fmt::format("bad --seed '{}': expected a whole number", text);
        return result;
      }
      options.seed = seed;
    } else if (option == "--frames") {
      long frames = 0;
      if (!value(text)) return result;
      // A count of 0 is accepted.
      if (!ParseNumber(text, frames) || frames < 0) {
        result.error = fmt::format("bad --frames '{}': expected a count of frames", text);
        return result;
      }
      options.frames = frames;
    } else if (option == "--seconds" || option == "--frame-time") {
      double seconds = 0;
      if (!value(text)) return result;
      if (!ParsePositive(text, seconds)) {
        result.error = fmt::format("bad {} '{}': expected seconds above 0", option, text);
        return result;
      }
      // The two options share the parsing, but the limits on frame length do not apply to the
      // total running time.
      if (option == "--seconds") {
        options.seconds = seconds;
      } else if (seconds < MIN_FRAME_TIME || seconds > MAX_FRAME_TIME) {
        result.error =
            fmt::format("bad --frame-time '{}': expected seconds from {} to {}", text, MIN_FRAME_TIME, MAX_FRAME_TIME);
        return result;
      } else {
        options.frameTime = seconds;
      }
    } else if (option == "--ads") {
      if (!value(text)) return result;
      std::string reason;
      // The reason goes to its own string so that the message can put the option and its text
      // before it. ParseSafeArea and ParseAutoplayPlan build complete messages and write to
      // result.error directly.
      options.ads = Engine::AdSimulation::Parse(text, reason);
      if (!options.ads) {
        result.error = fmt::format("bad --ads '{}': {}", text, reason);
        return result;
      }
    } else if (option == "--safe-area") {
      if (!value(text)) return result;
      options.safeArea = ParseSafeArea(text, result.error);
      if (!options.safeArea) return result;
    } else if (option == "--services") {
      if (!value(options.servicesUrl)) return result;
      // Check answers with the reason for a refusal, and an empty string means the address is
      // accepted.
      if (const std::string refused = Engine::UrlPolicy::Check(options.servicesUrl); !refused.empty()) {
        result.error = fmt::format("bad --services '{}': {}", options.servicesUrl, refused);
        return result;
      }
    } else if (option == "--record-frames") {
      if (!path(options.recordFrames, "a file name")) return result;
    } else if (option == "--record-sounds") {
      if (!path(options.recordSounds, "a file name")) return result;
    } else if (option == "--play-video") {
      if (!path(options.playVideo, "a video file")) return result;
    } else if (option == "--script") {
      if (!path(options.script, "a file name, or - for standard input")) return result;
    } else if (option == "--autoplay") {
      if (!value(text)) return result;
      options.autoplay = ParseAutoplayPlan(text, result.error);
      if (!options.autoplay) return result;
    } else {
      // Bare words end here too, as there are no positional arguments.
      result.error = fmt::format("unknown option '{}'", option);
      return result;
    }
  }
  // Each option has been judged alone; combinations of options are not checked here.
  return result;
}

// Call this before anything changes the working directory, or relative paths would point
// elsewhere. It stops at the first failure, when earlier paths may already be rewritten. The video
// is left out because a relative name for it refers to the asset folder, and a script of "-" stays
// as it is because it means standard input.
bool ResolvePaths(CommandLine& options, std::string& error) {
  return MakeAbsolute(options.dataDir, "--data-dir", error) && MakeAbsolute(options.configDir, "--config-dir", error) &&
         MakeAbsolute(options.assetsDir, "--assets", error) &&
         MakeAbsolute(options.screenshot, "--screenshot", error) &&
         MakeAbsolute(options.drawnPictures, "--drawn-pictures", error) &&
         MakeAbsolute(options.recordFrames, "--record-frames", error) &&
         MakeAbsolute(options.recordSounds, "--record-sounds", error) &&
         (options.script == "-" || MakeAbsolute(options.script, "--script", error));
}
