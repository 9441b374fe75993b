#include "zv/gamelist/PanelZVGameList.h"

#include <cmath>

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

bool SameColor(Color a, Color b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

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
  struct Owned {
    std::shared_ptr<const Engine::Texture> texture;
    Engine::Sprite sprite;
  };
  auto owned = std::make_shared<Owned>();
  owned->texture = std::move(texture);
  owned->sprite.texture = owned->texture.get();
  return {owned, &owned->sprite};
}

}  // namespace

void PanelZVGameList::Awake() {
  if (basePanel) {
    basePanel->SetActive(false);
    background = basePanel->GetComponent<Engine::Image>();
  }
  gameList = ZVGameList::Instance();
  GameListParams::SetColorForKey(ColorType::BackgroundDark, colorBackDark);
  GameListParams::SetColorForKey(ColorType::BackgroundLight, colorBackLight);
  GameListParams::SetColorForKey(ColorType::ButtonDownload, colorButtonDownload);
  GameListParams::SetColorForKey(ColorType::ButtonShare, colorButtonShare);
  GameListParams::SetColorForKey(ColorType::TextButton, colorTextButton);
  GameListParams::SetColorForKey(ColorType::TextDefault, colorTextDefault);
  if (SameColor(colorBackDark, DEFAULT_COLOR_BACK_DARK) && SameColor(colorBackLight, DEFAULT_COLOR_BACK_LIGHT) &&
      SameColor(colorButtonDownload, DEFAULT_COLOR_BUTTON_DOWNLOAD) &&
      SameColor(colorButtonShare, DEFAULT_COLOR_BUTTON_SHARE) &&
      SameColor(colorTextButton, DEFAULT_COLOR_TEXT_BUTTON) && SameColor(colorTextDefault, DEFAULT_COLOR_TEXT_DEFAULT))
    Engine::Log::Warning("ZV Game List Colors are not set. Using default color set.");
}

float PanelZVGameList::CanvasHeight() const {
  for (const Engine::Transform* at = basePanel ? basePanel->transform()->parent() : nullptr; at; at = at->parent())
    if (at->gameObject()->GetComponent<Engine::Canvas>()) return at->gameObject()->rectTransform()->rect().height;
  return 0;
}

void PanelZVGameList::Start() {
  posHidden = -CanvasHeight();
  posShown = 0;
  if (basePanel) basePanel->transform()->localPosition({0, posHidden, 0});
}

void PanelZVGameList::Update() {
  // A window made taller would bring a closed panel up into view: it stays a canvas below.
  const float hidden = -CanvasHeight();
  if (hidden == posHidden) return;
  posHidden = hidden;
  if (basePanel && animationRemainingTime <= 0 && (isClosing || !basePanel->activeSelf()))
    basePanel->transform()->localPosition({0, posHidden, 0});
}

void PanelZVGameList::SetGamesLoadingCallback(std::function<void()> callback) {
  if (gameList->isLoadingCompleted) {
    if (callback) callback();
    return;
  }
  gameList->listLoadedCallback = std::move(callback);
}

void PanelZVGameList::ShowGames(const std::string& language, std::function<void()> onClose) {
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
  const int perRow = panelRect && panelRect->rect().width > panelRect->rect().height ? 2 : 1;
  // Rows made for the other shape would leave the column's height wrong and cards out of reach.
  if (perRow != _cardsPerRow && scrollAreaContainer) {
    for (Engine::Transform* row : scrollAreaContainer->children()) scene().Destroy(row->gameObject());
    gameDetailList.clear();
  }
  _cardsPerRow = perRow;

  const std::vector<std::string> ids = gameList->gameIdList();
  while (gameDetailList.size() < ids.size() && scrollAreaContainer && templateGameRow && templateGameDetail) {
    Engine::GameObject* row = scene().Instantiate(templateGameRow, scrollAreaContainer.get());
    Unrotated(row->transform());
    for (int i = 0; i < perRow; ++i) {
      Engine::GameObject* card = scene().Instantiate(templateGameDetail, row->transform());
      Unrotated(card->transform());
      if (_cardAspect <= 0) _cardAspect = AspectOf(card);
      auto* detail = card->GetComponent<PanelZVGameDetail>();
      if (gameDetailList.size() < ids.size()) {
        gameDetailList.push_back(detail);
      } else if (detail) {
        detail->MakeInvisible();
      }
    }
    if (auto* fitter = row->GetComponent<Engine::AspectRatioFitter>()) {
      fitter->aspectRatio = _cardAspect * static_cast<float>(perRow);
      fitter->Fit();
    }
    const Engine::Vector3 at = row->transform()->localPosition();
    row->transform()->localPosition({at.x, at.y, 0});
  }

  for (std::size_t i = 0; i < ids.size() && i < gameDetailList.size(); ++i) {
    PanelZVGameDetail* card = gameDetailList[i];
    const ZVGameData* game = gameList->gameDataList.Find(ids[i]);
    if (!card || !game) continue;
    card->LoadGameData(*game);
    const std::string id = ids[i];
    gameList->LoadImage(card, id, shown, [card, id](std::shared_ptr<const Engine::Texture> picture) {
      // A card filled again with another game meanwhile keeps that game's picture.
      if (picture && card->data._id == id) card->UpdateGameImage(SpriteOf(std::move(picture)));
    });
  }

  if (scrollAreaContainer && _cardAspect > 0) {
    const auto* column = scrollAreaContainer->gameObject()->GetComponent<Engine::VerticalLayoutGroup>();
    const float spacing = column ? column->spacing : 0;
    const auto rows =
        static_cast<float>((ids.size() + static_cast<std::size_t>(perRow) - 1) / static_cast<std::size_t>(perRow));
    const float rowHeight = scrollAreaContainer->rect().width / _cardAspect / static_cast<float>(perRow);
    // No rows, no gaps: an empty column is empty, not of a negative height.
    scrollAreaContainer->sizeDelta.y = rows > 0 ? rowHeight * rows + spacing * (rows - 1) : 0;
  } else if (scrollAreaContainer && ids.empty()) {
    scrollAreaContainer->sizeDelta.y = 0;
  }

  if (basePanel) basePanel->SetActive(true);
  ShowPanel();
}

void PanelZVGameList::ShowPanel() {
  isClosing = false;
  animationRemainingTime = animationDuration;
}

void PanelZVGameList::HidePanel() {
  isClosing = true;
  animationRemainingTime = animationDuration;
}

void PanelZVGameList::RateGame() {
  const std::optional<ZVGameData>& own = gameList->thisGameData;
  Engine::Log::Info("This game: {}", own ? own->_id + " " + own->android : std::string("none"));
  if (own) Engine::UrlOpener::OpenURL(own->android);
}

void PanelZVGameList::FixedUpdate() {
  if (animationRemainingTime <= 0) return;
  animationRemainingTime -= Engine::Time::fixedDeltaTime();
  const float t = std::clamp(1 - animationRemainingTime / animationDuration, 0.0f, 1.0f);
  float y = 0;
  if (!isClosing) {
    y = posHidden + (posShown - posHidden) * t;
  } else {
    y = posShown + (posHidden - posShown) * t;
    if (animationRemainingTime <= 0 && closeCallback) {
      // Cleared first: the callback may open the panel again with a new one.
      const std::function<void()> callback = std::move(closeCallback);
      closeCallback = nullptr;
      callback();
    }
  }
  if (basePanel) basePanel->transform()->localPosition({0, y, 0});
}

}  // namespace ZV::GameList
