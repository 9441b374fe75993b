#pragma once

namespace Engine::internal {

// Hands loaded tables over and completes waiting lookups; LocalizationPump calls it every frame.
void UpdateLocalization();
// Makes sure the current scene has a LocalizationPump while lookups wait.
void EnsureLocalizationPump();

}  // namespace Engine::internal
