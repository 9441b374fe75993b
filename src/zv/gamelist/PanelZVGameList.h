#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/BackHandler.h"
#include "engine/Callback.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "zv/gamelist/PanelZVBase.h"
#include "zv/gamelist/PanelZVGameDetail.h"
#include "zv/gamelist/ZVGameList.h"

namespace ZV::GameList {

// An opaque colour of 8-bit channels.
constexpr Engine::Color Rgb(int r, int g, int b) {
  return {static_cast<float>(r) / 255, static_cast<float>(g) / 255, static_cast<float>(b) / 255, 1};
}

// The catalogue's list: a panel that slides up from below the screen with a title, a line asking
// for a rating, a rate button, a back button and a scrolled column of rows of one card each, two
// when the panel is wider than high. Only the rows in view and ROWS_NEAR_VIEW beyond it on either
// side exist: as the list scrolls, a row that leaves them is filled with the row that comes in, so
// a list of any length lays out a screen of cards and decodes their pictures only.
class PanelZVGameList : public PanelZVBase {
 public:
  static constexpr int ROWS_NEAR_VIEW = 1;

  static constexpr Engine::Color DEFAULT_COLOR_BACK_DARK = Rgb(30, 60, 90);
  static constexpr Engine::Color DEFAULT_COLOR_BACK_LIGHT = Rgb(90, 120, 190);
  static constexpr Engine::Color DEFAULT_COLOR_BUTTON_DOWNLOAD = Rgb(30, 200, 90);
  static constexpr Engine::Color DEFAULT_COLOR_BUTTON_SHARE = Rgb(170, 40, 190);
  static constexpr Engine::Color DEFAULT_COLOR_TEXT_BUTTON = Rgb(255, 255, 200);
  static constexpr Engine::Color DEFAULT_COLOR_TEXT_DEFAULT = Rgb(230, 240, 190);

  Engine::Color colorBackDark = DEFAULT_COLOR_BACK_DARK;
  Engine::Color colorBackLight = DEFAULT_COLOR_BACK_LIGHT;
  Engine::Color colorButtonDownload = DEFAULT_COLOR_BUTTON_DOWNLOAD;
  Engine::Color colorButtonShare = DEFAULT_COLOR_BUTTON_SHARE;
  Engine::Color colorTextButton = DEFAULT_COLOR_TEXT_BUTTON;
  Engine::Color colorTextDefault = DEFAULT_COLOR_TEXT_DEFAULT;
  // Each carries an aspect-ratio keeper: the card's shape, and the row's that the panel sets.
  Engine::Prefab templateGameDetail;
  Engine::Prefab templateGameRow;
  Engine::Ref<Engine::Image> background;
  Engine::Ref<Engine::Text> textTitle;
  Engine::Ref<Engine::Text> textRateInfo;
  Engine::Ref<Engine::Image> buttonRate;
  Engine::Ref<Engine::Image> buttonBack;
  Engine::Ref<Engine::RectTransform> scrollAreaContainer;
  Engine::Ref<Engine::GameObject> basePanel;
  ZVGameList* gameList = nullptr;
  // The cards that show a game, top to bottom.
  std::vector<PanelZVGameDetail*> gameDetailList;
  float posHidden = 0;
  float posShown = 0;
  bool isClosing = false;
  float animationDuration = 0.5f;
  float animationRemainingTime = 0;
  Engine::Callback<void()> closeCallback;

  // Fills the panel with the games in the language (English when it is not registered) and slides
  // it up; the callback runs once the panel has slid down again.
  void ShowGames(const std::string& language, Engine::Callback<void()> onClose);
  // Calls back once the list is loaded: at once if it is already.
  void SetGamesLoadingCallback(Engine::Callback<void()> callback);
  void ShowPanel();
  void HidePanel();
  // Opens the running game's own store page.
  void RateGame();

 protected:
  // Runs when the panel is created: hides the panel and registers its colours.
  void Awake() override;
  // Runs on the first frame: places the panel below the screen.
  void Start() override;
  // Runs every frame: keeps the hidden place a canvas height below, as the screen changes shape;
  // while the panel is open, fills the rows for where the list is scrolled and asks for the
  // pictures of cards laid out since.
  void Update() override;
  // Runs at each fixed step: moves a running slide.
  void FixedUpdate() override;

 public:
  // A slide moves at each fixed step; an open panel follows its list as pictures arrive.
  double IdleFor() const override {
    return animationRemainingTime > 0 || (basePanel && basePanel->activeSelf()) ? 0 : Component::IdleFor();
  }

 private:
  // The width-to-height ratio of a card of the template, read from the first one made; the number
  // of cards in each row made so far.
  float CanvasHeight() const;
  float CanvasScale() const;
  std::size_t RowCount() const;
  float RowPitch() const;
  // Makes the rows the view and its neighbourhood need, and removes the others.
  void MakeRows();
  // Each row object shows the list's row of its place in a ring over the rows near the view; a
  // row object whose list row changed is filled again. `refill` fills every one.
  void PlaceRows(bool refill);
  // Makes the rows the view needs and sizes the column for every row of the list, then places them.
  void LayOutColumn();
  // What the rows were made and the column sized for: the view's height and a row's pitch.
  struct Shape {
    float viewHeight = 0;
    float rowPitch = 0;
    bool operator==(const Shape&) const = default;
  };
  Shape ColumnShape() const;
  void FillRow(std::size_t ring, std::size_t row);
  void AskPictures();

  float _cardAspect = 0;
  int _cardsPerRow = 0;
  std::vector<std::string> _ids;
  std::string _language;
  std::vector<Engine::Transform*> _rows;   // the ring
  std::vector<std::size_t> _rowShown;      // the list row each shows
  std::vector<PanelZVGameDetail*> _cards;  // by ring row, then place in the row
  Engine::Ref<Engine::BackHandler> _backHandler;
  std::vector<bool> _pictureAsked;
  std::vector<ZVGameList::DrawnSize> _seenSize;
  std::size_t _firstRow = 0;
  float _paddingTop = -1;  // the column's own, read once
  Shape _laidOutFor;
};

}  // namespace ZV::GameList
