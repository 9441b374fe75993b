#pragma once

namespace Engine {
class Scene;
}

// Adds the sound channels and the language objects to the scene being built: the audio
// controller (before the game's AudioManager, which registers its sounds on it), the pump of the
// localization facility, the text registry and the language manager. Starts loading the string
// tables. Call it inside BeginBuild/EndBuild, after the event bus and the progress store exist
// and before the AudioManager is created.
void BuildAudioAndLanguage(Engine::Scene& scene);
