/*
 * Plays named clips on a fixed set of channels, one looping ambient and up to four for effects.
 * Clips have to be registered by name before they can be played. The ambient loop asked for is
 * kept as a name apart from the channel, so the switches, the pause and the frame update can stop
 * the channel and later start the same loop again. The ambient volume is the product of a common
 * level and a ducking share that moves while effects play.
 */
#include "zv/audio/AudioController.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/services/SettingsStore.h"

namespace ZV::Audio {

namespace {

constexpr const char* SOUND_ON_KEY = "soundOn";
constexpr const char* MUSIC_ON_KEY = "musicOn";

}  // namespace

void AudioController::Awake() {
  for (int i = 0; i < audioSourceCount(); ++i) gameObject()->AddComponent<Engine::AudioSource>()->playOnAwake = false;

  std::vector<Engine::AudioSource*> channels;
  for (const auto& component : gameObject()->components())
    if (auto* source = dynamic_cast<Engine::AudioSource*>(component.get())) channels.push_back(source);
  // The first channel is the ambient one, the next four carry effects.
  constexpr std::size_t EFFECT_CHANNELS = 4;
  if (channels.empty()) return;
  audioSourceAmbient = channels.front();
  // With five channels the range runs from index 1 up to 5, giving four effect channels; with
  // three it gives two. The min keeps the end inside the list when fewer were made.
  audioSources.assign(channels.begin() + 1,
                      channels.begin() + static_cast<std::ptrdiff_t>(std::min(channels.size(), EFFECT_CHANNELS + 1)));
}

void AudioController::Start() { SetAllAudioSourceLevelsTo(VOLUME_ON); }

void AudioController::RegisterSoundEffect(const std::string& name, std::string_view resourcePath) {
  listEffect[name] = Engine::Resources::Load<Engine::AudioClip>(resourcePath);
}

void AudioController::RegisterSoundAmbient(const std::string& name, std::string_view resourcePath) {
  listAmbient[name] = Engine::Resources::Load<Engine::AudioClip>(resourcePath);
}

bool AudioController::isMute() const { return Engine::SettingsStore::Main().GetInt(SOUND_ON_KEY, 1) == 0; }

bool AudioController::isMusicOn() const { return Engine::SettingsStore::Main().GetInt(MUSIC_ON_KEY, 1) != 0; }

// The one test for whether the loop may sound: not paused, sound on and music on. Starting checks
// it again, so lifting one of the three does not override the others.
bool AudioController::AmbientAudible() const { return !_ambientPaused && !isMute() && isMusicOn(); }

void AudioController::GetFreeAudioSource() {
  audioSourceSelected() = nullptr;
  for (const auto& source : audioSources) {
    if (source && !source->isPlaying()) {
      audioSourceSelected() = source.get();
      return;
    }
  }
}

void AudioController::PlaySoundEffect(std::string_view name) {
  const auto effect = listEffect.find(name);
  // Checked before the mute switch, so a name that was never registered is logged even with the
  // sound off.
  if (effect == listEffect.end()) {
    Engine::Log::Error("[ZV] Sound Effect <{}> is not registered", name);
    return;
  }
  if (isMute()) return;
  GetFreeAudioSource();
  // When all effect channels are busy the new effect is dropped; one already playing is not cut
  // off.
  if (!audioSourceSelected()) {
    Engine::Log::Warning("[ZV] No free audio source for <{}>", name);
    return;
  }
  audioSourceSelected()->clip = effect->second;
  audioSourceSelected()->Play();
  audioSourceSelected() = nullptr;
}

void AudioController::PlaySoundAmbient(std::string_view name) {
  const auto ambient = listAmbient.find(name);
  if (ambient == listAmbient.end()) {
    Engine::Log::Error("[ZV] Sound Ambient <{}> is not registered", name);
    return;
  }
  // Remembered before the checks below, so a loop asked for while it cannot be heard starts once
  // it can.
  _ambientWanted = name;
  if (!audioSourceAmbient) return;
  if (audioSourceAmbient->clip == ambient->second && audioSourceAmbient->isPlaying()) return;
  if (isMute()) return;
  if (!AmbientAudible()) {
    StopAmbientChannel();
    return;
  }
  StartAmbient();
}

void AudioController::StartAmbient() {
  if (_ambientWanted.empty() || !audioSourceAmbient || !AmbientAudible()) return;
  const auto ambient = listAmbient.find(_ambientWanted);
  if (ambient == listAmbient.end()) return;
  if (audioSourceAmbient->clip == ambient->second && audioSourceAmbient->isPlaying()) return;
  // A loop that gives way to another ends first, so a record of the channel shows where each ends.
  StopAmbientChannel();
  audioSourceAmbient->clip = ambient->second;
  audioSourceAmbient->loop = true;
  audioSourceAmbient->Play();
}

void AudioController::StopAmbientChannel() {
  if (audioSourceAmbient && audioSourceAmbient->isPlaying()) audioSourceAmbient->Stop();
}

void AudioController::StopSoundAmbient() {
  _ambientWanted.clear();
  StopAmbientChannel();
}

void AudioController::PauseSoundAmbient(bool paused) {
  _ambientPaused = paused;
  if (paused) {
    StopAmbientChannel();
  } else {
    StartAmbient();
  }
}

void AudioController::ToggleSound() {
  Engine::SettingsStore& store = Engine::SettingsStore::Main();
  // Swaps 1 and 0; an absent entry counts as 1, so the first toggle turns the sound off.
  store.SetInt(SOUND_ON_KEY, 1 - store.GetInt(SOUND_ON_KEY, 1));
  store.Save();
  // The volumes are set before the loop is started again below, so it comes back at the new level.
  SetAllAudioSourceLevelsTo(isMute() ? 0.0f : VOLUME_ON);
  if (isMute()) {
    StopAmbientChannel();
  } else {
    StartAmbient();
  }
}

void AudioController::ToggleMusic() {
  Engine::SettingsStore& store = Engine::SettingsStore::Main();
  store.SetInt(MUSIC_ON_KEY, isMusicOn() ? 0 : 1);
  store.Save();
  if (AmbientAudible()) {
    StartAmbient();
  } else {
    StopAmbientChannel();
  }
}

void AudioController::Update() {
  if (!audioSourceAmbient) return;
  if (!audioSourceAmbient->isPlaying()) {
    _duck = 1;
    StartAmbient();
    return;
  }
  bool effectPlaying = false;
  for (const auto& source : audioSources) effectPlaying = effectPlaying || (source && source->isPlaying());
  const float target = effectPlaying ? AMBIENT_DUCKED : 1.0f;
  if (_duck == target) return;
  const float seconds = effectPlaying ? DUCK_DOWN_SECONDS : DUCK_UP_SECONDS;
  // The share covers 0.6 in the given seconds whatever the frame rate. At 0.016 s a frame, ducking
  // moves 0.16 a frame: 1, 0.84, 0.68, 0.52, then 0.4. Coming up moves about 0.021 a frame.
  const float step = (1.0f - AMBIENT_DUCKED) * Engine::Time::deltaTime() / seconds;
  // Clamping lands exactly on the target, which the equality test above relies on to stop setting
  // the volume.
  _duck = effectPlaying ? std::max(target, _duck - step) : std::min(target, _duck + step);
  audioSourceAmbient->volume(_level * _duck);
}

// Returns 0 while the loop plays and its share is either moving or about to move, because the fade
// needs an update every frame. Otherwise the base class decides.
double AudioController::IdleFor() const {
  if (!audioSourceAmbient || !audioSourceAmbient->isPlaying()) return Component::IdleFor();
  if (_duck != 1) return 0;
  for (const auto& source : audioSources)
    if (source && source->isPlaying()) return 0;
  return Component::IdleFor();
}

void AudioController::SetAllAudioSourceLevelsTo(float value) {
  if (audioSources.empty()) {
    Engine::Log::Error("Audio Controller Instance should be called to register game sounds");
    return;
  }
  _level = value;
  for (const auto& source : audioSources)
    if (source) source->volume(value);
  // The ducking share is kept, so a change of level during an effect leaves the music lowered: 0.6
  // times 0.4 gives 0.24.
  if (audioSourceAmbient) audioSourceAmbient->volume(value * _duck);
}

}  // namespace ZV::Audio
