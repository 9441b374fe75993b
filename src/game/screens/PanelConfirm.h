#pragma once

#include <string>

#include "engine/Callback.h"
#include "zv/singleton/Singleton.h"

namespace Engine {
class GameObject;
class Text;
}  // namespace Engine

// A question with two answers, each a callback of the caller.
class PanelConfirm : public ZV::Singleton::Singleton<PanelConfirm> {
 public:
  Engine::GameObject* mainContainer = nullptr;
  Engine::Text* textTitle = nullptr;
  Engine::Text* textDetail = nullptr;
  Engine::Callback<void()> cbOK;
  Engine::Callback<void()> cbCancel;

  // Both texts are shown as given, already localized.
  void Show(const std::string& title, const std::string& detail, Engine::Callback<void()> callbackOK,
            Engine::Callback<void()> callbackCancel);
  bool isShown() const;
  void UserTappedOK();
  void UserTappedCancel();

 protected:
  void Awake() override;

 private:
  void Hide();
};
