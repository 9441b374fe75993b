/*
 * Puts the game's look and button sound into one style value and passes it to the library that
 * builds the language panel and its flag button. Both functions make a fresh style, so the two
 * match without sharing state, and a change to LanguagePanelStyle reaches both.
 */
#include "app/LanguagePanel.h"

#include <string>

#include "app/Style.h"
#include "app/UiParts.h"
#include "game/audio/AudioManager.h"
#include "zv/language/PanelLanguageSelectionView.h"

using namespace Engine;
using namespace UiParts;
using ZV::Multilanguage::ColorType;
using ZV::Multilanguage::LanguageSelectionStyle;

namespace {

LanguageSelectionStyle LanguagePanelStyle() {
  LanguageSelectionStyle style;
  style.panelWidth = Style::CARD_WIDTH;
  style.margin = Style::MARGIN;
  style.titleFontSize = Style::TITLE * 1.25f;
  style.languageFontSize = Style::TITLE;
  style.panelSprite = Art("Images/panel_back");
  style.frameSprite = Art("Images/frame_back");
  style.rowSprite = Art("Images/button_back");
  style.closeSprite = Art("Images/button_close");
  // Each code is both the key in `flags` and the picture's name: "tr" fills its entry from
  // Flags/tr.
  for (const char* code : {"az", "zh", "en", "fr", "it", "tr"})
    style.flags[code] = Art((std::string("Flags/") + code).c_str());
  style.buttonFrameColor = {1, 1, 1, 0.9f};
  style.buttonSize = Style::BAR_BUTTON;
  style.colors = {{ColorType::BackgroundDark, {0, 0, 0, 1}},
                  {ColorType::BackgroundLight, Style::PANEL},
                  {ColorType::ButtonBackInactive, {0.4f, 0.4f, 0.4f, 1}},
                  {ColorType::ButtonBackSelected, Style::ACCENT_LIGHT},
                  {ColorType::ButtonClose, {0.5f, 0.5f, 0.5f, 1}},
                  {ColorType::TextLanguageInactive, {0.7f, 0.7f, 0.7f, 1}},
                  {ColorType::TextLanguageSelected, {1, 1, 1, 1}},
                  {ColorType::TextTitle, {1, 1, 1, 1}}};
  // Taken once, while the style is made, and kept by the sound callback, so the audio manager has
  // to exist before either build function runs.
  AudioManager* audio = AudioManager::Instance();
  style.buttonSound = {audio, [audio] { audio->playButtonBlip(); }};
  return style;
}

}  // namespace

void BuildLanguagePanel(Scene& scene, RectTransform* ui) {
  ZV::Multilanguage::BuildPanelLanguageSelection(scene, ui, LanguagePanelStyle());
}

void BuildLanguageButton(Scene& scene, Transform* row) {
  ZV::Multilanguage::BuildButtonChangeLanguage(scene, row, LanguagePanelStyle());
}
