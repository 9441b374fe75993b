/*
 * Builds the dialogs that ask for a like, a rating or written feedback, and the language chooser
 * with the flag button that opens it. The helpers are layered: MakeCard uses Pill, Pill uses
 * Tappable and AddText, and BuildFeedback makes three cards with them. Each panel builder creates
 * its component early, hangs objects under it and stores pointers to them in its fields, while the
 * buttons call its methods. BuildRatingAndLanguage runs the steps in order and adds the language
 * button's component last.
 */
#include "app/RatingAndLanguage.h"

#include <algorithm>
#include <functional>
#include <string>

#include "app/LocalizedCaption.h"
#include "app/Style.h"
#include "app/UiParts.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/services/AppIdentity.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScaleToFit.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/feedback/FeedbackManager.h"
#include "zv/language/ButtonChangeLanguage.h"
#include "zv/language/PanelLanguageSelection.h"
#include "zv/language/RowChangeLanguage.h"
#include "zv/rating/Feedback.h"

using namespace Engine;
using namespace UiParts;
using ZV::Multilanguage::ButtonChangeLanguage;
using ZV::Multilanguage::ColorType;
using ZV::Multilanguage::PanelLanguageSelection;
using ZV::Multilanguage::RowChangeLanguage;
using ZV::Rate::Feedback;

namespace {

constexpr float BODY = 48;
constexpr float TITLE = 64;
constexpr float CARD_WIDTH = 940;
constexpr float FEEDBACK_LIMIT = 1000;
// The panels keep clear of the banner strip at the top of the screen.
constexpr float BANNER_CLEARANCE = 170;

Text* AddText(GameObject* object, float size, FontStyle style = FontStyle::Normal,
              TextAnchor alignment = TextAnchor::MiddleCenter) {
  auto* text = object->AddComponent<Text>();
  text->fontSize = size;
  text->fontStyle = style;
  text->alignment = alignment;
  return text;
}

// Every button blips when it acts, as the game's other buttons do. `receiver` is what onTap calls.
Button* Tappable(GameObject* object, const Object* receiver, std::function<void()> onTap) {
  auto* button = object->AddComponent<Button>();
  button->AddListener(receiver, [onTap = std::move(onTap)] {
    // Looked up at each tap rather than when the button is built, so the audio manager has to
    // exist by the first tap, not before. The blip comes before onTap, so it is asked for even
    // when the action closes the panel.
    AudioManager::Instance()->playButtonBlip();
    onTap();
  });
  return button;
}

struct PillButton {
  Image* image = nullptr;
  Text* caption = nullptr;
};

// Places the pill `x` from the parent's centre line and `y` down from its top, wires the tap, then
// adds a caption whose text comes from `key`. The caption is a child, so it draws over the pill's
// background.
PillButton Pill(Scene& scene, std::string name, Transform* parent, Vector2 size, float x, float y, const char* key,
                const Object* receiver, std::function<void()> onTap) {
  GameObject* object = Node(scene, std::move(name), parent);
  FromTop(object, size, x, y);
  PillButton pill{AddSliced(object, Art("Images/button_back")), nullptr};
  Tappable(object, receiver, std::move(onTap));
  GameObject* label = Node(scene, "Caption", object->transform());
  label->rectTransform()->Stretch(16, 8, 16, 8);
  pill.caption = AddText(label, BODY * 0.9f, FontStyle::Bold);
  Caption(pill.caption, key);
  return pill;
}

// A card of the feedback sequence: background, a message at the top and two buttons at the bottom.
struct Card {
  RectTransform* container = nullptr;
  Image* background = nullptr;
  Text* info = nullptr;
  PillButton ok;
  PillButton no;
};

// Both buttons call `receiver`.
Card MakeCard(Scene& scene, const char* name, Transform* parent, const Object* receiver, float height, float infoHeight,
              const char* infoKey, const char* okName, const char* okKey, std::function<void()> onOk,
              const char* noName, const char* noKey, std::function<void()> onNo) {
  Card card;
  GameObject* object = Node(scene, name, parent);
  object->rectTransform()->Place({0.5f, 0.5f}, {CARD_WIDTH, height});
  object->AddComponent<ScaleToFit>();
  card.container = object->rectTransform();
  card.background = AddSliced(object, Art("Images/panel_back"));
  GameObject* info = Node(scene, std::string(name) + "Info", object->transform());
  FromTop(info, {CARD_WIDTH - 2 * Style::MARGIN, infoHeight}, 0, Style::MARGIN);
  card.info = AddText(info, TITLE * 0.75f);
  Caption(card.info, infoKey);
  // Two buttons and three equal margins fill the card's width. With a margin of 40, say, each
  // button is (940 - 120) / 2 = 410 wide and `offset` is (410 + 40) / 2 = 225, so the right one
  // spans 20 to 430 from the centre and 40 remain to the card's edge at 470.
  const float buttonWidth = (CARD_WIDTH - 3 * Style::MARGIN) / 2;
  // The buttons are 140 high, so this leaves one margin under them: a card of 520 with a margin of
  // 40 puts them at 340.
  const float buttonY = height - Style::MARGIN - 140;
  const float offset = (buttonWidth + Style::MARGIN) / 2;
  card.no =
      Pill(scene, noName, object->transform(), {buttonWidth, 140}, -offset, buttonY, noKey, receiver, std::move(onNo));
  card.ok =
      Pill(scene, okName, object->transform(), {buttonWidth, 140}, offset, buttonY, okKey, receiver, std::move(onOk));
  return card;
}

// Makes the root and its component first, because the cards' buttons capture that pointer; then
// the dimmer, the three cards over it, the form's own parts, and last the wiring and the settings.
Feedback* BuildFeedback(Scene& scene, RectTransform* ui) {
  GameObject* root = Node(scene, "Feedback", ui);
  root->rectTransform()->Stretch();
  auto* feedback = root->AddComponent<Feedback>();
  GameObject* container = Node(scene, "mainContainer", root->transform());
  container->rectTransform()->Stretch();
  feedback->mainContainer = container;
  // The dimmer reaches past the safe area to the screen's edges and takes every touch.
  GameObject* dimmer = Node(scene, "imageBackground", container->transform());
  dimmer->rectTransform()->Stretch(-4000, -4000, -4000, -4000);
  feedback->imageBackground = AddSliced(dimmer, nullptr, Color::Clear());

  // Keeps the cards below the banner. Its top is lowered by 170 and its bottom is not, so a card
  // centred here sits 85 below the container's centre.
  GameObject* room = Node(scene, "Room", container->transform());
  room->rectTransform()->Stretch(0, 0, 0, BANNER_CLEARANCE);
  Transform* panels = room->transform();
  // The three cards share one centre in Room and would cover one another if shown together. The
  // height follows the message: 260 of 520 here and 380 of 640 for the rating, both leaving 260
  // for margins and buttons.
  const Card like = MakeCard(
      scene, "containerLike", panels, feedback, 520, 260, "ZVFB_LIKE_INFO", "buttonLikeOK", "ZVFB_LIKE_OK",
      [feedback] { feedback->UserTappedLikeOK(); }, "buttonLikeNo", "ZVFB_LIKE_NO",
      [feedback] { feedback->UserTappedLikeCancel(); });
  const Card rate = MakeCard(
      scene, "containerRate", panels, feedback, 640, 380, "ZVFB_RATE_INFO", "buttonRateOK", "ZVFB_RATE_OK",
      [feedback] { feedback->UserTappedRateOK(); }, "buttonRateNo", "ZVFB_RATE_NO",
      [feedback] { feedback->UserTappedRateCancel(); });
  constexpr float FEEDBACK_HEIGHT = 1060;
  const Card form = MakeCard(
      scene, "containerFeedback", panels, feedback, FEEDBACK_HEIGHT, 200, "ZVFB_FEEDBACK_INFO", "buttonFeedbackOK",
      "ZVFB_FEEDBACK_OK", [feedback] { feedback->UserTappedFeedbackOK(); }, "buttonFeedbackNo", "ZVFB_FEEDBACK_NO",
      [feedback] { feedback->UserTappedFeedbackCancel(); });

  // The form: a dark box that takes the text, and the thank-you message shown in its place.
  const Vector2 boxSize{CARD_WIDTH - 2 * Style::MARGIN, FEEDBACK_HEIGHT - 200 - 140 - 4 * Style::MARGIN};
  // The box fills the card between message and buttons, one margin from each. The message is 200
  // high and ends at 200 + margin; the box starts a margin lower and is 720 - 4 * margin high, so
  // it ends at 920 - 2 * margin, and the buttons start at 920 - margin. A change to the message's
  // height has to be made in the box's size and offset too.
  GameObject* box = Node(scene, "inputFeedback", form.container);
  FromTop(box, boxSize, 0, 200 + 2 * Style::MARGIN);
  AddSliced(box, Art("Images/button_back"), Color{0.12f, 0.12f, 0.13f, 1});
  auto* input = box->AddComponent<InputField>();
  input->characterLimit = static_cast<int>(FEEDBACK_LIMIT);
  input->multiLine = true;
  GameObject* typed = Node(scene, "Text", box->transform());
  typed->rectTransform()->Stretch(28, 20, 28, 20);
  input->textComponent = AddText(typed, BODY * 0.85f, FontStyle::Normal, TextAnchor::UpperLeft);
  GameObject* hint = Node(scene, "Placeholder", box->transform());
  // Same insets, size and alignment as the typed text, so the hint stands where the first letters
  // will.
  hint->rectTransform()->Stretch(28, 20, 28, 20);
  Text* placeholder = AddText(hint, BODY * 0.85f, FontStyle::Normal, TextAnchor::UpperLeft);
  placeholder->color = Color{0.55f, 0.55f, 0.6f, 1};
  Caption(placeholder, "ZVFB_FEEDBACK_HINT");
  input->placeholder = placeholder;
  GameObject* result = Node(scene, "textFeedbackResult", form.container);
  FromTop(result, boxSize, 0, 200 + 2 * Style::MARGIN);
  Text* resultText = AddText(result, TITLE * 0.75f);
  Caption(resultText, "ZVFB_FEEDBACK_RESULT");

  // The cards are local values that end with this function, so the component takes pointers to
  // their parts. For a button it gets the pill's Image, not the Button, whose tap is already
  // wired.
  feedback->containerLike = like.container;
  feedback->containerRate = rate.container;
  feedback->containerFeedback = form.container;
  feedback->backgroundPanelLike = like.background;
  feedback->backgroundPanelRate = rate.background;
  feedback->backgroundPanelFeedback = form.background;
  feedback->textLikeInfo = like.info;
  feedback->textRateInfo = rate.info;
  feedback->textFeedbackInfo = form.info;
  feedback->textFeedbackResult = resultText;
  feedback->buttonLikeOK = like.ok.image;
  feedback->buttonLikeNo = like.no.image;
  feedback->buttonRateOK = rate.ok.image;
  feedback->buttonRateNo = rate.no.image;
  feedback->buttonFeedbackOK = form.ok.image;
  feedback->buttonFeedbackNo = form.no.image;
  feedback->textLikeOK = like.ok.caption;
  feedback->textLikeNo = like.no.caption;
  feedback->textRateOK = rate.ok.caption;
  feedback->textRateNo = rate.no.caption;
  feedback->textFeedbackOK = form.ok.caption;
  feedback->textFeedbackNo = form.no.caption;
  feedback->inputFeedback = input;

  // As the menu's set-up gives them.
  Feedback::deviceid(AppIdentity::deviceUniqueIdentifier());
  Feedback::gameName(AppIdentity::productName());
  Feedback::language("en");
  Feedback::iOSappid(AppIdentity::otherStoreAppId());
  // MakeCard gives its images and texts no colour; the colours are set here by role, on the class
  // and not on this one panel.
  Feedback::SetColorForKey(ColorType::Background, {0.2f, 0.2f, 0.2f, 1});
  Feedback::SetColorForKey(ColorType::ButtonBackNo, {0.4f, 0.4f, 0.4f, 1});
  Feedback::SetColorForKey(ColorType::ButtonBackOK, {0.3f, 0.3f, 0.7f, 1});
  Feedback::SetColorForKey(ColorType::ButtonTextNo, {0.8f, 0.8f, 0.8f, 1});
  Feedback::SetColorForKey(ColorType::ButtonTextOK, {1, 1, 1, 1});
  Feedback::SetColorForKey(ColorType::TextDefault, {1, 1, 1, 1});
  return feedback;
}

// One row: the flag at the left, the language's name beside it, on a rounded background.
GameObject* BuildLanguageRow(Scene& scene, Transform* parent) {
  GameObject* row = Node(scene, "Row", parent);
  row->rectTransform()->sizeDelta = {800, 200};
  // The row is built blank: neither the flag's picture nor the name is set here, so whoever uses
  // the template has to fill them.
  auto* item = row->AddComponent<RowChangeLanguage>();
  item->background = AddSliced(row, Art("Images/button_back"));
  // 800 / 4 = 200, the size set above. The panel is given the same 4 in two fields, so the three
  // values have to change together.
  row->AddComponent<AspectRatioFitter>()->aspectRatio = 4;
  Tappable(row, item, [item] { item->TappedChangeLanguage(); });
  GameObject* flag = Node(scene, "imageFlag", row->transform());
  // Anchor and pivot are the row's left middle, so the flag spans 40 to 220 across; the name
  // starts at 260, which leaves a gap of 40.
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
  item->textLanguage = AddText(name, TITLE, FontStyle::Bold, TextAnchor::MiddleLeft);
  // A language's name is one word or two: it never breaks, whatever the panel's scale.
  item->textLanguage->wrap = false;
  return row;
}

// mainContainer holds the dimmer and Room, Room holds movingPanel, and that holds the title, the
// close button and the scroll frame. The flag pictures hang from the root instead, outside the
// container.
void BuildLanguagePanel(Scene& scene, RectTransform* ui) {
  GameObject* root = Node(scene, "PanelLanguageSelection", ui);
  root->rectTransform()->Stretch();
  auto* panel = root->AddComponent<PanelLanguageSelection>();
  GameObject* container = Node(scene, "mainContainer", root->transform());
  container->rectTransform()->Stretch();
  panel->mainContainer = container;
  GameObject* dimmer = Node(scene, "imageBackground", container->transform());
  dimmer->rectTransform()->Stretch(-4000, -4000, -4000, -4000);
  panel->imageBackground = AddSliced(dimmer, nullptr, Color::Clear());

  constexpr float SCROLL_WIDTH = 800;
  constexpr float HEADER = 200;
  // Six rows of 200 and the five gaps of 10 between them: 1250. The 10 is the column's spacing set
  // below, and the 200 is SCROLL_WIDTH over the row ratio of 4.
  constexpr float SCROLL_HEIGHT = 6 * 200 + 5 * 10;
  GameObject* room = Node(scene, "Room", container->transform());
  room->rectTransform()->Stretch(0, 0, 0, BANNER_CLEARANCE);
  GameObject* moving = Node(scene, "movingPanel", room->transform());
  moving->rectTransform()->Place({0.5f, 0.5f}, {CARD_WIDTH, HEADER + SCROLL_HEIGHT + 2 * Style::MARGIN + 16});
  moving->AddComponent<ScaleToFit>();
  panel->movingPanel = moving->rectTransform();
  panel->backgroundPanel = AddSliced(moving, Art("Images/panel_back"));

  GameObject* title = Node(scene, "textTitle", moving->transform());
  // Cut by 160 at both sides, to 620, so that the title stays centred and leaves the corner to the
  // close button.
  FromTop(title, {CARD_WIDTH - 2 * 160, HEADER - Style::MARGIN}, 0, Style::MARGIN);
  panel->textTitle = AddText(title, TITLE * 1.25f, FontStyle::Bold);

  GameObject* close = Node(scene, "imageButtonClose", moving->transform());
  close->rectTransform()->Place({1, 1}, {120, 120}, {-Style::MARGIN, -Style::MARGIN}, {1, 1});
  panel->imageButtonClose = close->AddComponent<Image>();
  panel->imageButtonClose->sprite = Art("Images/button_close");
  panel->imageButtonClose->preserveAspect = true;
  Tappable(close, panel, [panel] { panel->Hide(); });

  GameObject* area = Node(scene, "rectScrollArea", moving->transform());
  // The frame is 32 larger than the scrolled content both ways, a border of 16 at each side; the
  // content and View start 16 down for the same reason.
  FromTop(area, {SCROLL_WIDTH + 32, SCROLL_HEIGHT + 32}, 0, HEADER);
  panel->backgroundScrollArea = AddSliced(area, Art("Images/frame_back"));
  GameObject* content = Node(scene, "rectScrollContent", area->transform());
  content->rectTransform()->Place({0.5f, 1}, {SCROLL_WIDTH, SCROLL_HEIGHT}, {0, -16}, {0.5f, 1});
  auto* column = content->AddComponent<VerticalLayoutGroup>();
  column->spacing = 10;
  column->childControlWidth = true;
  column->childControlHeight = false;
  column->childForceExpandHeight = false;
  // The visible area is the content's own width; the frame around it is a border.
  GameObject* view = Node(scene, "View", area->transform());
  view->rectTransform()->Place({0.5f, 1}, {SCROLL_WIDTH, SCROLL_HEIGHT}, {0, -16}, {0.5f, 1});
  panel->rectScrollArea = view->rectTransform();
  panel->rectScrollContent = content->rectTransform();
  // Rows are made through this callback, which keeps a reference to the scene, so the scene has to
  // outlive the panel's use of it.
  panel->templateLanguageRow.build = [&scene](Transform* parent) { return BuildLanguageRow(scene, parent); };
  panel->templateRowAspectRatio = 4;

  // Pairs a language code with the panel's field for its flag, as a pointer to member, so that one
  // loop can fill six differently named fields.
  struct FlagImage {
    const char* code;
    Image* PanelLanguageSelection::*field;
  };
  // The flag pictures sit on hidden images: only their pictures are used.
  GameObject* flags = Node(scene, "Flags", root->transform());
  flags->SetActive(false);
  // The code "zh" goes to flag_cn, the one pair where code and field name differ.
  for (const FlagImage flag :
       {FlagImage{"az", &PanelLanguageSelection::flag_az}, FlagImage{"zh", &PanelLanguageSelection::flag_cn},
        FlagImage{"en", &PanelLanguageSelection::flag_en}, FlagImage{"fr", &PanelLanguageSelection::flag_fr},
        FlagImage{"it", &PanelLanguageSelection::flag_it}, FlagImage{"tr", &PanelLanguageSelection::flag_tr}}) {
    auto* image = Node(scene, std::string("flag_") + flag.code, flags->transform())->AddComponent<Image>();
    image->sprite = Art((std::string("Flags/") + flag.code).c_str());
    // Reads as panel->*(flag.field): the dot binds first, so this assigns the member the pair
    // points to.
    panel->*flag.field = image;
  }

  // As the menu's set-up gives them.
  panel->preferredRowAspectRatio = 4;
  PanelLanguageSelection::SetColorForKey(ColorType::BackgroundDark, {0, 0, 0, 1});
  PanelLanguageSelection::SetColorForKey(ColorType::BackgroundLight, {0.2f, 0.2f, 0.2f, 1});
  PanelLanguageSelection::SetColorForKey(ColorType::ButtonBackInactive, {0.4f, 0.4f, 0.4f, 1});
  PanelLanguageSelection::SetColorForKey(ColorType::ButtonBackSelected, {0.4f, 0.4f, 0.8f, 1});
  PanelLanguageSelection::SetColorForKey(ColorType::ButtonClose, {0.5f, 0.5f, 0.5f, 1});
  PanelLanguageSelection::SetColorForKey(ColorType::TextLanguageInactive, {0.7f, 0.7f, 0.7f, 1});
  PanelLanguageSelection::SetColorForKey(ColorType::TextLanguageSelected, {1, 1, 1, 1});
  PanelLanguageSelection::SetColorForKey(ColorType::TextTitle, {1, 1, 1, 1});
}

// The flag of the selected language, beside the menu's other buttons; it opens the language panel. Its
// component is added once the panel exists, so that it starts after the panel has its flags.
GameObject* BuildLanguageButtonFrame(Scene& scene, Transform* parent) {
  GameObject* object = Node(scene, "ButtonChangeLanguage", parent);
  object->rectTransform()->sizeDelta = {150, 150};
  AddSliced(object, Art("Images/frame_back"), Color{1, 1, 1, 0.9f});
  GameObject* flag = Node(scene, "imageFlag", object->transform());
  flag->rectTransform()->Stretch(10, 10, 10, 10);
  auto* image = flag->AddComponent<Image>();
  image->preserveAspect = true;
  // The flag ignores touches so that they reach the frame, which carries the button.
  image->raycastTarget = false;
  return object;
}

void AddLanguageButton(GameObject* object) {
  auto* button = object->AddComponent<ButtonChangeLanguage>();
  // Relies on the flag being the frame's first child; an object put before it would make
  // GetComponent look in the wrong place.
  button->imageFlag = object->transform()->children().front()->gameObject()->GetComponent<Image>();
  Tappable(object, button, [button] { button->TappedOpenLanguageSelection(); });
}

}  // namespace

ZV::Rate::Feedback* BuildRatingAndLanguage(Scene& scene, RectTransform* ui, Transform* languageButtonParent) {
  scene.CreateGameObject("FeedbackManager")->AddComponent<FeedbackManager>();
  // The frame is made before the panels, which settles its place in the row; AddLanguageButton
  // finishes it once the language panel is built. That panel comes after the feedback panel under
  // the same `ui`, so it draws over it.
  GameObject* languageButton = BuildLanguageButtonFrame(scene, languageButtonParent);
  Feedback* feedback = BuildFeedback(scene, ui);
  BuildLanguagePanel(scene, ui);
  AddLanguageButton(languageButton);
  return feedback;
}
