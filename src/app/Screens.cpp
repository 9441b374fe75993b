#include "app/Screens.h"

#include <fmt/format.h>

#include <functional>
#include <string>

#include "app/BackButton.h"
#include "app/LocalizedCaption.h"
#include "app/ScreenLayout.h"
#include "app/Style.h"
#include "app/UiParts.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "game/screens/LevelInfoPointRow.h"
#include "game/screens/MenuController.h"
#include "game/screens/MenuLevelItem.h"
#include "game/screens/PanelChapterEnd.h"
#include "game/screens/PanelConfirm.h"
#include "game/screens/PanelEarnedNuts.h"
#include "game/screens/PanelLevelStart.h"
#include "game/screens/PanelNeedNuts.h"
#include "game/screens/PanelRetry.h"

using namespace Engine;
using namespace UiParts;

namespace {

// The screens' part of the art direction, on top of the shared palette.
namespace Look {
constexpr Color TEXT_DARK{0.16f, 0.16f, 0.2f, 1};
constexpr Color TEXT_MUTED{0.72f, 0.72f, 0.78f, 1};
constexpr Color TEXT_ON_TILE_MUTED{0.42f, 0.42f, 0.5f, 1};
constexpr Color BAR_BACK{0.86f, 0.86f, 0.9f, 1};
constexpr Color RULE{1, 1, 1, 0.14f};
constexpr Color DIM{0, 0, 0, 0.62f};
constexpr Color CARD{0.2f, 0.2f, 0.2f, 1};
constexpr Color NUT_TEXT{0.96f, 0.78f, 0.52f, 1};
constexpr float SMALL = 36;
constexpr float BODY = 48;
constexpr float TITLE = 64;
constexpr float HEADLINE = 96;
constexpr float CARD_WIDTH = 940;
}  // namespace Look

Image* Picture(Scene& scene, std::string name, Transform* parent, const Sprite* sprite, Vector2 size, float x, float y,
               Color color = Color::White()) {
  GameObject* object = Node(scene, std::move(name), parent);
  FromTop(object, size, x, y);
  Image* image = AddImage(object, sprite, color);
  image->raycastTarget = false;
  return image;
}

Text* Label(Scene& scene, std::string name, Transform* parent, float size, Color color,
            FontStyle style = FontStyle::Normal, TextAnchor alignment = TextAnchor::MiddleCenter) {
  GameObject* object = Node(scene, std::move(name), parent);
  auto* text = object->AddComponent<Text>();
  text->fontSize = size;
  text->color = color;
  text->fontStyle = style;
  text->alignment = alignment;
  text->resizeTextForBestFit = true;
  text->minFontSize = size * 0.5f;
  return text;
}

Text* LabelAt(Scene& scene, std::string name, Transform* parent, Vector2 box, float x, float y, float size, Color color,
              FontStyle style = FontStyle::Normal) {
  Text* text = Label(scene, std::move(name), parent, size, color, style);
  FromTop(text->gameObject(), box, x, y);
  return text;
}

// A rounded button with a caption; the caption is returned through `caption` when asked for.
// `receiver` is what onTap calls.
Button* Pill(Scene& scene, std::string name, Transform* parent, Vector2 size, float x, float y, const char* art,
             const char* captionKey, const Object* receiver, std::function<void()> onTap, Text** caption = nullptr) {
  GameObject* object = Node(scene, std::move(name), parent);
  FromTop(object, size, x, y);
  AddSliced(object, Art(art), Color::White());
  auto* button = object->AddComponent<Button>();
  button->AddListener(receiver, std::move(onTap));
  Text* text = Label(scene, "Caption", object->transform(), Look::BODY, Color::White(), FontStyle::Bold);
  text->rectTransform()->Stretch(28, 12, 28, 12);
  if (captionKey) Caption(text, captionKey);
  if (caption) *caption = text;
  return button;
}

// A round picture button (the picture is the whole button) that calls `receiver`.
Button* RoundButton(Scene& scene, std::string name, Transform* parent, const Sprite* sprite, float size,
                    const Object* receiver, std::function<void()> onTap) {
  GameObject* object = Node(scene, std::move(name), parent);
  object->rectTransform()->sizeDelta = {size, size};
  AddImage(object, sprite, Color::White());
  auto* button = object->AddComponent<Button>();
  button->AddListener(receiver, std::move(onTap));
  return button;
}

// A modal panel: the root named after its class, its content (hidden by the panel at creation) with
// a dimmed backdrop that takes every touch, and a card of fixed design size scaled to fit the screen.
struct PanelFrame {
  GameObject* root = nullptr;
  GameObject* mainContainer = nullptr;
  Transform* card = nullptr;
};

PanelFrame Panel(Scene& scene, const char* className, Transform* ui, float height) {
  PanelFrame frame;
  frame.root = Node(scene, className, ui);
  frame.root->rectTransform()->Stretch();
  frame.mainContainer = Node(scene, "mainContainer", frame.root->transform());
  frame.mainContainer->rectTransform()->Stretch();
  // The backdrop reaches past the safe area to the screen's edges.
  GameObject* backdrop = Node(scene, "Backdrop", frame.mainContainer->transform());
  backdrop->rectTransform()->Stretch(-4000, -4000, -4000, -4000);
  AddImage(backdrop, nullptr, Look::DIM);
  GameObject* card = Node(scene, "Card", frame.mainContainer->transform());
  card->rectTransform()->Place({0.5f, 0.5f}, {Look::CARD_WIDTH, height});
  AddSliced(card, Art("Images/panel_back"), Look::CARD);
  card->AddComponent<ContentScaler>()->margin = 24;
  frame.card = card->transform();
  return frame;
}

constexpr const char* ACCENT_BUTTON = "Images/button_accent";
constexpr const char* GREY_BUTTON = "Images/button_grey";

// Two buttons side by side at the foot of a card: a grey one that goes back and an accent one.
constexpr Vector2 FOOT_BUTTON{400, 150};
constexpr float FOOT_GAP = 230;

// Chapter tile: white card, icon, progress bar, best score and memorizing time when playable; light
// icon and price when it can be bought; a lock when it cannot yet.
Prefab TileTemplate(Scene& scene) {
  // Loaded with the scene, not with the first tile, so that they are decoded before the first frame.
  struct {
    const Sprite* back = Art("Images/tile_back");
    const Sprite* bar = Art("Images/bar");
    const Sprite* star = Art("Images/icon_star");
    const Sprite* time = Art("Images/icon_time");
    const Sprite* hazelnut = Art("Images/hazelnut");
    const Sprite* lock = Art("Images/icon_lock");
  } const art;
  return {[&scene, art](Transform* parent) {
    GameObject* tile = Node(scene, "MenuLevelItem", parent);
    tile->rectTransform()->Place({0.5f, 0.5f}, {ScreenLayout::TILE_WIDTH, ScreenLayout::TILE_HEIGHT});
    tile->AddComponent<ContentScaler>()->margin = ScreenLayout::TILE_MARGIN;
    auto* item = tile->AddComponent<MenuLevelItem>();
    item->imageBack = AddSliced(tile, art.back, Color::White());
    tile->AddComponent<Button>()->AddListener(item, [item] { item->UserTapped(); });
    Transform* at = tile->transform();

    GameObject* active = Node(scene, "panelActive", at);
    active->rectTransform()->Stretch();
    item->panelActive = active;
    item->pa_imageChapter = Picture(scene, "pa_imageChapter", active->transform(), nullptr, {150, 150}, 0, 18);
    Image* barBack = Picture(scene, "Bar", active->transform(), art.bar, {188, 18}, 0, 182, Look::BAR_BACK);
    barBack->preserveAspect = false;
    item->pa_imageFront =
        Picture(scene, "pa_imageFront", barBack->transform(), art.bar, {188, 18}, 0, 0, Style::ACCENT_LIGHT);
    item->pa_imageFront->preserveAspect = false;
    item->pa_imageFront->type = Image::Type::Filled;
    Picture(scene, "Star", active->transform(), art.star, {34, 34}, -78, 214, Style::ACCENT);
    item->pa_textBestScore = LabelAt(scene, "pa_textBestScore", active->transform(), {150, 48}, 20, 207, Look::SMALL,
                                     Look::TEXT_DARK, FontStyle::Bold);
    item->pa_textBestScore->alignment = TextAnchor::MiddleLeft;
    Picture(scene, "Clock", active->transform(), art.time, {30, 30}, -78, 256, Look::TEXT_ON_TILE_MUTED);
    item->pa_textTime =
        LabelAt(scene, "pa_textTime", active->transform(), {150, 42}, 20, 250, 30, Look::TEXT_ON_TILE_MUTED);
    item->pa_textTime->alignment = TextAnchor::MiddleLeft;

    GameObject* ready = Node(scene, "panelReadyForUnlock", at);
    ready->rectTransform()->Stretch();
    item->panelReadyForUnlock = ready;
    item->pr_imageChapter = Picture(scene, "pr_imageChapter", ready->transform(), nullptr, {140, 140}, 0, 24);
    Picture(scene, "Hazelnut", ready->transform(), art.hazelnut, {54, 54}, -56, 188);
    item->pr_upgradeCost = LabelAt(scene, "pr_upgradeCost", ready->transform(), {130, 54}, 34, 188, Look::BODY,
                                   Color::White(), FontStyle::Bold);
    item->pr_upgradeCost->alignment = TextAnchor::MiddleLeft;
    Text* unlock = LabelAt(scene, "Unlock", ready->transform(), {210, 42}, 0, 245, 30, Color::White());
    Caption(unlock, "MENU_UNLOCK");

    GameObject* locked = Node(scene, "panelLocked", at);
    locked->rectTransform()->Stretch();
    item->panelLocked = locked;
    Picture(scene, "Lock", locked->transform(), art.lock, {96, 96}, 0, 102, Color{1, 1, 1, 0.85f});
    return tile;
  }};
}

MenuController* BuildMenu(Scene& scene, Transform* ui) {
  GameObject* root = Node(scene, "MenuController", ui);
  root->rectTransform()->Stretch();
  auto* menu = root->AddComponent<MenuController>();

  GameObject* buttons = Node(scene, "containerButtons", root->transform());
  buttons->rectTransform()->Stretch();
  // The menu covers the empty board; reaching past the safe area, it also takes every touch there.
  GameObject* background = Node(scene, "Background", buttons->transform());
  background->rectTransform()->Stretch(-4000, -4000, -4000, -4000);
  AddImage(background, nullptr, Style::BACKGROUND);
  menu->containerButtons = buttons;
  GameObject* levels = Node(scene, "containerLevels", root->transform());
  levels->rectTransform()->Stretch(Style::MARGIN - 12, 200, Style::MARGIN - 12, 200);
  auto* stack = levels->AddComponent<VerticalLayoutGroup>();
  stack->spacing = ScreenLayout::ROW_SPACING;
  stack->childControlWidth = stack->childControlHeight = true;
  stack->childForceExpandWidth = stack->childForceExpandHeight = true;
  menu->containerLevels = levels->rectTransform();
  menu->templateLevelItem = TileTemplate(scene);

  // The video button with the reward it brings, at the top right.
  GameObject* topRight = Node(scene, "TopRight", buttons->transform());
  topRight->rectTransform()->Place({1, 1}, {440, 150}, {-Style::MARGIN, -30}, {1, 1});
  menu->buttonAddRewardedAds =
      RoundButton(scene, "buttonAddRewardedAds", topRight->transform(), Art("Images/button_video"), 150, menu,
                  [menu] { menu->UserTappedRewardedVideo(); });
  menu->buttonAddRewardedAds->rectTransform()->Place({1, 1}, {150, 150}, {0, 0}, {1, 1});
  menu->textRewardInfo = Label(scene, "textRewardInfo", topRight->transform(), Look::BODY, Look::NUT_TEXT,
                               FontStyle::Bold, TextAnchor::MiddleRight);
  menu->textRewardInfo->rectTransform()->Place({1, 1}, {260, 80}, {-170, -35}, {1, 1});

  // The row of extra buttons along the bottom.
  GameObject* bar = Node(scene, "ButtonBar", buttons->transform());
  bar->rectTransform()->Place({0.5f, 0}, {900, 150}, {0, 28}, {0.5f, 0});
  auto* row = bar->AddComponent<HorizontalLayoutGroup>();
  row->spacing = 30;
  row->childAlignment = TextAnchor::MiddleCenter;
  row->childForceExpandWidth = row->childForceExpandHeight = false;
  menu->buttonSound = RoundButton(scene, "buttonSound", bar->transform(), Art("Images/button_sound_on"), 150, menu,
                                  [menu] { menu->TappedSoundToggle(); });
  RoundButton(scene, "TappedHelp", bar->transform(), Art("Images/button_help"), 150, menu,
              [menu] { menu->TappedHelp(); });
  RoundButton(scene, "TappedRateGame", bar->transform(), Art("Images/button_rate"), 150, menu,
              [menu] { menu->TappedRateGame(); });
  menu->buttonZVGames = RoundButton(scene, "buttonZVGames", bar->transform(), Art("Images/button_games"), 150, menu,
                                    [menu] { menu->TappedShowGames(); });
  return menu;
}

void BuildLevelStart(Scene& scene, Transform* ui) {
  constexpr int ROWS = 13;
  constexpr float ROW_HEIGHT = 58;
  const PanelFrame frame = Panel(scene, "PanelLevelStart", ui, 1470);
  auto* panel = frame.root->AddComponent<PanelLevelStart>();
  panel->mainContainer = frame.mainContainer;
  panel->imageLevel = Picture(scene, "imageLevel", frame.card, nullptr, {190, 190}, 0, 56);
  panel->textLevelName =
      LabelAt(scene, "textLevelName", frame.card, {820, 110}, 0, 258, Look::HEADLINE, Color::White(), FontStyle::Bold);
  Picture(scene, "Clock", frame.card, Art("Images/icon_time"), {44, 44}, -340, 388, Look::TEXT_MUTED);
  panel->textLevelTime =
      LabelAt(scene, "textLevelTime", frame.card, {330, 60}, -145, 380, Look::BODY, Look::TEXT_MUTED);
  panel->textLevelTime->alignment = TextAnchor::MiddleLeft;
  panel->textScore =
      LabelAt(scene, "textScore", frame.card, {380, 60}, 200, 380, Look::BODY, Color::White(), FontStyle::Bold);
  panel->textScore->alignment = TextAnchor::MiddleRight;

  panel->textHint = LabelAt(scene, "textHint", frame.card, {760, 420}, 0, 560, Look::BODY, Look::TEXT_MUTED);
  GameObject* list = Node(scene, "Rows", frame.card);
  FromTop(list, {820, ROWS * ROW_HEIGHT}, 0, 476);
  for (int i = 0; i < ROWS; ++i) {
    GameObject* object = Node(scene, fmt::format("LevelInfoPointRow_{}", i), list->transform());
    FromTop(object, {820, ROW_HEIGHT}, 0, static_cast<float>(i) * ROW_HEIGHT);
    auto* row = object->AddComponent<LevelInfoPointRow>();
    panel->rowPointElements.push_back(row);
    const bool heading = i == 0;
    const Color color = heading ? Look::TEXT_MUTED : Color::White();
    row->textNumber = LabelAt(scene, "textNumber", object->transform(), {200, ROW_HEIGHT}, -300, 0, Look::BODY, color,
                              FontStyle::Bold);
    row->textTime = LabelAt(scene, "textTime", object->transform(), {300, ROW_HEIGHT}, -20, 0, Look::BODY, color);
    row->textPoint =
        LabelAt(scene, "textPoint", object->transform(), {250, ROW_HEIGHT}, 285, 0, Look::BODY, color, FontStyle::Bold);
    row->textPoint->alignment = TextAnchor::MiddleRight;
    row->imageLine =
        Picture(scene, "imageLine", object->transform(), nullptr, {820, 3}, 0, ROW_HEIGHT / 2 - 1, Look::RULE);
    row->imageLine->preserveAspect = false;
  }
  Pill(scene, "UserTappedCancel", frame.card, FOOT_BUTTON, -FOOT_GAP, 1290, GREY_BUTTON, "BUTTON_MENU", panel,
       [panel] { panel->UserTappedCancel(); });
  Pill(scene, "UserTappedOK", frame.card, FOOT_BUTTON, FOOT_GAP, 1290, ACCENT_BUTTON, "BUTTON_PLAY", panel,
       [panel] { panel->UserTappedOK(); });
}

void BuildChapterEnd(Scene& scene, Transform* ui) {
  const PanelFrame frame = Panel(scene, "PanelChapterEnd", ui, 1080);
  auto* panel = frame.root->AddComponent<PanelChapterEnd>();
  panel->mainContainer = frame.mainContainer;
  panel->imageChapterLeft = Picture(scene, "imageChapterLeft", frame.card, nullptr, {170, 170}, -300, 60);
  panel->imageChapterRight = Picture(scene, "imageChapterRight", frame.card, nullptr, {170, 170}, 300, 60);
  panel->textTitle =
      LabelAt(scene, "textTitle", frame.card, {820, 120}, 0, 250, Look::HEADLINE, Color::White(), FontStyle::Bold);
  panel->textGameComplete =
      LabelAt(scene, "textGameComplete", frame.card, {800, 130}, 0, 380, Look::BODY, Look::NUT_TEXT);
  panel->textLevel = LabelAt(scene, "textLevel", frame.card, {800, 80}, 0, 530, Look::TITLE, Look::TEXT_MUTED);
  panel->textScore =
      LabelAt(scene, "textScore", frame.card, {800, 80}, 0, 630, Look::TITLE, Color::White(), FontStyle::Bold);
  Pill(scene, "TappedCancel", frame.card, FOOT_BUTTON, -FOOT_GAP, 850, GREY_BUTTON, "BUTTON_MENU", panel,
       [panel] { panel->TappedCancel(); });
  panel->buttonRight = RoundButton(scene, "buttonRight", frame.card, Art("Images/icon_forward"), 200, panel,
                                   [panel] { panel->TappedRetryOrNext(); });
  FromTop(panel->buttonRight->gameObject(), {200, 200}, FOOT_GAP, 825);
}

void BuildRetry(Scene& scene, Transform* ui) {
  const PanelFrame frame = Panel(scene, "PanelRetry", ui, 880);
  auto* panel = frame.root->AddComponent<PanelRetry>();
  panel->mainContainer = frame.mainContainer;
  panel->textInfo =
      LabelAt(scene, "textInfo", frame.card, {820, 120}, 0, 70, Look::HEADLINE, Color::White(), FontStyle::Bold);

  panel->buttonRetryWithNuts = Pill(
      scene, "buttonRetryWithNuts", frame.card, {760, 210}, 0, 250, ACCENT_BUTTON, nullptr, panel,
      [panel] { panel->TappedRetryWithHazelnut(); }, &panel->textRetryInfo);
  Transform* nuts = panel->buttonRetryWithNuts->transform();
  panel->textRetryInfo->rectTransform()->Stretch(40, 100, 40, 14);
  Picture(scene, "Hazelnut", nuts, Art("Images/hazelnut"), {80, 80}, -70, 112);
  panel->textRetryPrice =
      LabelAt(scene, "textRetryPrice", nuts, {200, 86}, 70, 110, Look::TITLE, Look::NUT_TEXT, FontStyle::Bold);
  panel->textRetryPrice->alignment = TextAnchor::MiddleLeft;

  panel->buttonRetryWithAds = Pill(
      scene, "buttonRetryWithAds", frame.card, {760, 170}, 0, 500, ACCENT_BUTTON, nullptr, panel,
      [panel] { panel->TappedRetryWithAd(); }, &panel->textAdInfo);
  Picture(scene, "Video", panel->buttonRetryWithAds->transform(), Art("Images/icon_video"), {76, 76}, -300, 47);
  panel->textAdInfo->rectTransform()->Stretch(130, 12, 40, 12);

  Pill(scene, "TappedCancel", frame.card, {460, 140}, 0, 700, GREY_BUTTON, "BUTTON_CANCEL", panel,
       [panel] { panel->TappedCancel(); });
}

void BuildNeedNuts(Scene& scene, Transform* ui) {
  const PanelFrame frame = Panel(scene, "PanelNeedNuts", ui, 940);
  auto* panel = frame.root->AddComponent<PanelNeedNuts>();
  panel->mainContainer = frame.mainContainer;
  Picture(scene, "Hazelnut", frame.card, Art("Images/hazelnut"), {170, 170}, 0, 50);
  panel->textTitle =
      LabelAt(scene, "textTitle", frame.card, {820, 170}, 0, 240, Look::TITLE, Color::White(), FontStyle::Bold);
  panel->textDetail = LabelAt(scene, "textDetail", frame.card, {800, 190}, 0, 420, Look::BODY, Look::TEXT_MUTED);
  Pill(scene, "TappedCancel", frame.card, FOOT_BUTTON, -FOOT_GAP, 700, GREY_BUTTON, "BUTTON_CANCEL", panel,
       [panel] { panel->TappedCancel(); });
  Text* caption = nullptr;
  panel->buttonWatchAds = Pill(
      scene, "buttonWatchAds", frame.card, FOOT_BUTTON, FOOT_GAP, 700, ACCENT_BUTTON, "BUTTON_INFO_RETRY_WITH_AD",
      panel, [panel] { panel->TappedWatchAd(); }, &caption);
  Picture(scene, "Video", panel->buttonWatchAds->transform(), Art("Images/icon_video"), {64, 64}, -140, 43);
  caption->rectTransform()->Stretch(100, 12, 24, 12);
}

void BuildConfirm(Scene& scene, Transform* ui) {
  const PanelFrame frame = Panel(scene, "PanelConfirm", ui, 760);
  auto* panel = frame.root->AddComponent<PanelConfirm>();
  panel->mainContainer = frame.mainContainer;
  panel->textTitle =
      LabelAt(scene, "textTitle", frame.card, {820, 120}, 0, 60, Look::TITLE, Color::White(), FontStyle::Bold);
  panel->textDetail = LabelAt(scene, "textDetail", frame.card, {800, 230}, 0, 220, Look::BODY, Look::TEXT_MUTED);
  Pill(scene, "UserTappedCancel", frame.card, FOOT_BUTTON, -FOOT_GAP, 540, GREY_BUTTON, "BUTTON_CANCEL", panel,
       [panel] { panel->UserTappedCancel(); });
  Pill(scene, "UserTappedOK", frame.card, FOOT_BUTTON, FOOT_GAP, 540, ACCENT_BUTTON, "BUTTON_OK", panel,
       [panel] { panel->UserTappedOK(); });
}

// The balance, always in view at the top left, drawn over every panel so the flying hazelnuts land
// on it; it takes no touches.
Image* BuildCounter(Scene& scene, Transform* ui, Text** balance) {
  GameObject* pill = Node(scene, "HazelnutCounter", ui);
  pill->rectTransform()->Place({0, 1}, {330, 120}, {Style::MARGIN, -45}, {0, 1});
  AddSliced(pill, Art("Images/button_back"), Look::CARD)->raycastTarget = false;
  Image* icon = Picture(scene, "imageHazelnut", pill->transform(), Art("Images/hazelnut"), {96, 96}, 0, 0);
  icon->rectTransform()->Place({0, 0.5f}, {96, 96}, {20, 0}, {0, 0.5f});
  *balance = Label(scene, "textHazelnuts", pill->transform(), Look::TITLE, Look::NUT_TEXT, FontStyle::Bold,
                   TextAnchor::MiddleLeft);
  (*balance)->rectTransform()->Stretch(134, 8, 24, 8);
  return icon;
}

PanelEarnedNuts* BuildFlight(Scene& scene, Transform* ui) {
  GameObject* root = Node(scene, "PanelEarnedNuts", ui);
  root->rectTransform()->Stretch();
  root->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  auto* flight = root->AddComponent<PanelEarnedNuts>();
  // The hazelnuts rest under the counter, burst out of it to the middle of the screen, gather a
  // little higher and fly back into it.
  GameObject* start = Node(scene, "pos1", root->transform());
  start->rectTransform()->Place({0, 1}, {360, 360}, {Style::MARGIN + 20 + 48, -45 - 60});  // the counter's icon
  GameObject* scatter = Node(scene, "pos2", root->transform());
  scatter->rectTransform()->Place({0.5f, 0.5f}, {260, 260}, {0, -60});
  GameObject* gather = Node(scene, "pos3", root->transform());
  gather->rectTransform()->Place({0.5f, 0.5f}, {110, 110}, {0, 260});
  flight->pos1 = start->rectTransform();
  flight->pos2 = scatter->rectTransform();
  flight->pos3 = gather->rectTransform();
  return flight;
}

RectTransform* ParentRect(const Component* component) {
  return dynamic_cast<RectTransform*>(component->transform()->parent());
}

}  // namespace

MenuController* BuildScreens(Scene& scene, RectTransform* ui) {
  Transform* parent = ui;
  MenuController* menu = BuildMenu(scene, parent);
  BuildLevelStart(scene, parent);
  BuildChapterEnd(scene, parent);
  BuildRetry(scene, parent);
  BuildNeedNuts(scene, parent);
  BuildConfirm(scene, parent);
  // Created after the panels so both draw over them: the flight first, then the counter it lands on.
  Text* balance = nullptr;
  GameObject* flightRoot = Node(scene, "Flight", parent);
  flightRoot->rectTransform()->Stretch();
  menu->imageHazelnut = BuildCounter(scene, parent, &balance);
  menu->textHazelnuts = balance;
  PanelEarnedNuts* flight = BuildFlight(scene, flightRoot->transform());

  GameObject* layoutObject = Node(scene, "ScreenLayout", parent);
  layoutObject->rectTransform()->Stretch();
  auto* layout = layoutObject->AddComponent<ScreenLayout>();
  layout->containerLevels = menu->containerLevels;
  layout->topRight = ParentRect(menu->buttonAddRewardedAds);
  layout->buttonBar = ParentRect(menu->buttonSound);
  layout->counter = ParentRect(menu->imageHazelnut);
  layout->flightStart = flight->pos1;
  layout->flight = flight;
  scene.CreateGameObject("BackButton")->AddComponent<BackButton>();
  return menu;
}
