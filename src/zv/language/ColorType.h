#pragma once

namespace ZV::Multilanguage {

// The themable colours of the language panel (6 to 13) and of the feedback panels (0 to 5); each
// panel keeps its own table keyed by them.
enum class ColorType {
  Background = 0,
  TextDefault = 1,
  ButtonBackOK = 2,
  ButtonBackNo = 3,
  ButtonTextOK = 4,
  ButtonTextNo = 5,
  BackgroundDark = 6,
  BackgroundLight = 7,
  TextTitle = 8,
  TextLanguageInactive = 9,
  TextLanguageSelected = 10,
  ButtonBackInactive = 11,
  ButtonBackSelected = 12,
  ButtonClose = 13,
};

}  // namespace ZV::Multilanguage
