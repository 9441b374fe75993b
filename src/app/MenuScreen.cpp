#include "app/MenuScreen.h"

#include "app/ScreenLayout.h"
#include "app/ScreenParts.h"
#include "engine/ui/LayoutGroup.h"
#include "game/screens/MenuController.h"
#include "game/screens/MenuLevelItem.h"

using namespace ScreenParts;

namespace {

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
  bar->rectTransform()->Place({0.5f, 0}, {960, 150}, {0, 28}, {0.5f, 0});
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
  RoundButton(scene, "TappedSettings", bar->transform(), Art("Images/button_settings"), 150, menu,
              [menu] { menu->TappedSettings(); });
  return menu;
}
