#pragma once

#include <string>

#include "engine/RunState.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"

namespace Engine {

enum class FontStyle { Normal, Bold };

// What a text too large for its rectangle does.
enum class TextOverflow {
  Overflow,  // runs past the rectangle
  Ellipsis,  // ends with "…" where the rectangle does (its height when it wraps, else its width)
  KeepEnd,   // its last lines stay in the rectangle, as in a field being typed into; a mask cuts the rest
};

// A string drawn in its UI rectangle: size in canvas units, colour, alignment inside the rectangle,
// wrapped at the rectangle's width when wrap is on, optionally shrunk to fit. The font is the
// desktop font chain (a Latin font with a CJK fallback), so any of the game's languages renders.
class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 48;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  float lineSpacing = 1;
  // Shrinks the text, never below minFontSize, until it fits its rectangle; a caption in a long
  // language then stays inside its button.
  bool resizeTextForBestFit = false;
  float minFontSize = 24;
  TextOverflow overflow = TextOverflow::Overflow;

  static constexpr Role ROLE = Role::Text;
  Text() : Graphic(ROLE) { raycastTarget = false; }

  // One factor on every text of the run (a player's larger text), read where the sizes are drawn,
  // so the layouts stay as they are and best fit keeps a caption inside its box.
  static float& sizeFactor() { return PerRun<Sizes>().factor; }
  float drawnFontSize() const { return fontSize * sizeFactor(); }
  float drawnMinFontSize() const { return minFontSize * sizeFactor(); }

 private:
  struct Sizes : RunState {
    float factor = 1;
  };
};

}  // namespace Engine
