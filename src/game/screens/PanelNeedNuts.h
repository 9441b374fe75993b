#pragma once

#include "zv/singleton/Singleton.h"

namespace Engine {
class Button;
class GameObject;
class Text;
}  // namespace Engine

// Tells how many hazelnuts a chapter still needs and offers a rewarded video that grants some.
class PanelNeedNuts : public ZV::Singleton::Singleton<PanelNeedNuts> {
 public:
  Engine::GameObject* mainContainer = nullptr;
  Engine::Text* textTitle = nullptr;
  Engine::Text* textDetail = nullptr;
  Engine::Button* buttonWatchAds = nullptr;

  void Show(int required);
  bool isShown() const;
  void TappedCancel();
  void TappedWatchAd();
  void GiveNutsAfterWatchedVideo();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Hide();
};
