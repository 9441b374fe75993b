/*
 * Runs the language panel: it builds one row per available locale, slides the panel in and out,
 * and applies a chosen language. Awake collects the flag sprites, then Start announces them,
 * subscribes Show to the open event and records the panel's resting height, from which both slides
 * are computed. A choice arrives in ChangeLanguage, which switches the locale, saves, notifies
 * listeners and closes the panel.
 */
#include "zv/language/PanelLanguageSelection.h"

#include <algorithm>

#include "engine/BackHandler.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/tween/Tween.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "zv/core/Params.h"
#include "zv/events/EventManager.h"
#include "zv/gameprogress/GameProgress.h"
#include "zv/language/GAME_EVENT.h"
#include "zv/language/LocalizedLookup.h"
#include "zv/language/RowChangeLanguage.h"

using namespace Engine;

namespace ZV::Multilanguage {

namespace {
constexpr const char* WORD_LANG_KEY = "WORD_LANG_KEY";

Color WithAlpha(Color color, float alpha) {
  color.a = alpha;
  return color;
}
}  // namespace

// A colour missing from the table shows as white, so an incomplete theme still draws.
Color PanelLanguageSelection::GetColor(ColorType ct) {
  const auto found = colorList().find(ct);
  return found == colorList().end() ? Color::White() : found->second;
}

const Sprite* PanelLanguageSelection::GetFlagByLang(const std::string& lang) {
  const PanelLanguageSelection* panel = Instance();
  const auto found = panel->flagDict.find(lang);
  // An entry with a null sprite counts as missing, just like an unknown code; callers have to
  // handle the null result.
  if (found != panel->flagDict.end() && found->second) return found->second;
  Log::Warning("Flag does not exist for language [{0}]", lang);
  return nullptr;
}

void PanelLanguageSelection::Start() {
  // Zero or a negative preference keeps the template's ratio. This has to be settled before the
  // rows are made, because they and the content height in ArrangeAutosizePanels both use it.
  if (preferredRowAspectRatio > 0) templateRowAspectRatio = preferredRowAspectRatio;
  InitContent();
  CheckMissingInputs();
  Events::EventManager::StartListening(GAME_EVENT::OPEN_LANGUAGE_SELECTION,
                                       Events::Listener<>(this, &PanelLanguageSelection::Show));
  UpdateColors();
  mainContainer->SetActive(false);
  Engine::BackHandler::Attach(mainContainer, this, [this] { Hide(); });
  LookupInto(textTitle, WORD_LANG_KEY);
  if (templateLanguageRow) {
    for (const Locale& locale : LocalizationSettings::AvailableLocales()) {
      GameObject* row = scene().Instantiate(templateLanguageRow, rectScrollContent);
      row->transform()->localScale({1, 1, 1});
      // Named after its language, so that a script can tap it.
      row->name(locale.code);
      if (auto* fitter = row->GetComponent<AspectRatioFitter>()) fitter->aspectRatio = templateRowAspectRatio;
      if (auto* item = row->GetComponent<RowChangeLanguage>()) item->InitData(locale.code);
    }
  }
  // Show and Hide measure from this stored height instead of the panel's current one, so a slide
  // cut short does not shift the resting place.
  basePosPanelY = movingPanel->localPosition().y;
}

void PanelLanguageSelection::Awake() {
  const std::pair<const char*, Image*> flags[] = {{"az", flag_az}, {"zh", flag_cn}, {"en", flag_en},
                                                  {"fr", flag_fr}, {"it", flag_it}, {"tr", flag_tr}};
  // A flag image that is not assigned is stored as null, which GetFlagByLang reports as missing.
  for (const auto& [code, image] : flags) flagDict[code] = image ? image->sprite : nullptr;
}

// Lets listeners that show a flag refresh once flagDict is filled, so Awake has to have run first.
void PanelLanguageSelection::InitContent() { Events::EventManager::TriggerEvent(GAME_EVENT::LANGUAGE_CHANGED); }

// Stops at the first missing colour, so at most one error is logged however many are absent.
void PanelLanguageSelection::CheckMissingInputs() {
  for (const ColorType ct : requiredColors) {
    if (!colorList().contains(ct)) {
      Log::Error("Colors are not set properly");
      return;
    }
  }
}

void PanelLanguageSelection::UpdateColors() {
  imageBackground->color = WithAlpha(Color::Black(), 0);
  backgroundPanel->color = GetColor(ColorType::BackgroundLight);
  backgroundScrollArea->color = GetColor(ColorType::BackgroundDark);
  imageButtonClose->color = GetColor(ColorType::ButtonClose);
  textTitle->color = GetColor(ColorType::TextTitle);
}

// With a 720 pixel window and a canvas height of 1920 the distance is 1920; with a 2400 pixel
// screen it is 2400.
float PanelLanguageSelection::SlideDistance() const {
  // The screen's height in pixels is the distance on a phone, where the canvas is as tall; a
  // smaller desktop window has fewer pixels than canvas units, and the panel must still start
  // out of view.
  return std::max(static_cast<float>(Screen::height()), Core::Params::Instance()->CANVAS_HEIGHT);
}

void PanelLanguageSelection::Show() {
  imageBackground->color = WithAlpha(Color::Black(), 0);
  mainContainer->SetActive(true);
  imageBackground->gameObject()->SetActive(true);
  Tweens::DOFade(imageBackground, 0.8f, ANIMATION_TIME_UNIT);
  Vector3 position = movingPanel->localPosition();
  // Puts the panel one full slide below its resting height before the move starts. The fade takes
  // one time unit and the slide two, so the backdrop is dark before the panel arrives.
  position.y = basePosPanelY - SlideDistance();
  movingPanel->localPosition(position);
  Tweens::DOLocalMoveY(movingPanel, basePosPanelY, 2 * ANIMATION_TIME_UNIT);
  ArrangeAutosizePanels();
}

void PanelLanguageSelection::ArrangeAutosizePanels() {
  const auto n = static_cast<float>(LocalizationSettings::AvailableLocales().size());
  const float width = rectScrollArea->rect().width;
  auto* group = rectScrollContent->gameObject()->GetComponent<VerticalLayoutGroup>();
  const RectOffset padding = group ? group->padding : RectOffset{};
  const float spacing = group ? group->spacing : 0;
  const float ratio = templateRowAspectRatio;
  // Each row's height is the padded width divided by the ratio, and n rows have n - 1 gaps. With
  // width 1000, padding 20 on every side, ratio 4, spacing 10 and 6 rows: 960 / 4 * 6 + 10 * 5 +
  // 40 = 1530.
  const float height =
      (width - padding.left - padding.right) / ratio * n + spacing * (n - 1) + padding.top + padding.bottom;
  rectScrollContent->sizeDelta = {width, height};
  if (group) group->childControlWidth = true;
}

// The slide waits one time unit and runs for two; the fade waits two and runs for one. Both end at
// three units, and only then is the container switched off, since doing it earlier would cut the
// animation.
void PanelLanguageSelection::Hide() {
  Tweens::DOLocalMoveY(movingPanel, basePosPanelY - SlideDistance(), 2 * ANIMATION_TIME_UNIT)
      .SetDelay(ANIMATION_TIME_UNIT);
  Tweens::DOFade(imageBackground, 0, ANIMATION_TIME_UNIT)
      .SetDelay(2 * ANIMATION_TIME_UNIT)
      .OnComplete(mainContainer, [container = mainContainer] { container->SetActive(false); });
}

// Changes the facility's selected locale, not the setting kept by Localization. A code without a
// locale leaves the selection as it was, but the save, the event and the closing still follow.
void PanelLanguageSelection::ChangeLanguage(const std::string& newLanguage) {
  if (const Locale* locale = LocalizationSettings::GetLocale(newLanguage))
    LocalizationSettings::SelectedLocale(*locale);
  Progress::GameProgress::Instance()->Save();
  // Has to follow the locale change, because a lookup without a locale uses the selected one.
  LookupInto(textTitle, WORD_LANG_KEY);
  Events::EventManager::TriggerEvent(GAME_EVENT::LANGUAGE_CHANGED);
  Hide();
}

}  // namespace ZV::Multilanguage
