#include "game/screens/HelpVideo.h"

#include <string>
#include <system_error>

#include "engine/Resources.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/video/VideoPlayer.h"
#include "game/audio/AudioManager.h"

namespace {

// A code becomes part of a file name, so only a plain one ("fr", "pt-BR") is taken.
bool IsPlainCode(std::string_view code) {
  if (code.empty() || code.size() > 16) return false;
  for (const char c : code)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-')) return false;
  return true;
}

}  // namespace

std::filesystem::path HelpVideo::FileFor(std::string_view languageCode) {
  // For "fr" this looks for ChimpTolvi_fr.mp4 under the resource root but returns the bare name,
  // as the fallback does. English skips the disk check.
  if (IsPlainCode(languageCode) && languageCode != "en") {
    const std::string own = "ChimpTolvi_" + std::string(languageCode) + ".mp4";
    // With an error code, a failed disk query counts as no file instead of throwing.
    std::error_code error;
    if (std::filesystem::is_regular_file(Engine::Resources::root() / own, error)) return own;
  }
  return FILE_NAME;
}

void HelpVideo::Play(const Engine::Object* owner, std::function<void()> onEnd) {
  const std::string language =
      Engine::LocalizationSettings::isInitialized() ? Engine::LocalizationSettings::SelectedLocale().code : "";
  // The video has its own sound: the music waits for it.
  AudioManager::Instance()->pauseMusic(true);
  Engine::VideoPlayer::Play(
      FileFor(language), owner,
      [onEnd = std::move(onEnd)] {
        AudioManager::Instance()->pauseMusic(false);
        if (onEnd) onEnd();
      },
      AudioManager::Instance()->isSoundOn());
}
