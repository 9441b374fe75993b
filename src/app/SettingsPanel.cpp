/*
 * Builds the settings card and the about card as object trees and connects their buttons to the
 * panel components. A settings row is one wide button, finished either with a switch, whose track
 * and knob are handed to the panel, or with a chevron. The about card holds two views in the same
 * rectangle, a list of libraries and the text of one licence, with a single back button below
 * both. Positions count down from the top of the card, so the card heights, row steps and foot
 * strip have to agree.
 */
#include "app/SettingsPanel.h"

#include <string>

#include "app/ScreenParts.h"
#include "engine/Resources.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "game/screens/PanelAbout.h"
#include "game/screens/PanelSettings.h"

using namespace ScreenParts;

namespace {

constexpr float ROW_WIDTH = 860;
constexpr float ROW_HEIGHT = 104;
// Row i starts at 150 + 114 * i, which leaves a gap of 10 between rows 104 high.
constexpr float ROW_STEP = 114;
constexpr float FIRST_ROW = 150;
constexpr Color ROW_BACK{0.27f, 0.27f, 0.29f, 1};
constexpr Vector2 TRACK{120, 60};
constexpr float KNOB = 48;

GameObject* Row(Scene& scene, const char* name, Transform* card, int index, const char* captionKey,
                const Object* receiver, std::function<void()> onTap, Text** caption = nullptr) {
  GameObject* row = Node(scene, name, card);
  FromTop(row, {ROW_WIDTH, ROW_HEIGHT}, 0, FIRST_ROW + ROW_STEP * static_cast<float>(index));
  AddSliced(row, Art("Images/button_back"), ROW_BACK);
  row->AddComponent<Button>()->AddListener(receiver, std::move(onTap));
  Text* text =
      Label(scene, "Caption", row->transform(), Look::BODY, Color::White(), FontStyle::Normal, TextAnchor::MiddleLeft);
  // The right inset of 190 keeps the caption clear of a switch, which takes 36 + 120 = 156 from
  // that edge.
  text->rectTransform()->Stretch(36, 8, 190, 8);
  Caption(text, captionKey);
  // Lets a caller keep the caption to change it later; null when it has no need to.
  if (caption) *caption = text;
  return row;
}

// Returns the parts the panel needs to show a state: the track to colour and the knob to move.
// Neither picture takes touches, so a tap on the switch reaches the row's button.
PanelSettings::Switch SwitchOn(Scene& scene, GameObject* row) {
  GameObject* track = Node(scene, "Switch", row->transform());
  track->rectTransform()->Place({1, 0.5f}, TRACK, {-36, 0}, {1, 0.5f});
  Image* back = AddImage(track, Art("Images/switch_track"));
  back->preserveAspect = false;
  back->raycastTarget = false;
  GameObject* knob = Node(scene, "Knob", track->transform());
  knob->rectTransform()->Place({0.5f, 0.5f}, {KNOB, KNOB});
  AddImage(knob, Art("Images/dot"))->raycastTarget = false;
  return {back, knob->rectTransform()};
}

void Chevron(Scene& scene, GameObject* row) {
  Text* mark = Label(scene, "Chevron", row->transform(), Look::TITLE, Look::TEXT_MUTED, FontStyle::Bold);
  // The same anchor and inset as a switch's track, so both kinds of row end on one line.
  mark->rectTransform()->Place({1, 0.5f}, {80, ROW_HEIGHT}, {-36, 0}, {1, 0.5f});
  mark->text = "›";
}

// A clipped view that scrolls its content up and down, inside `parent` with the given insets.
RectTransform* ScrollView(Scene& scene, const char* name, Transform* parent, float top, float bottom,
                          ScrollRect** scrollOut = nullptr) {
  GameObject* view = Node(scene, name, parent);
  view->rectTransform()->Stretch(40, bottom, 40, top);
  // Invisible, but it takes the touches between rows, so they drag the list too.
  AddImage(view, nullptr, Color::Clear());
  view->AddComponent<RectMask2D>();
  auto* scroll = view->AddComponent<ScrollRect>();
  GameObject* content = Node(scene, "Content", view->transform());
  RectTransform* rect = content->rectTransform();
  // Anchored along the top edge with the pivot at the top, so added height grows downwards and the
  // first row stays in place. The height starts at zero, and whoever fills the content has to set
  // it.
  rect->anchorMin = {0, 1};
  rect->anchorMax = {1, 1};
  rect->pivot = {0.5f, 1};
  rect->sizeDelta = {0, 0};
  scroll->content = rect;
  if (scrollOut) *scrollOut = scroll;
  return rect;
}

constexpr float ABOUT_HEIGHT = 1240;

// Height kept free at the bottom of both cards for the foot button, which starts 10 below the
// strip's upper edge.
constexpr float FOOT = 190;

PanelAbout* BuildAbout(Scene& scene, Transform* ui) {
  const PanelFrame frame = Panel(scene, "PanelAbout", ui, ABOUT_HEIGHT);
  auto* panel = frame.root->AddComponent<PanelAbout>();
  panel->mainContainer = frame.mainContainer;
  Text* title =
      LabelAt(scene, "textTitle", frame.card, {820, 110}, 0, 40, Look::TITLE, Color::White(), FontStyle::Bold);
  Caption(title, "SETTINGS_ABOUT");
  panel->textVersion = LabelAt(scene, "textVersion", frame.card, {820, 60}, 0, 150, Look::BODY, Look::TEXT_MUTED);

  // The libraries, each a row that opens its licence.
  GameObject* list = Node(scene, "listView", frame.card);
  list->rectTransform()->Stretch(0, FOOT, 0, 220);
  panel->listView = list;
  Text* intro = LabelAt(scene, "textLibraries", list->transform(), {840, 110}, 0, 0, Look::SMALL, Look::TEXT_MUTED);
  Caption(intro, "ABOUT_LIBRARIES");
  RectTransform* rows = ScrollView(scene, "scrollLibraries", list->transform(), 130, 0);
  auto* column = rows->gameObject()->AddComponent<VerticalLayoutGroup>();
  column->spacing = 10;
  // The column sets the rows' widths but leaves their heights alone, so each row needs the height
  // given to it below.
  column->childControlWidth = true;
  column->childForceExpandWidth = true;
  column->childControlHeight = false;
  column->childForceExpandHeight = false;
  // Read once, while the panel is built. The rows below refer to entries by index, so the list
  // must keep its order afterwards.
  panel->libraries = PanelAbout::ReadIndex(Resources::root() / "Licences");
  const float rowHeight = 112;
  for (std::size_t i = 0; i < panel->libraries.size(); ++i) {
    const PanelAbout::Library& library = panel->libraries[i];
    // The extension is dropped: "zlib.txt" gives "Licence_zlib". A file name without a dot is kept
    // whole, since rfind then returns npos.
    GameObject* row = Node(scene, "Licence_" + library.file.substr(0, library.file.rfind('.')), rows);
    row->rectTransform()->sizeDelta = {0, rowHeight};
    AddSliced(row, Art("Images/button_back"), ROW_BACK);
    row->AddComponent<Button>()->AddListener(panel, [panel, i] { panel->TappedLibrary(i); });
    Text* name = Label(scene, "textName", row->transform(), Look::BODY * 0.85f, Color::White(), FontStyle::Bold,
                       TextAnchor::MiddleLeft);
    // The name and the licence share the row without overlapping: the name's lower edge is 112 *
    // 0.45 = 50.4 above the bottom, and the licence's upper edge is 61.6 below the top, the same
    // height.
    name->rectTransform()->Stretch(30, rowHeight * 0.45f, 90, 6);
    name->text = library.name;
    Text* licence = Label(scene, "textLicence", row->transform(), Look::SMALL, Look::TEXT_MUTED, FontStyle::Normal,
                          TextAnchor::MiddleLeft);
    licence->rectTransform()->Stretch(30, 6, 90, rowHeight * 0.55f);
    licence->text = library.licence;
    Chevron(scene, row);
  }
  // Three libraries give 3 * (112 + 10) = 366, which includes one spare gap under the last row; an
  // empty list gives 0.
  rows->sizeDelta = {0, static_cast<float>(panel->libraries.size()) * (rowHeight + column->spacing)};

  // One licence, its text in blocks down a scrolling column.
  GameObject* detail = Node(scene, "detailView", frame.card);
  detail->rectTransform()->Stretch(0, FOOT, 0, 220);
  panel->detailView = detail;
  panel->textDetailTitle = LabelAt(scene, "textDetailTitle", detail->transform(), {840, 80}, 0, 0, Look::BODY,
                                   Color::White(), FontStyle::Bold);
  panel->detailContent = ScrollView(scene, "scrollLicence", detail->transform(), 100, 0, &panel->detailScroll);
  panel->blockFontSize = 30;
  // Holds the scene by reference and runs whenever a block is made, so the scene must outlive this
  // template.
  panel->templateTextBlock = {[&scene](Transform* parent) {
    GameObject* block = Node(scene, "Block", parent);
    auto* text = block->AddComponent<Text>();
    text->color = {0.9f, 0.9f, 0.92f, 1};
    text->alignment = TextAnchor::UpperLeft;
    text->wrap = false;
    return block;
  }};
  // Both views fill the same rectangle, so the card starts with the list showing and this one
  // hidden.
  detail->SetActive(false);

  Pill(scene, "TappedBack", frame.card, FOOT_BUTTON, 0, ABOUT_HEIGHT - FOOT + 10, GREY_BUTTON, "BUTTON_BACK", panel,
       [panel] { panel->TappedBack(); });
  return panel;
}

}  // namespace

PanelSettings* BuildSettings(Scene& scene, Transform* ui) {
  // 150 + 8 * 114 + 190 = 1252. The last row ends at 1052 and the close button starts at 1072. A
  // ninth row needs the 8 raised, or it would run into the button.
  constexpr float height = FIRST_ROW + 8 * ROW_STEP + FOOT;
  const PanelFrame frame = Panel(scene, "PanelSettings", ui, height);
  auto* panel = frame.root->AddComponent<PanelSettings>();
  panel->mainContainer = frame.mainContainer;
  Text* title =
      LabelAt(scene, "textTitle", frame.card, {820, 110}, 0, 30, Look::TITLE, Color::White(), FontStyle::Bold);
  Caption(title, "MENU_SETTINGS");

  panel->switchSound =
      SwitchOn(scene, Row(scene, "TappedSound", frame.card, 0, "MENU_SOUND", panel, [panel] { panel->TappedSound(); }));
  panel->switchMusic = SwitchOn(
      scene, Row(scene, "TappedMusic", frame.card, 1, "SETTINGS_MUSIC", panel, [panel] { panel->TappedMusic(); }));
  // The only row whose caption the panel keeps.
  panel->switchVibration = SwitchOn(scene, Row(
                                               scene, "TappedVibration", frame.card, 2, "SETTINGS_VIBRATION", panel,
                                               [panel] { panel->TappedVibration(); }, &panel->textVibration));
  panel->switchReducedMotion =
      SwitchOn(scene, Row(scene, "TappedReducedMotion", frame.card, 3, "SETTINGS_REDUCED_MOTION", panel,
                          [panel] { panel->TappedReducedMotion(); }));
  panel->switchLargerText = SwitchOn(scene, Row(scene, "TappedLargerText", frame.card, 4, "SETTINGS_LARGER_TEXT", panel,
                                                [panel] { panel->TappedLargerText(); }));
  panel->switchHighContrast = SwitchOn(scene, Row(scene, "TappedHighContrast", frame.card, 5, "SETTINGS_HIGH_CONTRAST",
                                                  panel, [panel] { panel->TappedHighContrast(); }));
  Chevron(scene,
          Row(scene, "TappedLanguage", frame.card, 6, "WORD_LANG_KEY", panel, [panel] { panel->TappedLanguage(); }));
  Chevron(scene, Row(scene, "TappedAbout", frame.card, 7, "SETTINGS_ABOUT", panel, [panel] { panel->TappedAbout(); }));
  panel->trackOn = Style::ACCENT_LIGHT;
  panel->trackOff = {0.42f, 0.42f, 0.44f, 1};
  // (120 - 48) / 2 - 6 = 30. A knob moved that far from the middle ends 54 out on a half track of
  // 60, leaving a margin of 6, the same as above and below it.
  panel->knobTravel = (TRACK.x - KNOB) / 2 - 6;

  Pill(scene, "TappedClose", frame.card, FOOT_BUTTON, 0, height - FOOT + 10, ACCENT_BUTTON, "BUTTON_OK", panel,
       [panel] { panel->TappedClose(); });
  // Made after the settings card under the same parent, so it draws over it.
  panel->panelAbout = BuildAbout(scene, ui);
  return panel;
}
