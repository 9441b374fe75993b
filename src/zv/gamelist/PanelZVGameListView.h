#pragma once

#include "engine/Callback.h"
#include "engine/Math.h"

namespace Engine {
class RectTransform;
class Scene;
struct Sprite;
}  // namespace Engine

namespace ZV::GameList {

class PanelZVGameList;

// How the game draws the catalogue: the list panel, its rows and its cards.
struct GameListStyle {
  float margin = 0;
  // The strip the header keeps clear at the top of the screen.
  float topClearance = 0;
  float titleFontSize = 0;
  float gameTitleFontSize = 0;
  float gameDetailFontSize = 0;
  float buttonFontSize = 0;
  float rateInfoFontSize = 0;
  const Engine::Sprite* cardSprite = nullptr;
  const Engine::Sprite* frameSprite = nullptr;
  const Engine::Sprite* buttonSprite = nullptr;
  const Engine::Sprite* backIcon = nullptr;
  const Engine::Sprite* rateIcon = nullptr;
  Engine::Color cardColor = Engine::Color::White();
  // The panel's colour roles.
  Engine::Color colorBackDark = Engine::Color::White();
  Engine::Color colorBackLight = Engine::Color::White();
  Engine::Color colorButtonDownload = Engine::Color::White();
  Engine::Color colorButtonShare = Engine::Color::White();
  Engine::Color colorTextButton = Engine::Color::White();
  Engine::Color colorTextDefault = Engine::Color::White();
  // Played by every button of the panel and its cards when it acts.
  Engine::Callback<void()> buttonSound;
};

// The catalogue's list panel over the whole of `parent`, with the templates of its rows and cards.
// The catalogue's data manager exists first.
PanelZVGameList* BuildPanelZVGameList(Engine::Scene& scene, Engine::RectTransform* parent, const GameListStyle& style);

}  // namespace ZV::GameList
