/*
 * Builds the node trees of the language panel and of the flag button that opens it, and hands the
 * created parts to their components through public fields. Sizes come from a fixed row grid
 * together with the widths, margins and font sizes of the style. Rows are not made during the
 * build: the panel receives a function that runs BuildRow with a copied style whenever a row is
 * wanted. Flag pictures pass from the style to hidden images, and colours go into the panel
 * class's static table.
 */
#include "zv/language/PanelLanguageSelectionView.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScaleToFit.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "zv/language/ButtonChangeLanguage.h"
#include "zv/language/PanelLanguageSelection.h"
#include "zv/language/RowChangeLanguage.h"

using namespace Engine;
using namespace Engine::UiBuild;

namespace ZV::Multilanguage {
namespace {

constexpr float ROW_ASPECT_RATIO = 4;
constexpr float ROW_HEIGHT = 200;
constexpr float ROW_SPACING = 10;
constexpr int VISIBLE_ROWS = 6;

// Every button sounds when it acts. `receiver` is what onTap calls.
void Tappable(GameObject* object, const Object* receiver, const LanguageSelectionStyle& style,
              std::function<void()> onTap) {
  // The sound is copied out of the style because the listener stays on the button after the
  // builder returns, when a reference to the style might no longer hold.
  object->AddComponent<Button>()->AddListener(receiver, [sound = style.buttonSound, onTap = std::move(onTap)] {
    sound();
    onTap();
  });
}

// One row: the flag at the left, the language's name beside it, on a rounded background.
GameObject* BuildRow(Scene& scene, Transform* parent, const LanguageSelectionStyle& style) {
  GameObject* row = Node(scene, "Row", parent);
  row->rectTransform()->sizeDelta = {ROW_HEIGHT * ROW_ASPECT_RATIO, ROW_HEIGHT};
  auto* item = row->AddComponent<RowChangeLanguage>();
  item->background = AddSliced(row, style.rowSprite);
  row->AddComponent<AspectRatioFitter>()->aspectRatio = ROW_ASPECT_RATIO;
  Tappable(row, item, style, [item] { item->TappedChangeLanguage(); });
  GameObject* flag = Node(scene, "imageFlag", row->transform());
  // Anchor and pivot both sit at the middle of the left edge, so the flag starts 40 in and, being
  // 180 wide, ends at 220. The name starts at 260, which leaves a gap of 40.
  flag->rectTransform()->anchorMin = {0, 0.5f};
  flag->rectTransform()->anchorMax = {0, 0.5f};
  flag->rectTransform()->pivot = {0, 0.5f};
  flag->rectTransform()->anchoredPosition = {40, 0};
  flag->rectTransform()->sizeDelta = {180, 120};
  item->imageFlag = flag->AddComponent<Image>();
  item->imageFlag->preserveAspect = true;
  item->imageFlag->raycastTarget = false;
  GameObject* name = Node(scene, "textLanguage", row->transform());
  name->rectTransform()->Stretch(260, 10, 40, 10);
  auto* text = name->AddComponent<Text>();
  text->fontSize = style.languageFontSize;
  text->fontStyle = FontStyle::Bold;
  text->alignment = TextAnchor::MiddleLeft;
  // A language's name is one word or two: it never breaks, whatever the panel's scale, but shrinks
  // where the row is too narrow for it.
  text->wrap = false;
  text->resizeTextForBestFit = true;
  // A font size of 60 may shrink to 42 and no further.
  text->minFontSize = style.languageFontSize * 0.7f;
  item->textLanguage = text;
  return row;
}

}  // namespace

// The row template keeps a reference to the scene, and its copied style still holds plain sprite
// pointers, so scene and sprites must live as long as rows can be made.
PanelLanguageSelection* BuildPanelLanguageSelection(Scene& scene, RectTransform* parent,
                                                    const LanguageSelectionStyle& style) {
  GameObject* root = Node(scene, "PanelLanguageSelection", parent);
  root->rectTransform()->Stretch();
  // The component sits on the root and not on mainContainer, so the container can be switched off
  // without switching off the object that carries the component.
  auto* panel = root->AddComponent<PanelLanguageSelection>();
  GameObject* container = Node(scene, "mainContainer", root->transform());
  container->rectTransform()->Stretch();
  panel->mainContainer = container;
  // The dimmer reaches past the safe area to the screen's edges and takes every touch.
  GameObject* dimmer = Node(scene, "imageBackground", container->transform());
  dimmer->rectTransform()->Stretch(-4000, -4000, -4000, -4000);
  panel->imageBackground = AddSliced(dimmer, nullptr, Color::Clear());

  constexpr float SCROLL_WIDTH = ROW_HEIGHT * ROW_ASPECT_RATIO;
  constexpr float HEADER = 200;
  // Six rows have five gaps between them: 6 * 200 + 5 * 10 = 1250.
  constexpr float SCROLL_HEIGHT = VISIBLE_ROWS * ROW_HEIGHT + (VISIBLE_ROWS - 1) * ROW_SPACING;
  const float margin = style.margin;
  GameObject* room = Node(scene, "Room", container->transform());
  // The panel is centred in this room and not in the full container: a clearance of 100 at the top
  // moves its centre down by 50.
  room->rectTransform()->Stretch(0, 0, 0, style.topClearance);
  GameObject* moving = Node(scene, "movingPanel", room->transform());
  // With a margin of 40 the height is 200 + 1250 + 80 + 16 = 1546.
  moving->rectTransform()->Place({0.5f, 0.5f}, {style.panelWidth, HEADER + SCROLL_HEIGHT + 2 * margin + 16});
  moving->AddComponent<ScaleToFit>();
  panel->movingPanel = moving->rectTransform();
  panel->backgroundPanel = AddSliced(moving, style.panelSprite);

  GameObject* title = Node(scene, "textTitle", moving->transform());
  // The title leaves 160 free at both sides, so it stays centred and clears the close button,
  // which is 120 wide and set in by the margin, for margins up to 40.
  FromTop(title, {style.panelWidth - 2 * 160, HEADER - margin}, 0, margin);
  panel->textTitle = title->AddComponent<Text>();
  panel->textTitle->fontSize = style.titleFontSize;
  panel->textTitle->fontStyle = FontStyle::Bold;
  panel->textTitle->alignment = TextAnchor::MiddleCenter;

  GameObject* close = Node(scene, "imageButtonClose", moving->transform());
  close->rectTransform()->Place({1, 1}, {120, 120}, {-margin, -margin}, {1, 1});
  panel->imageButtonClose = close->AddComponent<Image>();
  panel->imageButtonClose->sprite = style.closeSprite;
  panel->imageButtonClose->preserveAspect = true;
  Tappable(close, panel, style, [panel] { panel->Hide(); });

  GameObject* area = Node(scene, "rectScrollArea", moving->transform());
  // The frame is 832 by 1282, a border of 16 on every side; content and view start 16 below its
  // top to match.
  FromTop(area, {SCROLL_WIDTH + 32, SCROLL_HEIGHT + 32}, 0, HEADER);
  panel->backgroundScrollArea = AddSliced(area, style.frameSprite);
  GameObject* content = Node(scene, "rectScrollContent", area->transform());
  content->rectTransform()->Place({0.5f, 1}, {SCROLL_WIDTH, SCROLL_HEIGHT}, {0, -16}, {0.5f, 1});
  auto* column = content->AddComponent<VerticalLayoutGroup>();
  column->spacing = ROW_SPACING;
  // The column sets the width of the rows but leaves their height alone, since that follows from
  // the aspect ratio of the row.
  column->childControlWidth = true;
  column->childControlHeight = false;
  column->childForceExpandHeight = false;
  // The visible area is the content's own width; the frame around it is a border.
  GameObject* view = Node(scene, "View", area->transform());
  // Matches the content's first place and size, but as its sibling, so it stays put when the
  // content moves.
  view->rectTransform()->Place({0.5f, 1}, {SCROLL_WIDTH, SCROLL_HEIGHT}, {0, -16}, {0.5f, 1});
  panel->rectScrollArea = view->rectTransform();
  panel->rectScrollContent = content->rectTransform();
  // The template outlives this call: it keeps its own copy of the style.
  panel->templateLanguageRow.build = [&scene, style](Transform* at) { return BuildRow(scene, at, style); };
  panel->templateRowAspectRatio = ROW_ASPECT_RATIO;

  struct FlagImage {
    const char* code;
    Image* PanelLanguageSelection::*field;
  };
  // The flag pictures sit on hidden images: only their pictures are used.
  GameObject* flags = Node(scene, "Flags", root->transform());
  flags->SetActive(false);
  // Pictures are looked up by language code, which can differ from the field's name: Chinese is
  // "zh" but lands in flag_cn.
  for (const FlagImage flag :
       {FlagImage{"az", &PanelLanguageSelection::flag_az}, FlagImage{"zh", &PanelLanguageSelection::flag_cn},
        FlagImage{"en", &PanelLanguageSelection::flag_en}, FlagImage{"fr", &PanelLanguageSelection::flag_fr},
        FlagImage{"it", &PanelLanguageSelection::flag_it}, FlagImage{"tr", &PanelLanguageSelection::flag_tr}}) {
    auto* image = Node(scene, std::string("flag_") + flag.code, flags->transform())->AddComponent<Image>();
    const auto picture = style.flags.find(flag.code);
    image->sprite = picture == style.flags.end() ? nullptr : picture->second;
    panel->*flag.field = image;
  }

  panel->preferredRowAspectRatio = ROW_ASPECT_RATIO;
  // The table is static and not part of this panel, so a colour the style lacks keeps whatever
  // value the table already had.
  for (const auto& [key, color] : style.colors) PanelLanguageSelection::SetColorForKey(key, color);
  return panel;
}

ButtonChangeLanguage* BuildButtonChangeLanguage(Scene& scene, Transform* parent, const LanguageSelectionStyle& style) {
  GameObject* object = Node(scene, "ButtonChangeLanguage", parent);
  object->rectTransform()->sizeDelta = {style.buttonSize, style.buttonSize};
  AddSliced(object, style.frameSprite, style.buttonFrameColor);
  GameObject* flag = Node(scene, "imageFlag", object->transform());
  flag->rectTransform()->Stretch(10, 10, 10, 10);
  auto* image = flag->AddComponent<Image>();
  image->preserveAspect = true;
  image->raycastTarget = false;
  auto* button = object->AddComponent<ButtonChangeLanguage>();
  button->imageFlag = image;
  Tappable(object, button, style, [button] { button->TappedOpenLanguageSelection(); });
  return button;
}

}  // namespace ZV::Multilanguage
