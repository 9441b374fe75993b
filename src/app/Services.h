#pragma once

namespace Engine {
class Scene;
}

// Adds the sound channels and the language objects to the scene being built: the audio
// controller, the pump of the localization facility, the text registry, the language manager and
// the game's AudioManager, which registers its sounds on the controller. Starts loading the string
// tables. The text registry reads the stored language when it wakes, so the progress store exists
// first. Call it inside BeginBuild/EndBuild.
void BuildServices(Engine::Scene& scene);
