/*
 * Builds a service's address: a non-empty servicesAddress in the configuration wins and gets the
 * tail appended; otherwise the setting is returned unchanged, with a warning when it is not empty
 * and lacks the tail.
 */
#include "engine/services/ServiceAddress.h"

#include "engine/Log.h"
#include "engine/internal/Runtime.h"
#include "engine/services/SettingsStore.h"

namespace Engine {

std::string ServiceAddress::Get(std::string_view settingKey, std::string_view tail) {
  if (const std::string& standIn = internal::Runtime::Get().config.servicesAddress; !standIn.empty())
    return standIn + std::string(tail);
  std::string address = SettingsStore::Main().GetString(settingKey);
  if (!address.empty() && !address.ends_with(tail))
    Log::Warning("The setting {} does not end in {}: {}", settingKey, tail, address);
  return address;
}

}  // namespace Engine
