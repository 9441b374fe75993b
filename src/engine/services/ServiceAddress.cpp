/*
 * Answers from a base address shared by the whole process when one is set, and otherwise from the
 * main settings store, asked again on each call.
 */
#include "engine/services/ServiceAddress.h"

#include "engine/Log.h"
#include "engine/services/SettingsStore.h"

namespace Engine {

namespace {
std::string& StandIn() {
  static std::string base;
  return base;
}
}  // namespace

std::string ServiceAddress::Get(std::string_view settingKey, std::string_view tail) {
  if (!StandIn().empty()) return StandIn() + std::string(tail);
  std::string address = SettingsStore::Main().GetString(settingKey);
  if (!address.empty() && !address.ends_with(tail))
    Log::Warning("The setting {} does not end in {}: {}", settingKey, tail, address);
  return address;
}

// A tail brings its own slash, so trailing ones go; a base of "/" alone becomes empty and counts
// as none.
void ServiceAddress::UseStandIn(std::string base) {
  while (base.ends_with('/')) base.pop_back();
  StandIn() = std::move(base);
}

}  // namespace Engine
