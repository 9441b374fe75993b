#pragma once

#include "zv/singleton/Singleton.h"

// Between two levels: announces the next level; OK lays it out, cancel ends the run.
// FIXME: has no visible content yet; only its flow is here.
class PanelLevelStart : public ZV::Singleton::Singleton<PanelLevelStart> {
 public:
  void Show();
  void Hide();
  bool isShown() const { return _shown; }
  void UserTappedOK();
  void TappedCancel();

 private:
  bool _shown = false;
};
