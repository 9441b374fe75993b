#include "app/MenuScreen.h"

#include "app/ScreenLayout.h"
#include "app/ScreenParts.h"
#include "engine/ui/EvenRow.h"
#include "engine/ui/LayoutGroup.h"
#include "game/screens/MenuController.h"
#include "game/screens/MenuLevelItem.h"

using namespace ScreenParts;

namespace {

// The wordmark's picture is 640 by 200; Tolvi's face stands at its left.
constexpr Vector2 WORDMARK_SIZE{576, 180};
constexpr float MASCOT_SIZE = 180;
using Style::BAR_BUTTON;
using Style::BAR_SPACING;

// Chapter tile: white card, emblem, progress bar, best score and memorizing time when playable; light
// emblem and price on a dark plate when it can be bought; the emblem with its lock when it cannot yet.
Prefab TileTemplate(Scene& scene) {
  // Loaded with the scene, not with the first tile, so that they are decoded before the first frame.
  struct {
    const Sprite* back = Art("Images/tile_back");
    const Sprite* bar = Art("Images/bar");
    const Sprite* star = Art("Images/icon_star");
    const Sprite* time = Art("Images/icon_time");
    const Sprite* hazelnut = Art("Images/hazelnut");
    const Sprite* plate = Art("Images/button_back");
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
    item->pa_imageChapter = Picture(scene, "pa_imageChapter", active->transform(), nullptr, {140, 140}, 0, 14);
    Image* barBack = Picture(scene, "Bar", active->transform(), art.bar, {188, 18}, 0, 166, Look::BAR_BACK);
    barBack->preserveAspect = false;
    item->pa_imageFront =
        Picture(scene, "pa_imageFront", barBack->transform(), art.bar, {188, 18}, 0, 0, Style::ACCENT_LIGHT);
    item->pa_imageFront->preserveAspect = false;
    item->pa_imageFront->type = Image::Type::Filled;
    Picture(scene, "Star", active->transform(), art.star, {36, 36}, -82, 197, Style::ACCENT);
    item->pa_textBestScore = LabelAt(scene, "pa_textBestScore", active->transform(), {160, 46}, 18, 192, Look::LABEL,
                                     Look::TEXT_DARK, FontStyle::Bold);
    item->pa_textBestScore->alignment = TextAnchor::MiddleLeft;
    Picture(scene, "Clock", active->transform(), art.time, {34, 34}, -82, 245, Look::TEXT_ON_TILE_MUTED);
    item->pa_textTime = LabelAt(scene, "pa_textTime", active->transform(), {160, 44}, 18, 240, Look::SMALL,
                                Look::TEXT_ON_TILE_MUTED, FontStyle::Bold);
    item->pa_textTime->alignment = TextAnchor::MiddleLeft;
    // The memorizing time is in seconds; the unit's symbol is the same in every language.
    Text* unit = LabelAt(scene, "Unit", active->transform(), {44, 44}, 60, 240, Look::SMALL, Look::TEXT_ON_TILE_MUTED,
                         FontStyle::Bold);
    unit->alignment = TextAnchor::MiddleLeft;
    unit->text = "s";

    GameObject* ready = Node(scene, "panelReadyForUnlock", at);
    ready->rectTransform()->Stretch();
    item->panelReadyForUnlock = ready;
    item->pr_imageChapter = Picture(scene, "pr_imageChapter", ready->transform(), nullptr, {150, 150}, 0, 8);
    // The tile is dimmed while closed: its price and the word to unlock it stand on a dark plate.
    Image* plate = Picture(scene, "Plate", ready->transform(), art.plate, {216, 126}, 0, 164, Style::LABEL_PLATE);
    plate->type = Image::Type::Sliced;
    Picture(scene, "Hazelnut", ready->transform(), art.hazelnut, {52, 52}, -52, 176);
    item->pr_upgradeCost = LabelAt(scene, "pr_upgradeCost", ready->transform(), {120, 52}, 32, 176, Look::BODY,
                                   Look::NUT_TEXT, FontStyle::Bold);
    item->pr_upgradeCost->alignment = TextAnchor::MiddleLeft;
    Text* unlock =
        LabelAt(scene, "Unlock", ready->transform(), {200, 46}, 0, 232, Look::SMALL, Color::White(), FontStyle::Bold);
    Caption(unlock, "MENU_UNLOCK");

    GameObject* locked = Node(scene, "panelLocked", at);
    locked->rectTransform()->Stretch();
    item->panelLocked = locked;
    item->pl_imageChapter = Picture(scene, "pl_imageChapter", locked->transform(), nullptr, {170, 170}, 0, 62);
    return tile;
  }};
}

}  // namespace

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

  // The game's name and Tolvi in the room above the tiles; ScreenLayout places and sizes them.
  GameObject* brand = Node(scene, "Wordmark", buttons->transform());
  brand->rectTransform()->Place({0.5f, 1}, {WORDMARK_SIZE.x + MASCOT_SIZE, WORDMARK_SIZE.y}, {0, -220}, {0.5f, 1});
  Image* mascot = Picture(scene, "Mascot", brand->transform(), Art("Images/mascot"), {MASCOT_SIZE, MASCOT_SIZE},
                          -WORDMARK_SIZE.x / 2, (WORDMARK_SIZE.y - MASCOT_SIZE) / 2);
  mascot->preserveAspect = true;
  Picture(scene, "Name", brand->transform(), Art("Images/wordmark"), WORDMARK_SIZE, MASCOT_SIZE / 2, 0)
      ->preserveAspect = true;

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

  // The row of extra buttons along the bottom, sized so that seven fit the width side by side.
  GameObject* bar = Node(scene, "ButtonBar", buttons->transform());
  bar->rectTransform()->Place({0.5f, 0}, {Style::REFERENCE_SIDE - 2 * Style::MARGIN, BAR_BUTTON}, {0, 28}, {0.5f, 0});
  // Buttons added later (the flag, the statistics, ...) share the width evenly.
  auto* row = bar->AddComponent<EvenRow>();
  row->itemSize = BAR_BUTTON;
  row->minGap = BAR_SPACING;
  menu->buttonSound = RoundButton(scene, "buttonSound", bar->transform(), Art("Images/button_sound_on"), BAR_BUTTON,
                                  menu, [menu] { menu->TappedSoundToggle(); });
  menu->buttonMusic = RoundButton(scene, "buttonMusic", bar->transform(), Art("Images/button_music_on"), BAR_BUTTON,
                                  menu, [menu] { menu->TappedMusicToggle(); });
  RoundButton(scene, "TappedHelp", bar->transform(), Art("Images/button_help"), BAR_BUTTON, menu,
              [menu] { menu->TappedHelp(); });
  RoundButton(scene, "TappedRateGame", bar->transform(), Art("Images/button_rate"), BAR_BUTTON, menu,
              [menu] { menu->TappedRateGame(); });
  menu->buttonZVGames = RoundButton(scene, "buttonZVGames", bar->transform(), Art("Images/button_games"), BAR_BUTTON,
                                    menu, [menu] { menu->TappedShowGames(); });
  RoundButton(scene, "TappedSettings", bar->transform(), Art("Images/button_settings"), BAR_BUTTON, menu,
              [menu] { menu->TappedSettings(); });
  return menu;
}
