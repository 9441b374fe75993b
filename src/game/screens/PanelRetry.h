#pragma once

#include "engine/Component.h"

namespace Engine {
class Button;
class Image;
class GameObject;
class Text;
}  // namespace Engine

// After a wrong tap: replay the failed level for hazelnuts, at a price that grows with each paid
// retry of the run, or for a watched video; or give up and see the chapter end.
class PanelRetry : public Engine::Component {
 public:
  Engine::GameObject* mainContainer = nullptr;
  Engine::Text* textInfo = nullptr;
  Engine::Text* textRetryInfo = nullptr;
  Engine::Text* textAdInfo = nullptr;
  Engine::Text* textRetryPrice = nullptr;
  Engine::Button* buttonRetryWithNuts = nullptr;
  Engine::Button* buttonRetryWithAds = nullptr;
  // The hazelnut beside the price, dimmed with its button.
  Engine::Image* imageRetryNut = nullptr;
  int retryCount = 1;

  int retryPrice() const;
  bool isShown() const;

  void ResetRetryCount();
  void Show();
  void TappedCancel();
  void TappedRetryWithHazelnut();
  void TappedRetryWithAd();
  void RetryLevelWithWatchedVideoAd();

 protected:
  // Runs at creation: hides the content and listens for run starts and failures.
  void Awake() override;
  void OnDestroy() override;

 private:
  void Hide();
  // Dims the video button once no video is ready.
  void ShowAdButton(bool ready);
  void DimAdButton() { ShowAdButton(false); }
};
