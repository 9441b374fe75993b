#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace Engine {
class Object;
}

// The help video, made from the game at build time: "ChimpTolvi.mp4" in the asset folder, with its
// captions in English, and where the build made them, one per language as "ChimpTolvi_<code>.mp4".
class HelpVideo {
 public:
  static constexpr const char* FILE_NAME = "ChimpTolvi.mp4";

  // The file for a language: its own video when there is one, else the English one.
  static std::filesystem::path FileFor(std::string_view languageCode);
  // Plays the video of the selected language full screen, silent while the game's sound is off;
  // `onEnd` (dying with `owner`) runs when it is over, ended by a touch, or could not be played.
  static void Play(const Engine::Object* owner, std::function<void()> onEnd = {});
};
