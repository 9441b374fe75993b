#pragma once

#include <string_view>

namespace ZV::GameList {

// Keys of the catalogue's own fixed texts; each key's value is its own name.
enum class TextType { BUTTON_NAME_SHARE, BUTTON_NAME_DOWNLOAD, TITLE_GAME_LIST, TEXT_RATE_GAME, SHARE_APP_INFO };

constexpr std::string_view ToString(TextType key) {
  switch (key) {
    case TextType::BUTTON_NAME_SHARE: return "BUTTON_NAME_SHARE";
    case TextType::BUTTON_NAME_DOWNLOAD: return "BUTTON_NAME_DOWNLOAD";
    case TextType::TITLE_GAME_LIST: return "TITLE_GAME_LIST";
    case TextType::TEXT_RATE_GAME: return "TEXT_RATE_GAME";
    case TextType::SHARE_APP_INFO: return "SHARE_APP_INFO";
  }
  return "";
}

}  // namespace ZV::GameList
