#include "game/audio/AudioManager.h"

#include "engine/Log.h"

void AudioManager::Play(std::string_view effect) { Engine::Log::Info("Sound effect {}", effect); }
