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
// "soundOn" (absent counts as on). The ambient channel carries music, which has a switch of its own
// beside it ("musicOn", absent counts as on), is heard only while both are on, and steps back
// while an effect plays.
class AudioController : public ZV::Singleton::Singleton<AudioController> {
 public:
  // The channels the controller of this run makes when it wakes.
  static int& audioSourceCount() { return Engine::PerRun<State>().audioSourceCount; }
  static constexpr float VOLUME_ON = 0.6f;
  // The ambient channel's share of its volume while an effect plays.
  static constexpr float AMBIENT_DUCKED = 0.4f;
  // Seconds the ambient takes to step back under an effect, and to come up again after it.
  static constexpr float DUCK_DOWN_SECONDS = 0.06f;
  static constexpr float DUCK_UP_SECONDS = 0.45f;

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
  // Loops the ambient sound; asking again for the one already playing leaves it running. The loop
  // asked for is remembered while sound or music is off, and starts when both are on again.
  void PlaySoundAmbient(std::string_view name);
  // Stops the ambient loop and forgets it.
  void StopSoundAmbient();
  // Holds the ambient loop silent (a video with its own sound is playing) and lets it go again.
  void PauseSoundAmbient(bool paused);
  // Flips "soundOn", writes the settings store to disk at once and sets every channel's volume;
  // the ambient loop stops with the sound and comes back with it.
  void ToggleSound();
  bool isMute() const;
  // Flips "musicOn", writes the settings store to disk at once, and starts or stops the ambient loop.
  void ToggleMusic();
  bool isMusicOn() const;
  // The ambient loop asked for, or empty.
  const std::string& ambientWanted() const { return _ambientWanted; }

  // Selects the first effect channel that is not playing into audioSourceSelected(), or none.
  void GetFreeAudioSource();

  // The music is lowered and raised under the effects frame by frame; otherwise nothing is due (a
  // loop waiting for a locked browser starts with the touch that unlocks it).
  double IdleFor() const override;

 protected:
  // Runs when the component is created: makes the five channels on this object.
  void Awake() override;
  // Runs before the first frame: every channel at the "on" volume, whatever the switch says, since
  // a muted switch already keeps effects from starting.
  void Start() override;
  // Runs every frame: starts the loop asked for where the device could not start it yet (a sound
  // card still opening, a browser not yet unlocked), and lowers it under the effects.
  void Update() override;

 private:
  struct State : Engine::RunState {
    int audioSourceCount = 5;
    Engine::Ref<Engine::AudioSource> audioSourceSelected;
  };

  void SetAllAudioSourceLevelsTo(float value);
  bool AmbientAudible() const;
  // Puts the loop asked for on the ambient channel, when it may be heard and is not playing yet.
  void StartAmbient();
  void StopAmbientChannel();

  std::string _ambientWanted;
  bool _ambientPaused = false;
  float _level = VOLUME_ON;  // the volume last set on every channel
  float _duck = 1;           // the ambient's share of _level, 1 when no effect plays
};

}  // namespace ZV::Audio
