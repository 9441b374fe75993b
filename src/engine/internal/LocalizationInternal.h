#pragma once

namespace Engine::internal {

// Hands loaded tables over and completes waiting lookups; LocalizationPump calls it every frame.
void UpdateLocalization();
// Whether UpdateLocalization has work to do: a table being read, a lookup waiting.
bool LocalizationBusy();
// Makes sure the current scene has a LocalizationPump while lookups wait.
void EnsureLocalizationPump();

}  // namespace Engine::internal
