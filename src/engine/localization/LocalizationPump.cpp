/*
 * Forwards the per-frame update to the localization state and reports zero idle time while it is
 * busy, infinity otherwise.
 */
#include "engine/localization/LocalizationPump.h"

#include "engine/internal/LocalizationInternal.h"

namespace Engine {

void LocalizationPump::Update() { internal::UpdateLocalization(); }

double LocalizationPump::IdleFor() const {
  return internal::LocalizationBusy() ? 0 : std::numeric_limits<double>::infinity();
}

}  // namespace Engine
