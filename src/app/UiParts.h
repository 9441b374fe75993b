#pragma once

#include "app/LocalizedCaption.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"

// The small builders the files that make screens and panels share: the engine's, and the game's
// localized caption.
namespace UiParts {

using Engine::UiBuild::AddImage;
using Engine::UiBuild::AddSliced;
using Engine::UiBuild::Art;
using Engine::UiBuild::FromTop;
using Engine::UiBuild::Node;

// The text follows the string table's entry for `key` in the selected language.
inline void Caption(Engine::Text* text, const char* key) {
  text->gameObject()->AddComponent<LocalizedCaption>()->key = key;
}

}  // namespace UiParts
