/*
 * Fills one style record with the game's sizes, sprites, colours and button sound, then hands it
 * to the catalogue's own builder, which creates the panel under the given rectangle. The look is
 * decided here and the structure there.
 */
#include "app/Catalogue.h"

#include "app/Style.h"
#include "app/UiParts.h"
#include "game/audio/AudioManager.h"
#include "zv/gamelist/PanelZVGameListView.h"

using namespace Engine;
using namespace UiParts;

ZV::GameList::PanelZVGameList* BuildCatalogue(Scene& scene, RectTransform* ui) {
  ZV::GameList::GameListStyle style;
  style.margin = Style::MARGIN;
  style.titleFontSize = 56;
  style.gameTitleFontSize = 48;
  style.gameDetailFontSize = 36;
  style.buttonFontSize = 32;
  style.rateInfoFontSize = 36;
  style.cardSprite = Art("Images/panel_back");
  style.frameSprite = Art("Images/frame_back");
  style.buttonSprite = Art("Images/button_back");
  style.backIcon = Art("Images/icon_back");
  style.rateIcon = Art("Images/icon_star");
  style.cardColor = Style::PANEL;
  // The game's palette in the catalogue's colour roles.
  style.colorBackDark = {0.15f, 0.15f, 0.16f, 1};
  style.colorBackLight = Style::PANEL;
  style.colorButtonDownload = Style::ACCENT;
  style.colorButtonShare = {0.33f, 0.33f, 0.37f, 1};
  style.colorTextButton = Color::White();
  style.colorTextDefault = {0.93f, 0.93f, 0.96f, 1};
  AudioManager* audio = AudioManager::Instance();
  // The lambda keeps the pointer looked up just above, so the audio manager must exist before the
  // catalogue is built.
  style.buttonSound = {audio, [audio] { audio->playButtonBlip(); }};
  return ZV::GameList::BuildPanelZVGameList(scene, ui, style);
}
