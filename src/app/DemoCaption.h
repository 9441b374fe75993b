#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"

namespace Engine {
class Scene;
class Image;
class Text;
}  // namespace Engine

// A caption over the game for a scripted demonstration (the help video is made of one): a dark band
// across the lower part of the screen with a localized text, drawn over everything else.
class DemoCaption : public Engine::Component {
 public:
  // Shows the text of `textKey` in the player's language, or hides the caption for an empty key. The
  // caption is made under the scene's canvas the first time.
  static void Show(Engine::Scene& scene, std::string_view textKey);

  Engine::Image* band = nullptr;
  Engine::Text* text = nullptr;
};
