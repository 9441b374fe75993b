/*
 * Runs the rating dialogue: a like question leads to the rate panel on yes and to the written
 * feedback panel on no. The Show and Hide methods of the panels move them with tweens, and later
 * steps hang on the completion of earlier ones, so much of the flow happens after a method has
 * returned. Two pieces of state tie this together: _panelUp is the panel that the back button may
 * close, and _inView lists the panels announced as shown but not yet as hidden. Hide ends the flow
 * by fading the dimmer, switching the container off and announcing whatever is still listed.
 */
#include "zv/rating/Feedback.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/BackHandler.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/services/AppIdentity.h"
#include "engine/services/HttpClient.h"
#include "engine/services/ServiceAddress.h"
#include "engine/services/UrlOpener.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "zv/core/Params.h"
#include "zv/events/EventManager.h"
#include "zv/events/PanelEvents.h"
#include "zv/language/LocalizedLookup.h"
#include "zv/rating/EventType.h"

using namespace Engine;

namespace ZV::Rate {

namespace {

Color WithAlpha(Color color, float alpha) {
  color.a = alpha;
  return color;
}

// The client reports a missing answer; an answer of 400 or above is a failure of the request too.
std::string ErrorOf(const HttpResponse& response) {
  // The client's own error text comes first. A status of 404 gives "HTTP status 404", while 204
  // gives an empty string, which SendFeedback takes as success.
  if (!response.error.empty()) return response.error;
  if (response.status == 0) return "no answer";
  if (response.status >= 400) return fmt::format("HTTP status {}", response.status);
  return {};
}

}  // namespace

Color Feedback::GetColor(ColorType ct) {
  // Looks up with find, because indexing would add the missing key and CheckMissingInputs would
  // then take it as set.
  const auto found = colorList().find(ct);
  return found == colorList().end() ? Color::White() : found->second;
}

// A field that was never set reads the same here as one set to an empty string. CheckMissingInputs
// looks at the optional itself, so values have to be set before Start to avoid its errors.
std::string Feedback::deviceid() { return Instance()->_feedbackData.deviceid.value_or(""); }
void Feedback::deviceid(std::string value) { Instance()->_feedbackData.deviceid = std::move(value); }
std::string Feedback::gameName() { return Instance()->_feedbackData.gameName.value_or(""); }
void Feedback::gameName(std::string value) { Instance()->_feedbackData.gameName = std::move(value); }
std::string Feedback::language() { return Instance()->_feedbackData.language.value_or(""); }
void Feedback::language(std::string value) { Instance()->_feedbackData.language = std::move(value); }
std::string Feedback::iOSappid() { return Instance()->_feedbackData.iOSappid.value_or(""); }
void Feedback::iOSappid(std::string value) { Instance()->_feedbackData.iOSappid = std::move(value); }

void Feedback::Awake() {
  if (mainContainer) mainContainer->SetActive(false);
  BackHandler::Attach(mainContainer, this, [this] { AnswerBack(); });
  _feedbackData.version = AppIdentity::version();
  _feedbackData.package = AppIdentity::packageIdentifier();
  _feedbackData.os = "Android";
}

void Feedback::Start() {
  CheckMissingInputs();
  UpdateColors();
  // Every slide computes its target from these positions, so they must be read before a panel is
  // first moved, and Show must not run earlier than this.
  baseposContainerLike = containerLike->localPosition();
  baseposContainerRate = containerRate->localPosition();
  baseposContainerFeedback = containerFeedback->localPosition();
  imageBackground->gameObject()->SetActive(false);
  mainContainer->SetActive(false);
}

void Feedback::CheckMissingInputs() {
  // One message covers any number of missing colours; the flow goes on and GetColor fills in
  // white.
  for (const ColorType ct : requiredColors) {
    if (!colorList().contains(ct)) {
      Log::Error("Colors are not set properly");
      break;
    }
  }
  if (!_feedbackData.deviceid) Log::Error("Feedback deviceid is not set properly");
  if (!_feedbackData.gameName) Log::Error("Feedback game name is not set properly");
  if (!_feedbackData.language) Log::Error("Feedback language is not set properly");
  if (!_feedbackData.iOSappid) Log::Error("Feedback iOS App ID is not set properly");
}

void Feedback::UpdateColors() {
  for (Image* panel : {backgroundPanelLike, backgroundPanelRate, backgroundPanelFeedback})
    panel->color = GetColor(ColorType::Background);
  for (Text* text : {textLikeInfo, textRateInfo, textFeedbackInfo, textFeedbackResult})
    text->color = GetColor(ColorType::TextDefault);
  for (Image* button : {buttonLikeOK, buttonRateOK, buttonFeedbackOK})
    button->color = GetColor(ColorType::ButtonBackOK);
  for (Image* button : {buttonLikeNo, buttonRateNo, buttonFeedbackNo})
    button->color = GetColor(ColorType::ButtonBackNo);
  for (Text* caption : {textLikeOK, textRateOK, textFeedbackOK}) caption->color = GetColor(ColorType::ButtonTextOK);
  for (Text* caption : {textLikeNo, textRateNo, textFeedbackNo}) caption->color = GetColor(ColorType::ButtonTextNo);
}

float Feedback::WaitingY(const RectTransform* container, Vector3 rest) const {
  // With a rest position of 0, a canvas 1920 high and a panel 800 high, the panel waits at 2720.
  return rest.y + Core::Params::Instance()->CANVAS_HEIGHT + container->rect().height;
}

void Feedback::SlideIn(RectTransform* container, Vector3 rest) {
  // Moved before it is switched on, so that it does not appear at its old place first.
  container->localPosition({rest.x, WaitingY(container, rest), rest.z});
  container->gameObject()->SetActive(true);
  // The delay equals the time a leaving panel needs to slide out, so after the like panel has gone
  // the next one starts down, and it arrives after two units, 0.5 s.
  Tweens::DOLocalMoveY(container, rest.y, ANIMATION_TIME_UNIT).SetDelay(ANIMATION_TIME_UNIT);
  _panelUp = container;
}

void Feedback::AnswerBack() {
  RectTransform* panel = std::exchange(_panelUp, nullptr);
  if (!panel) return;  // an answer is already on its way
  // The flow closes unanswered: no rating, nothing sent, and a typed draft stays in its field.
  const Vector3 rest = panel == containerLike   ? baseposContainerLike
                       : panel == containerRate ? baseposContainerRate
                                                : baseposContainerFeedback;
  // No completion is attached to this slide: the panel is announced as hidden by Hide, when the
  // dimmer has faded.
  Tweens::DOLocalMoveY(panel, WaitingY(panel, rest), ANIMATION_TIME_UNIT);
  Hide();
}

void Feedback::Show() {
  // Panels that slid away stay active inside the container, so an earlier flow can leave one
  // switched on.
  for (RectTransform* panel : {containerLike, containerRate, containerFeedback}) panel->gameObject()->SetActive(false);
  imageBackground->color = WithAlpha(Color::Black(), 0);
  imageBackground->gameObject()->SetActive(true);
  Tweens::DOFade(imageBackground, 0.8f, ANIMATION_TIME_UNIT);
  mainContainer->SetActive(true);
  ShowLikePanel();
}

void Feedback::Report(std::string_view panel, bool shown) {
  const auto at = std::find(_inView.begin(), _inView.end(), panel);
  // Nothing is published when the list already agrees. A slide that completes after Hide has
  // announced its panel therefore causes no second event.
  if (shown == (at != _inView.end())) return;
  if (shown) {
    _inView.push_back(panel);
  } else {
    _inView.erase(at);
  }
  // The list is changed first, so a listener that calls back into this class meets the new state.
  Events::EventManager::TriggerEvent(shown ? Events::PANEL_SHOWN : Events::PANEL_HIDDEN, std::string(panel));
}

void Feedback::ShowLikePanel() {
  SlideIn(containerLike, baseposContainerLike);
  Report(LIKE_PANEL, true);
}

void Feedback::HideLikePanel() {
  _panelUp = nullptr;
  Tweens::DOLocalMoveY(containerLike, WaitingY(containerLike, baseposContainerLike), ANIMATION_TIME_UNIT)
      .OnComplete(this, [this] { Report(LIKE_PANEL, false); });
}

void Feedback::ShowRatePanel() {
  SlideIn(containerRate, baseposContainerRate);
  Report(RATE_PANEL, true);
}

void Feedback::HideRatePanel() {
  _panelUp = nullptr;
  // The text is swapped while it is invisible. Fading out and in takes 0.5 s, then the result
  // stays for 1 s and the panel slides away in 0.25 s, after which the whole flow is hidden.
  Sequence sequence(this);
  sequence.Append(Tweens::DOFade(textRateInfo, 0, ANIMATION_TIME_UNIT));
  sequence.AppendCallback(this, [this] { Multilanguage::LookupInto(textRateInfo, RATE_RESULT_KEY); });
  sequence.Append(Tweens::DOFade(textRateInfo, 1, ANIMATION_TIME_UNIT));
  sequence.OnComplete(this, [this] {
    Tweens::DOLocalMoveY(containerRate, WaitingY(containerRate, baseposContainerRate), ANIMATION_TIME_UNIT)
        .SetDelay(4 * ANIMATION_TIME_UNIT)
        .OnComplete(this, [this] {
          Report(RATE_PANEL, false);
          Hide();
        });
  });
}

void Feedback::ShowFeedbackPanel() {
  // Undoes what HideFeedbackPanel left behind, where the result text has taken the place of the
  // input field.
  inputFeedback->text("");
  textFeedbackResult->gameObject()->SetActive(false);
  inputFeedback->gameObject()->SetActive(true);
  SlideIn(containerFeedback, baseposContainerFeedback);
  Report(FEEDBACK_PANEL, true);
}

void Feedback::HideFeedbackPanel() {
  _panelUp = nullptr;
  inputFeedback->gameObject()->SetActive(false);
  textFeedbackResult->color = WithAlpha(textFeedbackResult->color, 0);
  textFeedbackResult->gameObject()->SetActive(true);
  Tweens::DOFade(textFeedbackResult, 1, ANIMATION_TIME_UNIT).OnComplete(this, [this] {
    Tweens::DOLocalMoveY(containerFeedback, WaitingY(containerFeedback, baseposContainerFeedback), ANIMATION_TIME_UNIT)
        .SetDelay(4 * ANIMATION_TIME_UNIT)
        .OnComplete(this, [this] {
          Report(FEEDBACK_PANEL, false);
          Hide();
        });
  });
}

void Feedback::Hide() {
  // The delay lets a panel that leaves at the same moment slide out before the dimmer fades, so
  // the container goes off after 0.5 s. The closing loop walks a copy of _inView because Report
  // erases from the list itself.
  Tweens::DOFade(imageBackground, 0, ANIMATION_TIME_UNIT)
      .SetDelay(ANIMATION_TIME_UNIT)
      .OnComplete(this, [this, container = Ref<GameObject>(mainContainer)] {
        if (container) container->SetActive(false);
        // A panel still sliding away when the whole goes is gone with it.
        for (const std::string_view panel : std::vector<std::string_view>(_inView)) Report(panel, false);
      });
}

void Feedback::UserTappedLikeOK() {
  // The order matters: hiding clears _panelUp and showing sets it to the next panel. The other way
  // round, the back button would find no panel to close.
  HideLikePanel();
  ShowRatePanel();
}

void Feedback::UserTappedLikeCancel() {
  HideLikePanel();
  ShowFeedbackPanel();
}

void Feedback::UserTappedRateOK() {
  UrlOpener::OpenURL("market://details?id=" + AppIdentity::packageIdentifier());
  HideRatePanel();
  Hide();
  // Published at the tap, whatever the player then does in the store.
  Events::EventManager::TriggerEvent(EventType::RATE_COMPLETED);
}

void Feedback::UserTappedRateCancel() { HideRatePanel(); }

void Feedback::UserTappedFeedbackOK() {
  // Cleared before sending starts, so the back button cannot close the panel while the request is
  // under way.
  _panelUp = nullptr;
  StartCoroutine(SendFeedback());
}

void Feedback::UserTappedFeedbackCancel() { HideFeedbackPanel(); }

Routine Feedback::SendFeedback() {
  const std::string text = inputFeedback->text();
  // Empty text sends nothing, but the panel still closes with its result text.
  if (!text.empty()) {
    _feedbackData.content = text;
    const std::string url = ServiceAddress::Get(FEEDBACK_URL_KEY, FEEDBACK_TAIL);
    HttpRequest request = HttpClient::Post(this, url, {"Content-Type: application/json"}, _feedbackData.ToJson());
    // Suspends this routine until the answer is there, while the game keeps running. The request
    // is a local of the coroutine and survives the wait, so the reference stays valid.
    co_await WaitUntil{[&request] { return request.isDone(); }};
    // A failure is logged and not shown to the player; the panel closes in the same way as after a
    // success.
    if (const std::string error = ErrorOf(request.response()); !error.empty()) {
      Log::Info("Error: " + error);
    } else {
      Log::Info("All OK");
      Log::Info("Status Code: {}", request.response().status);
    }
  }
  co_await NextFrame{};
  HideFeedbackPanel();
}

}  // namespace ZV::Rate
