#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"

// Writes what the player sees change as JSON lines, beside the scripted player's own: every show and
// hide of a panel or the menu, and the stored balance after every change.
class ScreenReporter : public Engine::Component {
 public:
  std::function<void(const std::string&)> output;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void PanelShown(const std::string& name);
  void PanelHidden(const std::string& name);
  void BalanceChanged(int hazelnuts);
};
