#include "zv/audio/AudioController.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/services/SettingsStore.h"

namespace ZV::Audio {

namespace {

constexpr const char* SOUND_ON_KEY = "soundOn";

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
  if (effect == listEffect.end()) {
    Engine::Log::Error("[ZV] Sound Effect <{}> is not registered", name);
    return;
  }
  if (isMute()) return;
  GetFreeAudioSource();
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
  if (!audioSourceAmbient) return;
  if (audioSourceAmbient->clip == ambient->second && audioSourceAmbient->isPlaying()) return;
  if (isMute()) return;
  audioSourceAmbient->clip = ambient->second;
  audioSourceAmbient->loop = true;
  audioSourceAmbient->Play();
}

void AudioController::ToggleSound() {
  Engine::SettingsStore& store = Engine::SettingsStore::Main();
  store.SetInt(SOUND_ON_KEY, 1 - store.GetInt(SOUND_ON_KEY, 1));
  store.Save();
  SetAllAudioSourceLevelsTo(isMute() ? 0.0f : VOLUME_ON);
}

void AudioController::SetAllAudioSourceLevelsTo(float value) {
  if (audioSources.empty()) {
    Engine::Log::Error("Audio Controller Instance should be called to register game sounds");
    return;
  }
  for (const auto& source : audioSources)
    if (source) source->volume(value);
  if (audioSourceAmbient) audioSourceAmbient->volume(value);
}

}  // namespace ZV::Audio
