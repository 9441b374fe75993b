#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/RunState.h"
#include "zv/singleton/Singleton.h"

namespace Engine {
class AudioClip;
class AudioSource;
}  // namespace Engine

namespace ZV::Audio {

// Owns a small pool of sound channels on its own object (one ambient, four for effects), the
// registries of named sounds and the sound switch, which lives in the settings store under
// "soundOn" (absent counts as on).
class AudioController : public ZV::Singleton::Singleton<AudioController> {
 public:
  // The channels the controller of this run makes when it wakes.
  static int& audioSourceCount() { return Engine::PerRun<State>().audioSourceCount; }
  static constexpr float VOLUME_ON = 0.6f;

  Engine::Ref<Engine::AudioSource> audioSourceAmbient;
  // The effect channels in a fixed order; empty until set-up has made them.
  std::vector<Engine::Ref<Engine::AudioSource>> audioSources;
  // The channel chosen for the effect being started; valid only inside one PlaySoundEffect.
  static Engine::Ref<Engine::AudioSource>& audioSourceSelected() { return Engine::PerRun<State>().audioSourceSelected; }

  // A path that loads nothing stores an empty entry; playing it plays nothing.
  std::map<std::string, const Engine::AudioClip*, std::less<>> listEffect;
  std::map<std::string, const Engine::AudioClip*, std::less<>> listAmbient;

  // Loads the clip and stores it under the name; a name registered again is overwritten.
  void RegisterSoundEffect(const std::string& name, std::string_view resourcePath);
  void RegisterSoundAmbient(const std::string& name, std::string_view resourcePath);

  void PlaySoundEffect(std::string_view name);
  // Loops the ambient sound; asking again for the one already playing leaves it running.
  void PlaySoundAmbient(std::string_view name);
  // Flips "soundOn", writes the settings store to disk at once and sets every channel's volume.
  void ToggleSound();
  bool isMute() const;

  // Selects the first effect channel that is not playing into audioSourceSelected(), or none.
  void GetFreeAudioSource();

 protected:
  // Runs when the component is created: makes the five channels on this object.
  void Awake() override;
  // Runs before the first frame: every channel at the "on" volume, whatever the switch says, since
  // a muted switch already keeps effects from starting.
  void Start() override;

 private:
  struct State : Engine::RunState {
    int audioSourceCount = 5;
    Engine::Ref<Engine::AudioSource> audioSourceSelected;
  };

  void SetAllAudioSourceLevelsTo(float value);
};

}  // namespace ZV::Audio
