/*
 * Runs a sliding panel that lists games in recycled rows of cards. Opening it picks the language,
 * colours and cards per row, makes the rows and starts the slide, which the fixed steps then move
 * and end. Each frame the open panel either lays its column out again, when the view or a row has
 * changed size, or moves rows to the scrolled place, and then asks for pictures. The vectors of
 * per-row and per-card data run parallel and must grow, shrink and clear together. Awake has to
 * run before the calls that read the game list, since it sets that pointer.
 */
#include "zv/gamelist/PanelZVGameList.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/BackHandler.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/services/UrlOpener.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Canvas.h"
#include "zv/gamelist/GameListParams.h"
#include "zv/gamelist/LanguageSupport.h"

namespace ZV::GameList {

namespace {

using Engine::Color;

// Compares the squared distance over four channels with a tiny limit, so rounding is forgiven but
// one 8-bit step is not: (1/255) squared is about 0.000015, far above 1e-10.
bool SameColor(Color a, Color b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

// A type that has no registered colour gives white.
Color ColorFor(ColorType type) {
  const auto found = GameListParams::colorList().find(type);
  return found != GameListParams::colorList().end() ? found->second : Color::White();
}

std::string Joined(const std::vector<std::string>& codes) {
  std::string joined;
  for (const std::string& code : codes) joined += (joined.empty() ? "" : ", ") + code;
  return joined;
}

// The object's own rectangle ratio, or 0 without a keeper.
float AspectOf(const Engine::GameObject* object) {
  const auto* fitter = object ? object->GetComponent<Engine::AspectRatioFitter>() : nullptr;
  return fitter ? fitter->aspectRatio : 0;
}

void Unrotated(Engine::Transform* transform) {
  transform->localScale({1, 1, 1});
  transform->localRotationZ(0);
}

// A picture made of the whole texture, which it keeps alive.
std::shared_ptr<const Engine::Sprite> SpriteOf(std::shared_ptr<const Engine::Texture> texture) {
  // The sprite holds only a plain pointer to its texture, so both live in one block and the
  // texture cannot go before the sprite.
  struct Owned {
    std::shared_ptr<const Engine::Texture> texture;
    Engine::Sprite sprite;
  };
  auto owned = std::make_shared<Owned>();
  owned->texture = std::move(texture);
  owned->sprite.texture = owned->texture.get();
  // The returned pointer aims at the sprite but shares ownership of the whole block, so the
  // texture lives as long as the last holder of the sprite.
  return {owned, &owned->sprite};
}

}  // namespace

void PanelZVGameList::Awake() {
  if (basePanel) {
    basePanel->SetActive(false);
    background = basePanel->GetComponent<Engine::Image>();
    // A closed panel stays active below the screen: the back button reaches it only while it is open.
    _backHandler = Engine::BackHandler::Attach(basePanel.get(), this, [this] {
      if (!isClosing) HidePanel();
    });
    // Off until ShowPanel turns it on; the end of a closing slide turns it off again.
    _backHandler->enabled(false);
  }
  gameList = ZVGameList::Instance();
  // ShowGames reads its colours back through ColorFor, so they have to be registered before the
  // first opening.
  GameListParams::SetColorForKey(ColorType::BackgroundDark, colorBackDark);
  GameListParams::SetColorForKey(ColorType::BackgroundLight, colorBackLight);
  GameListParams::SetColorForKey(ColorType::ButtonDownload, colorButtonDownload);
  GameListParams::SetColorForKey(ColorType::ButtonShare, colorButtonShare);
  GameListParams::SetColorForKey(ColorType::TextButton, colorTextButton);
  GameListParams::SetColorForKey(ColorType::TextDefault, colorTextDefault);
  // Warns only when all six colours equal the defaults; changing a single one is enough to silence
  // it.
  if (SameColor(colorBackDark, DEFAULT_COLOR_BACK_DARK) && SameColor(colorBackLight, DEFAULT_COLOR_BACK_LIGHT) &&
      SameColor(colorButtonDownload, DEFAULT_COLOR_BUTTON_DOWNLOAD) &&
      SameColor(colorButtonShare, DEFAULT_COLOR_BUTTON_SHARE) &&
      SameColor(colorTextButton, DEFAULT_COLOR_TEXT_BUTTON) && SameColor(colorTextDefault, DEFAULT_COLOR_TEXT_DEFAULT))
    Engine::Log::Warning("ZV Game List Colors are not set. Using default color set.");
}

// Climbs from the panel's parent to the nearest canvas. Without a panel or a canvas it gives 0,
// and the hidden and shown places are then the same.
float PanelZVGameList::CanvasHeight() const {
  for (const Engine::Transform* at = basePanel ? basePanel->transform()->parent() : nullptr; at; at = at->parent())
    if (at->gameObject()->GetComponent<Engine::Canvas>()) return at->gameObject()->rectTransform()->rect().height;
  return 0;
}

float PanelZVGameList::CanvasScale() const {
  for (const Engine::Transform* at = basePanel ? basePanel->transform()->parent() : nullptr; at; at = at->parent())
    if (const auto* canvas = at->gameObject()->GetComponent<Engine::Canvas>()) return canvas->scaleFactor();
  return 1;
}

// Rounds up, so a last row that is only partly filled counts: 5 games at 2 a row give (5 + 1) / 2
// = 3. The lower bound of 1 avoids a division by zero before ShowGames has set the cards per row.
std::size_t PanelZVGameList::RowCount() const {
  const auto perRow = static_cast<std::size_t>(std::max(_cardsPerRow, 1));
  return (_ids.size() + perRow - 1) / perRow;
}

// The distance from one row's top to the next: a column 1000 wide, cards of ratio 2, two a row and
// a spacing of 24 give 1000 / 2 / 2 + 24 = 274. It returns 0 while the card's ratio is unknown,
// which callers take as "cannot be counted yet".
float PanelZVGameList::RowPitch() const {
  if (!scrollAreaContainer || _cardAspect <= 0 || _cardsPerRow <= 0) return 0;
  const auto* column = scrollAreaContainer->gameObject()->GetComponent<Engine::VerticalLayoutGroup>();
  return scrollAreaContainer->rect().width / _cardAspect / static_cast<float>(_cardsPerRow) +
         (column ? column->spacing : 0);
}

void PanelZVGameList::MakeRows() {
  if (!scrollAreaContainer || !templateGameRow || !templateGameDetail) return;
  const std::size_t rows = RowCount();
  const auto* view = dynamic_cast<const Engine::RectTransform*>(scrollAreaContainer->parent());
  const float pitch = RowPitch();
  // Until a card has told its shape, one row is made to learn it.
  std::size_t needed = std::min<std::size_t>(rows, 1);
  // The extra one covers a view that cuts through a row at both its top and bottom. A view 1000
  // high with a pitch of 274 needs ceil(3.65) = 4, plus 1, plus 2 nearby rows, so 7, or fewer when
  // the list is shorter.
  if (pitch > 0 && view)
    needed = std::min(rows, static_cast<std::size_t>(std::ceil(view->rect().height / pitch)) + 1 + 2 * ROWS_NEAR_VIEW);
  // Rows are dropped from the back, and the card vectors are cut to match, since a card's slot is
  // its ring row times the cards per row plus its place.
  while (_rows.size() > needed) {
    scene().Destroy(_rows.back()->gameObject());
    _rows.pop_back();
    _rowShown.pop_back();
    _cards.resize(_rows.size() * static_cast<std::size_t>(_cardsPerRow));
    _pictureAsked.resize(_cards.size());
    _seenSize.resize(_cards.size());
  }
  while (_rows.size() < needed) {
    Engine::GameObject* row = scene().Instantiate(templateGameRow, scrollAreaContainer.get());
    Unrotated(row->transform());
    for (int i = 0; i < _cardsPerRow; ++i) {
      Engine::GameObject* card = scene().Instantiate(templateGameDetail, row->transform());
      Unrotated(card->transform());
      if (_cardAspect <= 0) _cardAspect = AspectOf(card);
      _cards.push_back(card->GetComponent<PanelZVGameDetail>());
      // Marked as asked so that no picture is loaded for a card before FillRow gives it a game.
      _pictureAsked.push_back(true);
      _seenSize.emplace_back();
    }
    if (auto* fitter = row->GetComponent<Engine::AspectRatioFitter>()) {
      // Cards side by side make the row wider at the same height: two cards of ratio 1.9 need a
      // row of 3.8.
      fitter->aspectRatio = _cardAspect * static_cast<float>(_cardsPerRow);
      fitter->Fit();
    }
    const Engine::Vector3 at = row->transform()->localPosition();
    row->transform()->localPosition({at.x, at.y, 0});
    _rows.push_back(row->transform());
    // The largest value matches no list row, so PlaceRows fills the new row object.
    _rowShown.push_back(static_cast<std::size_t>(-1));
    // The first card told the rows' shape: the rest of the view's rows can be counted now.
    if (_rows.size() == 1 && needed == 1 && rows > 1 && RowPitch() > 0) {
      // The count above was made without a pitch, so it is made again and this pass ends. The
      // nested call cannot come back here: either it needs at least two rows or it adds none.
      MakeRows();
      return;
    }
  }
}

// MakeRows comes first because the first card made supplies the ratio that RowPitch needs.
void PanelZVGameList::LayOutColumn() {
  MakeRows();
  if (scrollAreaContainer && _cardAspect > 0) {
    const auto* column = scrollAreaContainer->gameObject()->GetComponent<Engine::VerticalLayoutGroup>();
    const float spacing = column ? column->spacing : 0;
    const auto rows = static_cast<float>(RowCount());
    // No rows, no gaps: an empty column is empty, not of a negative height.
    scrollAreaContainer->sizeDelta.y = rows > 0 ? RowPitch() * rows - spacing : 0;
  } else if (scrollAreaContainer && _ids.empty()) {
    scrollAreaContainer->sizeDelta.y = 0;
  }
  _laidOutFor = ColumnShape();
  // Fills every row again, since the ids or the ring's size may have changed and the old contents
  // no longer fit.
  PlaceRows(true);
}

PanelZVGameList::Shape PanelZVGameList::ColumnShape() const {
  const auto* view =
      scrollAreaContainer ? dynamic_cast<const Engine::RectTransform*>(scrollAreaContainer->parent()) : nullptr;
  return {view ? view->rect().height : 0, RowPitch()};
}

// `ring` picks the row object and `row` the list's row it is to show; `index` therefore counts
// games, while `slot` counts cards.
void PanelZVGameList::FillRow(std::size_t ring, std::size_t row) {
  _rowShown[ring] = row;
  const auto perRow = static_cast<std::size_t>(_cardsPerRow);
  const std::span<const ZVGameData> games = gameList->gameDataList.entries();
  for (std::size_t place = 0; place < perRow; ++place) {
    const std::size_t index = row * perRow + place, slot = ring * perRow + place;
    PanelZVGameDetail* card = _cards[slot];
    if (!card) continue;
    const ZVGameData* game = nullptr;
    // The entry at the same index is tried first and used only if its id agrees; otherwise the
    // game is searched for by id. Places past the last id stay without a game.
    if (index < _ids.size())
      game = index < games.size() && games[index]._id == _ids[index] ? &games[index]
                                                                     : gameList->gameDataList.Find(_ids[index]);
    // Forgets the size measured for the former game, so the picture waits again for a size that
    // holds.
    _seenSize[slot] = {};
    if (game) {
      card->LoadGameData(*game);
      _pictureAsked[slot] = false;
    } else {
      card->MakeInvisible();
      _pictureAsked[slot] = true;
    }
  }
}

void PanelZVGameList::PlaceRows(bool refill) {
  if (_rows.empty() || !scrollAreaContainer) {
    gameDetailList.clear();
    return;
  }
  const std::size_t rows = RowCount(), ring = _rows.size();
  const float pitch = RowPitch();
  std::size_t first = 0;
  if (pitch > 0) {
    // A list pulled down past its top has a negative offset, which must not reach the unsigned
    // conversion below.
    const float scrolled = std::max(0.0f, scrollAreaContainer->anchoredPosition.y);
    const auto above = static_cast<std::size_t>(scrolled / pitch);
    // Scrolled by 900 with a pitch of 274, three whole rows lie above the view; keeping one of
    // them nearby makes row 2 the first.
    first = above > static_cast<std::size_t>(ROWS_NEAR_VIEW) ? above - ROWS_NEAR_VIEW : 0;
  }
  // Stops the ring at the end of the list: with 10 rows and a ring of 7, the first is at most row
  // 3.
  first = std::min(first, rows > ring ? rows - ring : 0);
  if (!refill && first == _firstRow) return;
  _firstRow = first;
  auto* column = scrollAreaContainer->gameObject()->GetComponent<Engine::VerticalLayoutGroup>();
  if (column) {
    if (_paddingTop < 0) _paddingTop = column->padding.top;
    // The rows above the first one laid out are left as room.
    column->padding.top = _paddingTop + static_cast<float>(first) * pitch;
  }
  gameDetailList.clear();
  for (std::size_t row = first; row < first + ring; ++row) {
    // The remainder keeps a list row on the same object while it stays in range. In a ring of 7,
    // moving the first row from 2 to 3 gives the object of row 2 to row 9 and leaves the other six
    // as they are.
    const std::size_t at = row % ring;
    if (refill || _rowShown[at] != row) FillRow(at, row);
    // The layout group stacks children in sibling order, which has to follow the list and not the
    // ring.
    _rows[at]->SetSiblingIndex(static_cast<int>(row - first));
    for (std::size_t place = 0; place < static_cast<std::size_t>(_cardsPerRow); ++place) {
      const std::size_t slot = at * static_cast<std::size_t>(_cardsPerRow) + place;
      // Leaves out the blank cards that only fill up the last row.
      if (_cards[slot] && row * static_cast<std::size_t>(_cardsPerRow) + place < _ids.size())
        gameDetailList.push_back(_cards[slot]);
    }
  }
}

void PanelZVGameList::AskPictures() {
  const float scale = CanvasScale();
  for (std::size_t slot = 0; slot < _cards.size(); ++slot) {
    PanelZVGameDetail* card = _cards[slot];
    if (_pictureAsked[slot] || !card) continue;
    ZVGameList::DrawnSize size;
    if (card->imageGame) {
      const Engine::Rect drawn = card->imageGame->rectTransform()->rect();
      // The canvas scale turns layout units into screen pixels, rounded up so the size asked for
      // is not smaller than the one drawn.
      size = {static_cast<int>(std::ceil(drawn.width * scale)), static_cast<int>(std::ceil(drawn.height * scale))};
    }
    // A card made or filled this frame takes its size over the next layouts: its picture is asked
    // for once the size holds from one frame to the next.
    ZVGameList::DrawnSize& seen = _seenSize[slot];
    if (card->imageGame &&
        (size.width <= 0 || size.height <= 0 || size.width != seen.width || size.height != seen.height)) {
      seen = size;
      continue;
    }
    // Set before the request, so later frames do not ask again; only filling the row anew clears
    // it.
    _pictureAsked[slot] = true;
    const std::string id = card->data._id;
    gameList->LoadImage(
        card, id, _language, size,
        [card, id](std::shared_ptr<const Engine::Texture> picture) {
          // A card filled again with another game meanwhile keeps that game's picture.
          if (picture && card->data._id == id) card->UpdateGameImage(SpriteOf(std::move(picture)));
        },
        [card, id] { return card->data._id == id; });
  }
}

void PanelZVGameList::Start() {
  posHidden = -CanvasHeight();
  posShown = 0;
  if (basePanel) basePanel->transform()->localPosition({0, posHidden, 0});
}

void PanelZVGameList::Update() {
  // A window made taller would bring a closed panel up into view: it stays a canvas below.
  const float hidden = -CanvasHeight();
  if (hidden != posHidden) {
    posHidden = hidden;
    // A running slide is left alone, because FixedUpdate reads the new hidden place at its next
    // step.
    if (basePanel && animationRemainingTime <= 0 && (isClosing || !basePanel->activeSelf()))
      basePanel->transform()->localPosition({0, posHidden, 0});
  }
  if (!basePanel || !basePanel->activeSelf() || _ids.empty()) return;
  // A window made taller shows more rows than were made for it, and a wider one makes them taller.
  if (ColumnShape() != _laidOutFor)
    LayOutColumn();
  else
    PlaceRows(false);
  // Runs after the rows are placed, so it measures the cards as they are filled now.
  AskPictures();
}

// Only one callback is kept: a second call before the list has loaded replaces the first.
void PanelZVGameList::SetGamesLoadingCallback(Engine::Callback<void()> callback) {
  if (gameList->isLoadingCompleted) {
    callback();
    return;
  }
  gameList->listLoadedCallback = std::move(callback);
}

void PanelZVGameList::ShowGames(const std::string& language, Engine::Callback<void()> onClose) {
  LanguageSupport::selectedLanguage() = language;
  closeCallback = std::move(onClose);
  if (!LanguageSupport::isLanguageRegistered(language)) {
    Engine::Log::Warning("Language [{}] is not registered. Language is set to \"en\". Registered Languages [{}]",
                         language, Joined(LanguageSupport::registeredLanguages()));
    LanguageSupport::selectedLanguage() = "en";
  }
  const std::string shown = *LanguageSupport::selectedLanguage();

  if (background) background->color = ColorFor(ColorType::BackgroundDark);
  if (textTitle) textTitle->color = ColorFor(ColorType::TextDefault);
  if (textRateInfo) textRateInfo->color = ColorFor(ColorType::TextDefault);
  if (buttonBack) buttonBack->color = ColorFor(ColorType::ButtonDownload);
  if (buttonRate) buttonRate->color = ColorFor(ColorType::ButtonDownload);
  const LanguageSupport& texts = *LanguageSupport::Instance();
  if (textTitle) textTitle->text = texts[TextType::TITLE_GAME_LIST].value_or("");
  if (textRateInfo) textRateInfo->text = texts[TextType::TEXT_RATE_GAME].value_or("");

  const Engine::RectTransform* panelRect = basePanel ? basePanel->rectTransform() : nullptr;
  // A square panel counts as upright and gets one card a row.
  const int perRow = panelRect && panelRect->rect().width > panelRect->rect().height ? 2 : 1;
  // Rows made for the other shape would leave the column's height wrong and cards out of reach.
  if (perRow != _cardsPerRow && scrollAreaContainer) {
    // The card's ratio is kept, so MakeRows can count all the new rows at once.
    for (Engine::Transform* row : _rows) scene().Destroy(row->gameObject());
    _rows.clear();
    _rowShown.clear();
    _cards.clear();
    _pictureAsked.clear();
    _seenSize.clear();
    gameDetailList.clear();
  }
  _cardsPerRow = perRow;
  _ids = gameList->gameIdList();
  _language = shown;
  LayOutColumn();

  if (basePanel) basePanel->SetActive(true);
  ShowPanel();
}

void PanelZVGameList::ShowPanel() {
  if (_backHandler) _backHandler->enabled(true);
  isClosing = false;
  animationRemainingTime = animationDuration;
}

// Only starts the slide; FixedUpdate turns the back button off and runs the close callback when it
// ends.
void PanelZVGameList::HidePanel() {
  isClosing = true;
  animationRemainingTime = animationDuration;
}

void PanelZVGameList::RateGame() {
  const std::optional<ZVGameData>& own = gameList->thisGameData;
  Engine::Log::Info("This game: {}", own ? own->_id + " " + own->android : std::string("none"));
  // Without an entry for the running game there is no page to open, and only the log line is
  // written.
  if (own) Engine::UrlOpener::OpenURL(own->android);
}

void PanelZVGameList::FixedUpdate() {
  if (animationRemainingTime <= 0) return;
  animationRemainingTime -= Engine::Time::fixedDeltaTime();
  // The share of the slide already done: with 0.4 of 0.5 seconds left it is 0.2. The last step may
  // take the time below zero, and the clamp then lands the panel exactly on its end place.
  const float t = std::clamp(1 - animationRemainingTime / animationDuration, 0.0f, 1.0f);
  float y = 0;
  if (!isClosing) {
    y = posHidden + (posShown - posHidden) * t;
  } else {
    y = posShown + (posHidden - posShown) * t;
    if (animationRemainingTime <= 0 && _backHandler) _backHandler->enabled(false);
    if (animationRemainingTime <= 0 && closeCallback) {
      // Cleared first: the callback may open the panel again with a new one.
      const Engine::Callback<void()> callback = std::move(closeCallback);
      closeCallback = nullptr;
      callback();
    }
  }
  // The height was worked out before the callback ran, so a panel reopened from it still starts
  // from the hidden place.
  if (basePanel) basePanel->transform()->localPosition({0, y, 0});
}

}  // namespace ZV::GameList
