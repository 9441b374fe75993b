#include "zv/gamelist/PanelZVGameListView.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "zv/gamelist/PanelZVGameDetail.h"
#include "zv/gamelist/PanelZVGameList.h"

using namespace Engine;
using namespace Engine::UiBuild;

namespace ZV::GameList {
namespace {

// Width over height of a card: a picture of 16:9 beside the name, the description and two buttons.
constexpr float CARD_ASPECT = 1.9f;
constexpr float PICTURE_ASPECT = 16.0f / 9.0f;
constexpr float HEADER_HEIGHT = 180;
constexpr float FOOTER_HEIGHT = 240;
constexpr float ICON_BUTTON = 136;
constexpr float GAP = 24;

// Every button sounds when it acts. `receiver` is what onTap calls.
void Tappable(const Image* image, const Object* receiver, const GameListStyle& style, std::function<void()> onTap) {
  image->gameObject()->AddComponent<Button>()->AddListener(receiver,
                                                           [sound = style.buttonSound, onTap = std::move(onTap)] {
                                                             sound();
                                                             onTap();
                                                           });
}

// Keeps a row of cards whole in a wide window, where two cards side by side would be taller than
// the view: the view is then made narrower, centred, so that a row (two cards' widths over their
// height) is as tall as the view at most.
class CardView : public Component {
 public:
  float margin = 0;
  float topClearance = 0;

 protected:
  void LateUpdate() override {
    const Transform* parent = transform()->parent();
    const RectTransform* room = parent ? parent->gameObject()->rectTransform() : nullptr;
    if (!room) return;
    const Rect area = room->rect();
    const float height = area.height - FOOTER_HEIGHT - topClearance - HEADER_HEIGHT;
    float side = margin;
    // Two cards a row when wider than high, as the panel lays them out.
    if (area.width > area.height && height > 0) side = std::max(side, (area.width - 2 * CARD_ASPECT * height) / 2);
    rectTransform()->Stretch(side, FOOTER_HEIGHT, side, topClearance + HEADER_HEIGHT);
  }
};

Text* AddText(Scene& scene, Transform* parent, const char* name, float size, FontStyle style, TextAnchor alignment) {
  GameObject* object = scene.CreateUIObject(name, parent);
  auto* text = object->AddComponent<Text>();
  text->fontSize = size;
  text->fontStyle = style;
  text->alignment = alignment;
  return text;
}

// A rounded square button with a white pictogram; its image takes the panel's button colour.
Image* IconButton(Scene& scene, Transform* parent, const GameListStyle& style, const char* name, const Sprite* icon) {
  GameObject* object = scene.CreateUIObject(name, parent);
  Image* plate = AddSliced(object, style.frameSprite);
  GameObject* pictogram = scene.CreateUIObject("Icon", object->transform());
  pictogram->rectTransform()->Stretch(28, 28, 28, 28);
  AddImage(pictogram, icon)->raycastTarget = false;
  return plate;
}

// A rounded button with a caption, anchored between two fractions of its card's width.
Image* CaptionButton(Scene& scene, Transform* parent, const GameListStyle& style, const char* name, float left,
                     float right, Ref<Text>& caption) {
  GameObject* object = scene.CreateUIObject(name, parent);
  RectTransform* rect = object->rectTransform();
  rect->anchorMin = {left, 0.07f};
  rect->anchorMax = {right, 0.27f};
  rect->sizeDelta = {};
  Image* plate = AddSliced(object, style.buttonSprite);
  Text* text =
      AddText(scene, object->transform(), "Caption", style.buttonFontSize, FontStyle::Bold, TextAnchor::MiddleCenter);
  // Clear of the rounded ends.
  text->rectTransform()->Stretch(16, 4, 16, 4);
  text->wrap = false;
  // A longer word for "download" or "share" shrinks to its button.
  text->resizeTextForBestFit = true;
  text->minFontSize = style.buttonFontSize * 0.6f;
  caption = text;
  return plate;
}

GameObject* BuildCard(Scene& scene, Transform* parent, const GameListStyle& style) {
  GameObject* root = scene.CreateUIObject("PanelZVGameDetail", parent);
  // The card's shape; its row sets the size.
  auto* shape = root->AddComponent<AspectRatioFitter>();
  shape->aspectMode = AspectRatioFitter::AspectMode::None;
  shape->aspectRatio = CARD_ASPECT;
  AddSliced(root, style.cardSprite, style.cardColor);
  auto* card = root->AddComponent<PanelZVGameDetail>();
  Transform* at = root->transform();

  GameObject* frame = scene.CreateUIObject("imageGameBack", at);
  RectTransform* frameRect = frame->rectTransform();
  frameRect->anchorMin = {0.035f, 0.5f};
  frameRect->anchorMax = {0.43f, 0.5f};
  frameRect->pivot = {0.5f, 0.5f};
  frameRect->sizeDelta = {};
  frameRect->anchoredPosition = {0, 6};
  auto* frameShape = frame->AddComponent<AspectRatioFitter>();
  frameShape->aspectRatio = PICTURE_ASPECT;
  card->imageGameBack = AddSliced(frame, style.frameSprite);
  card->imageGameBack->raycastTarget = false;
  GameObject* picture = scene.CreateUIObject("imageGame", frame->transform());
  picture->rectTransform()->Stretch(8, 8, 8, 8);
  card->imageGame = AddImage(picture, nullptr);
  card->imageGame->raycastTarget = false;

  Text* title = AddText(scene, at, "textTitle", style.gameTitleFontSize, FontStyle::Bold, TextAnchor::UpperLeft);
  title->rectTransform()->anchorMin = {0.465f, 0.68f};
  title->rectTransform()->anchorMax = {0.965f, 0.92f};
  title->rectTransform()->sizeDelta = {};
  // A store's long name shrinks a little and takes two lines; one longer still ends with "…".
  title->lineSpacing = 0.95f;
  title->resizeTextForBestFit = true;
  title->minFontSize = style.gameTitleFontSize * 0.75f;
  title->overflow = TextOverflow::Ellipsis;
  card->textTitle = title;
  Text* detail = AddText(scene, at, "textDetail", style.gameDetailFontSize, FontStyle::Normal, TextAnchor::UpperLeft);
  detail->rectTransform()->anchorMin = {0.465f, 0.31f};
  detail->rectTransform()->anchorMax = {0.965f, 0.69f};
  detail->rectTransform()->sizeDelta = {};
  detail->lineSpacing = 1.05f;
  detail->resizeTextForBestFit = true;
  detail->minFontSize = style.gameDetailFontSize * 0.85f;
  detail->overflow = TextOverflow::Ellipsis;
  card->textDetail = detail;

  card->buttonShare = CaptionButton(scene, at, style, "buttonShare", 0.465f, 0.655f, card->textButtonShare);
  card->buttonDownload = CaptionButton(scene, at, style, "buttonDownload", 0.675f, 0.965f, card->textButtonDownload);
  Tappable(card->buttonShare.get(), card, style, [card] { card->TappedButtonShare(); });
  Tappable(card->buttonDownload.get(), card, style, [card] { card->TappedButtonDownload(); });
  return root;
}

GameObject* BuildRow(Scene& scene, Transform* parent) {
  GameObject* row = scene.CreateUIObject("GameRow", parent);
  auto* cards = row->AddComponent<HorizontalLayoutGroup>();
  cards->spacing = GAP;
  cards->childControlWidth = cards->childControlHeight = true;
  cards->childForceExpandWidth = cards->childForceExpandHeight = true;
  // The panel sets the ratio: a card's times the cards in the row.
  row->AddComponent<AspectRatioFitter>()->aspectRatio = CARD_ASPECT;
  return row;
}

}  // namespace

PanelZVGameList* BuildPanelZVGameList(Scene& scene, RectTransform* parent, const GameListStyle& style) {
  GameObject* root = scene.CreateUIObject("PanelZVGameList", parent);
  root->rectTransform()->Stretch();
  auto* panel = root->AddComponent<PanelZVGameList>();
  panel->colorBackDark = style.colorBackDark;
  panel->colorBackLight = style.colorBackLight;
  panel->colorButtonDownload = style.colorButtonDownload;
  panel->colorButtonShare = style.colorButtonShare;
  panel->colorTextButton = style.colorTextButton;
  panel->colorTextDefault = style.colorTextDefault;
  // The templates outlive this call: they keep their own copy of the style.
  panel->templateGameDetail.build = [&scene, style](Transform* at) { return BuildCard(scene, at, style); };
  panel->templateGameRow.build = [&scene](Transform* at) { return BuildRow(scene, at); };

  GameObject* base = scene.CreateUIObject("basePanel", root->transform());
  base->rectTransform()->Stretch();
  AddImage(base, nullptr, panel->colorBackDark);
  panel->basePanel = base;
  Transform* at = base->transform();

  panel->buttonBack = IconButton(scene, at, style, "buttonBack", style.backIcon);
  panel->buttonBack->rectTransform()->Place({0, 1}, {ICON_BUTTON, ICON_BUTTON},
                                            {style.margin + ICON_BUTTON / 2, -style.topClearance - HEADER_HEIGHT / 2});
  Tappable(panel->buttonBack.get(), panel, style, [panel] { panel->HidePanel(); });
  Text* title = AddText(scene, at, "textTitle", style.titleFontSize, FontStyle::Bold, TextAnchor::MiddleCenter);
  RectTransform* titleRect = title->rectTransform();
  titleRect->anchorMin = {0, 1};
  titleRect->anchorMax = {1, 1};
  titleRect->pivot = {0.5f, 1};
  titleRect->sizeDelta = {-2 * (style.margin + ICON_BUTTON + GAP), HEADER_HEIGHT};
  titleRect->anchoredPosition = {0, -style.topClearance};
  title->wrap = false;
  panel->textTitle = title;

  GameObject* view = scene.CreateUIObject("scrollView", at);
  view->rectTransform()->Stretch(style.margin, FOOTER_HEIGHT, style.margin, style.topClearance + HEADER_HEIGHT);
  auto* shape = view->AddComponent<CardView>();
  shape->margin = style.margin;
  shape->topClearance = style.topClearance;
  // Invisible, but it takes the touches that fall between cards, so they drag the list too.
  AddImage(view, nullptr, Color::Clear());
  view->AddComponent<RectMask2D>();
  auto* scroll = view->AddComponent<ScrollRect>();
  GameObject* column = scene.CreateUIObject("scrollAreaContainer", view->transform());
  RectTransform* columnRect = column->rectTransform();
  columnRect->anchorMin = {0, 1};
  columnRect->anchorMax = {1, 1};
  columnRect->pivot = {0.5f, 1};
  columnRect->sizeDelta = {0, 0};
  auto* rows = column->AddComponent<VerticalLayoutGroup>();
  rows->spacing = GAP;
  rows->childControlWidth = true;
  rows->childForceExpandWidth = true;
  rows->childControlHeight = false;
  rows->childForceExpandHeight = false;
  scroll->content = columnRect;
  panel->scrollAreaContainer = columnRect;

  Text* rateInfo =
      AddText(scene, at, "textRateInfo", style.rateInfoFontSize, FontStyle::Normal, TextAnchor::MiddleLeft);
  RectTransform* rateRect = rateInfo->rectTransform();
  rateRect->anchorMin = {0, 0};
  rateRect->anchorMax = {1, 0};
  rateRect->pivot = {0, 0};
  rateRect->sizeDelta = {-(2 * style.margin + ICON_BUTTON + GAP * 2), FOOTER_HEIGHT};
  rateRect->anchoredPosition = {style.margin, 0};
  panel->textRateInfo = rateInfo;
  panel->buttonRate = IconButton(scene, at, style, "buttonRate", style.rateIcon);
  panel->buttonRate->rectTransform()->Place({1, 0}, {ICON_BUTTON, ICON_BUTTON},
                                            {-(style.margin + ICON_BUTTON / 2), FOOTER_HEIGHT / 2});
  Tappable(panel->buttonRate.get(), panel, style, [panel] { panel->RateGame(); });
  return panel;
}

}  // namespace ZV::GameList
