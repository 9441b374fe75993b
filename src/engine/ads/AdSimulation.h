#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class SettingsStore;

// How the simulated ad network behaves, for tests and demos: whether it fills, where it fails, how
// long its requests take and how long an ad runs, all in game time. Written as
// "MODE[,latency=S][,length=S][,banner=off]", both on the command line and in the settings entry.
struct AdSimulation {
  enum class Mode {
    Fill,         // every request succeeds
    NoFill,       // initialises, but no placement ever loads
    FailShow,     // loads, but every show fails
    FailInit,     // initialisation fails
    Unsupported,  // the device does not support the network
  };

  static constexpr const char* SETTINGS_KEY = "ads.simulation";
  static constexpr float DEFAULT_LATENCY = 0.5f;
  static constexpr float DEFAULT_AD_LENGTH = 5.0f;
  static constexpr float MAX_LATENCY = 60.0f;
  static constexpr float MAX_AD_LENGTH = 600.0f;
  // Far longer than any valid text; longer input is refused before it is split.
  static constexpr std::size_t MAX_TEXT_LENGTH = 200;

  Mode mode = Mode::Fill;
  float latency = DEFAULT_LATENCY;
  float adLength = DEFAULT_AD_LENGTH;
  // Off: the banner is never shown (as with no fill) and no strip is kept for it, for films of play.
  bool banner = true;

  // Null with the reason in error when the text is not of the form above.
  static std::optional<AdSimulation> Parse(std::string_view text, std::string& error);
  // The entry under SETTINGS_KEY, or the defaults without one; a bad entry is logged and ignored.
  static AdSimulation FromSettings(const SettingsStore& settings);

  static const char* Name(Mode mode);
  // The form Parse reads, e.g. "nofill,latency=0.5,length=5"; banner=off only when it is.
  std::string ToString() const;

  bool operator==(const AdSimulation&) const = default;
};

}  // namespace Engine
