/*
 * Forwards the component's per-frame update to the localization facility.
 */
#include "engine/localization/LocalizationPump.h"

#include "engine/internal/LocalizationInternal.h"

namespace Engine {

void LocalizationPump::Update() { internal::UpdateLocalization(); }

}  // namespace Engine
