#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/RunState.h"
#include "zv/language/ColorType.h"
#include "zv/rating/FeedbackData.h"
#include "zv/singleton/Singleton.h"

namespace Engine {
class GameObject;
class Image;
class InputField;
class RectTransform;
class Text;
}  // namespace Engine

namespace ZV::Rate {

using ColorType = ZV::Multilanguage::ColorType;

// The like, rate and feedback panels over a dimmed screen. Each slides down from above the canvas
// when shown and back up when hidden; written feedback is sent to the feedback service.
class Feedback : public ZV::Singleton::Singleton<Feedback> {
 public:
  // The feedback service's address: an https address ending in FEEDBACK_TAIL.
  static constexpr const char* FEEDBACK_URL_KEY = "services.feedbackUrl";
  static constexpr const char* FEEDBACK_TAIL = "/incoming_webhook/sendfeedback";
  static constexpr const char* RATE_RESULT_KEY = "ZVFB_RATE_RESULT";

  // Set by the scene in each run.
  static std::map<ColorType, Engine::Color>& colorList() { return Engine::PerRun<Colors>().colorList; }
  static constexpr std::array<ColorType, 6> requiredColors{ColorType::Background,   ColorType::TextDefault,
                                                           ColorType::ButtonBackOK, ColorType::ButtonBackNo,
                                                           ColorType::ButtonTextOK, ColorType::ButtonTextNo};

  Engine::Image* imageBackground = nullptr;
  Engine::GameObject* mainContainer = nullptr;
  Engine::RectTransform* containerLike = nullptr;
  Engine::RectTransform* containerRate = nullptr;
  Engine::RectTransform* containerFeedback = nullptr;
  Engine::Image* backgroundPanelLike = nullptr;
  Engine::Image* backgroundPanelRate = nullptr;
  Engine::Image* backgroundPanelFeedback = nullptr;
  Engine::Text* textLikeInfo = nullptr;
  Engine::Text* textRateInfo = nullptr;
  Engine::Text* textFeedbackInfo = nullptr;
  Engine::Text* textFeedbackResult = nullptr;
  Engine::Image* buttonLikeOK = nullptr;
  Engine::Image* buttonLikeNo = nullptr;
  Engine::Image* buttonRateOK = nullptr;
  Engine::Image* buttonRateNo = nullptr;
  Engine::Image* buttonFeedbackOK = nullptr;
  Engine::Image* buttonFeedbackNo = nullptr;
  Engine::Text* textLikeOK = nullptr;
  Engine::Text* textLikeNo = nullptr;
  Engine::Text* textRateOK = nullptr;
  Engine::Text* textRateNo = nullptr;
  Engine::Text* textFeedbackOK = nullptr;
  Engine::Text* textFeedbackNo = nullptr;
  Engine::InputField* inputFeedback = nullptr;

  static void SetColorForKey(ColorType ct, Engine::Color color) { colorList()[ct] = color; }
  // White for a colour that was never set.
  static Engine::Color GetColor(ColorType ct);

  static std::string deviceid();
  static void deviceid(std::string value);
  static std::string gameName();
  static void gameName(std::string value);
  static std::string language();
  static void language(std::string value);
  static std::string iOSappid();
  static void iOSappid(std::string value);

  const FeedbackData& feedbackData() const { return _feedbackData; }

  void Show();
  // Colours the panels from the colour table, as they are at the start; again after the table changed.
  void UpdateColors();

  void UserTappedLikeOK();
  void UserTappedLikeCancel();
  void UserTappedRateOK();
  void UserTappedRateCancel();
  void UserTappedFeedbackOK();
  void UserTappedFeedbackCancel();

 protected:
  // Runs at creation: hides the panels and fills the record's fixed fields.
  void Awake() override;
  // Runs before the first frame: checks the colours and settings, colours the panels and takes
  // the panels' rest positions.
  void Start() override;

 private:
  struct Colors : Engine::RunState {
    std::map<ColorType, Engine::Color> colorList;
  };
  static constexpr float ANIMATION_TIME_UNIT = 0.25f;
  // The names the three panels are reported under when they come into view and when they have left it.
  static constexpr std::string_view LIKE_PANEL = "PanelLike";
  static constexpr std::string_view RATE_PANEL = "PanelRate";
  static constexpr std::string_view FEEDBACK_PANEL = "PanelFeedback";

  // Tells the bus when a panel comes into view or has left it; each change once.
  void Report(std::string_view panel, bool shown);

  void CheckMissingInputs();
  void ShowLikePanel();
  void HideLikePanel();
  void ShowRatePanel();
  void HideRatePanel();
  void ShowFeedbackPanel();
  void HideFeedbackPanel();
  void Hide();
  // The back button: the panel on screen goes away and the flow ends, as if never asked.
  void AnswerBack();
  Engine::Routine SendFeedback();

  // Brings a panel from its waiting position above the canvas to its rest position.
  void SlideIn(Engine::RectTransform* container, Engine::Vector3 rest);
  float WaitingY(const Engine::RectTransform* container, Engine::Vector3 rest) const;

  Engine::Vector3 baseposContainerLike;
  Engine::Vector3 baseposContainerRate;
  Engine::Vector3 baseposContainerFeedback;
  FeedbackData _feedbackData;
  std::vector<std::string_view> _inView;
  // The panel waiting for the player's answer; null while none is, or an answer is on its way.
  Engine::RectTransform* _panelUp = nullptr;
};

}  // namespace ZV::Rate
