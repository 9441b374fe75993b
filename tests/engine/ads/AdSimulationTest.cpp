/*
 * Checks how a simulated ad setup is read from text, written back as text and taken from the
 * settings. The text is a mode followed by optional settings separated by commas, and a setting
 * left out keeps its default. Parse reports a refusal through an empty result and an error text,
 * while FromSettings falls back to the default setup and logs a warning.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/ads/AdSimulation.h"
#include "engine/services/SettingsStore.h"
#include "support/TempDir.h"

namespace {

using Engine::AdSimulation;
using Mode = AdSimulation::Mode;

TEST(AdSimulation, ReadsEveryModeWithOptionalLatencyAndLength) {
  struct Case {
    const char* text;
    AdSimulation expected;
  };
  // Where a row leaves out a setting, its default is expected: 0.5 for latency, 5 for length. The
  // settings may come in either order. Latencies of 0 and 60 and a length of 600 must pass, while
  // the next test has 61 and 601 refused.
  const Case cases[] = {
      {"fill", {Mode::Fill, 0.5f, 5.0f}},
      {"nofill,latency=0", {Mode::NoFill, 0.0f, 5.0f}},
      {"failshow,length=2.5,latency=1", {Mode::FailShow, 1.0f, 2.5f}},
      {"failinit,latency=60", {Mode::FailInit, 60.0f, 5.0f}},
      {"unsupported,length=600", {Mode::Unsupported, 0.5f, 600.0f}},
      {"fill,banner=off", {Mode::Fill, 0.5f, 5.0f, false}},
      {"nofill,banner=on,latency=1", {Mode::NoFill, 1.0f, 5.0f, true}},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto parsed = AdSimulation::Parse(c.text, error);
    // Stops the test here on failure, because the result is dereferenced next.
    ASSERT_TRUE(parsed) << c.text << ": " << error;
    EXPECT_EQ(*parsed, c.expected) << c.text;
    // What ToString writes reads back the same.
    EXPECT_EQ(AdSimulation::Parse(parsed->ToString(), error), parsed) << parsed->ToString();
  }
}

TEST(AdSimulation, RefusesWhatItCannotReadAndSaysWhy) {
  struct Case {
    // Owns its characters, since the last row is put together at run time.
    std::string text;
    const char* reason;
  };
  // Modes are case sensitive, a trailing comma counts as an empty setting, and a number must fill
  // the whole value, so "1s" fails. The last row has 312 characters and is refused for its length,
  // not for its number.
  const Case cases[] = {
      {"", "unknown ad mode ''"},
      {"sometimes", "unknown ad mode 'sometimes'"},
      {"Fill", "unknown ad mode 'Fill'"},
      {"fill,", "unknown ad setting ''"},
      {"fill,speed=2", "unknown ad setting 'speed=2'"},
      {"fill,latency", "bad ad latency ''"},
      {"fill,latency=-1", "bad ad latency '-1'"},
      {"fill,latency=61", "bad ad latency '61'"},
      {"fill,latency=nan", "bad ad latency 'nan'"},
      {"fill,latency=1s", "bad ad latency '1s'"},
      {"fill,length=0", "bad ad length '0'"},
      {"fill,length=601", "bad ad length '601'"},
      {"fill,banner", "unknown ad setting 'banner'"},
      {"fill,banner=no", "unknown ad setting 'banner=no'"},
      {"fill,length=" + std::string(300, '1'), "longer than 200 characters"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(AdSimulation::Parse(c.text, error)) << c.text;
    // Looks for a part of the message only, because the text may go on, for instance with the list
    // of expected modes.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " gave: " << error;
  }
}

TEST(AdSimulation, TheSettingsEntryIsUsedWhenValidAndLoggedAndIgnoredOtherwise) {
  ::Test::TempDir dir;
  Engine::SettingsStore settings(dir / "settings.json");
  Engine::LogCapture log;

  EXPECT_EQ(AdSimulation::FromSettings(settings), AdSimulation{});

  settings.SetString(AdSimulation::SETTINGS_KEY, "nofill,latency=2");
  EXPECT_EQ(AdSimulation::FromSettings(settings), (AdSimulation{Mode::NoFill, 2.0f, 5.0f}));
  // Covers both reads so far: neither an absent entry nor a valid one may log anything.
  EXPECT_TRUE(log.lines().empty());

  settings.SetString(AdSimulation::SETTINGS_KEY, "always");
  EXPECT_EQ(AdSimulation::FromSettings(settings), AdSimulation{});
  // Replaces the text under the same key with a number, which is refused for its type before there
  // is anything to parse.
  settings.SetInt(AdSimulation::SETTINGS_KEY, 3);
  EXPECT_EQ(AdSimulation::FromSettings(settings), AdSimulation{});
  // Exactly one warning for each of the two bad reads, in the order they were made.
  EXPECT_EQ(log.lines(),
            (std::vector<Engine::LogLine>{
                {Engine::LogLevel::Warning,
                 "Ignoring the setting ads.simulation: unknown ad mode 'always': expected fill, nofill, failshow, "
                 "failinit or unsupported"},
                {Engine::LogLevel::Warning, "Ignoring the setting ads.simulation: it is empty or not a text"},
            }));
}

}  // namespace
