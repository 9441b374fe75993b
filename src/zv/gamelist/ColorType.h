#pragma once

namespace ZV::GameList {

// The catalogue panels' colour roles.
enum class ColorType { BackgroundDark, BackgroundLight, TextDefault, TextButton, ButtonDownload, ButtonShare };

}  // namespace ZV::GameList
