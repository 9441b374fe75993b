#pragma once

namespace ZV::Multilanguage {

// Event keys of the language package, published without payload.
struct GAME_EVENT {
  // The language, or the flags that show it, changed: listeners refresh what they show.
  static constexpr const char* LANGUAGE_CHANGED = "ZV.Multilanguage.LANGUAGE_CHANGED";
  // The player asked for the language panel.
  static constexpr const char* OPEN_LANGUAGE_SELECTION = "ZV.Multilanguage.OPEN_LANGUAGE_SELECTION";
};

}  // namespace ZV::Multilanguage
