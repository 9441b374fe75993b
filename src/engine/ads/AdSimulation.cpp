/*
 * Converts ad simulation settings between a line of text, such as "nofill,latency=2,banner=off",
 * and an AdSimulation. The mode comes first and one table gives its spelling in both directions;
 * the settings after it may come in any order. Parse explains a rejected text through its error
 * argument, and FromSettings logs that reason and falls back to the defaults.
 */
#include "engine/ads/AdSimulation.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "engine/Log.h"
#include "engine/services/SettingsStore.h"

namespace Engine {

namespace {

constexpr std::array<std::pair<const char*, AdSimulation::Mode>, 5> MODES{{
    {"fill", AdSimulation::Mode::Fill},
    {"nofill", AdSimulation::Mode::NoFill},
    {"failshow", AdSimulation::Mode::FailShow},
    {"failinit", AdSimulation::Mode::FailInit},
    {"unsupported", AdSimulation::Mode::Unsupported},
}};

// The whole text must be one number: from_chars stops at the "s" of "2s", so the end check rejects
// it. It also accepts "inf" and "nan", which the finite check turns away. On failure `out` is left
// as it was.
bool ParseSeconds(std::string_view text, float minimum, bool minimumAllowed, float maximum, float& out) {
  float value = 0;
  const auto [at, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || at != text.data() + text.size() || text.empty() || !std::isfinite(value)) return false;
  if (value < minimum || (!minimumAllowed && value == minimum) || value > maximum) return false;
  out = value;
  return true;
}

}  // namespace

const char* AdSimulation::Name(Mode mode) {
  for (const auto& [name, value] : MODES)
    if (value == mode) return name;
  return "fill";
}

std::string AdSimulation::ToString() const {
  // The banner part is written only when the banner is off.
  return fmt::format("{},latency={},length={}{}", Name(mode), latency, adLength, banner ? "" : ",banner=off");
}

std::optional<AdSimulation> AdSimulation::Parse(std::string_view text, std::string& error) {
  if (text.size() > MAX_TEXT_LENGTH) {
    error = fmt::format("ad simulation '{}...' is longer than {} characters", text.substr(0, 20), MAX_TEXT_LENGTH);
    return std::nullopt;
  }
  AdSimulation result;
  // Without a comma this is the text's length, so the whole text is the mode and the loop below is
  // skipped.
  const std::size_t firstComma = std::min(text.find(','), text.size());
  const std::string_view modeName = text.substr(0, firstComma);
  bool known = false;
  for (const auto& [name, value] : MODES) {
    if (modeName == name) {
      result.mode = value;
      known = true;
    }
  }
  if (!known) {
    error = fmt::format("unknown ad mode '{}': expected fill, nofill, failshow, failinit or unsupported", modeName);
    return std::nullopt;
  }
  std::size_t start = firstComma + 1;
  // The last item sets start to one past the size, which ends the loop. A trailing comma, as in
  // "fill,", still yields one empty item, rejected as an unknown setting.
  while (start <= text.size() && firstComma < text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string_view item = text.substr(start, comma - start);
    start = comma + 1;
    const std::size_t equals = item.find('=');
    const std::string_view key = item.substr(0, equals);
    // A key without "=" gets an empty value, which ParseSeconds refuses. A repeated key overwrites
    // the earlier one.
    const std::string_view value = equals == std::string_view::npos ? std::string_view() : item.substr(equals + 1);
    if (key == "latency") {
      if (!ParseSeconds(value, 0, true, MAX_LATENCY, result.latency)) {
        error = fmt::format("bad ad latency '{}': expected seconds from 0 to {}", value, MAX_LATENCY);
        return std::nullopt;
      }
    } else if (key == "length") {
      if (!ParseSeconds(value, 0, false, MAX_AD_LENGTH, result.adLength)) {
        error = fmt::format("bad ad length '{}': expected seconds above 0 up to {}", value, MAX_AD_LENGTH);
        return std::nullopt;
      }
    } else if (key == "banner" && (value == "on" || value == "off")) {
      result.banner = value == "on";
    } else {
      error = fmt::format("unknown ad setting '{}': expected latency=S, length=S or banner=on|off", item);
      return std::nullopt;
    }
  }
  return result;
}

AdSimulation AdSimulation::FromSettings(const SettingsStore& settings) {
  if (!settings.HasKey(SETTINGS_KEY)) return {};
  const std::string text = settings.GetString(SETTINGS_KEY);
  std::string error;
  if (const auto parsed = Parse(text, error)) return *parsed;
  // Replaces Parse's complaint about an unknown mode '', which would not tell the reader much.
  if (text.empty()) error = "it is empty or not a text";
  Log::Warning("Ignoring the setting {}: {}", SETTINGS_KEY, error);
  return {};
}

}  // namespace Engine
