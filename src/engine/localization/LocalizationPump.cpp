#include "engine/localization/LocalizationPump.h"

#include "engine/localization/LocalizationSettings.h"

namespace Engine {

void LocalizationPump::Update() { LocalizationSettings::Update(); }

}  // namespace Engine
