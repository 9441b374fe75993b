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
// across the foot of the screen, below the board, with a localized text, drawn over everything else.
// It takes no touches, stops short of a button at a side of the foot, and moves to the head of the
// screen while a button lies across the foot, so it never hides what it explains.
class DemoCaption : public Engine::Component {
 public:
  // Shows the text of `textKey` in the player's language, or hides the caption for an empty key. The
  // caption is made under the scene's canvas the first time.
  static void Show(Engine::Scene& scene, std::string_view textKey);

  Engine::Image* band = nullptr;
  Engine::Text* text = nullptr;

 protected:
  // Runs after the updates, before the layout: the band takes its place for this frame's buttons.
  void LateUpdate() override;
};
