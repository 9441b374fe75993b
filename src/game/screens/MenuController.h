#pragma once

#include "zv/singleton/Singleton.h"

// The chapter menu.
// FIXME: has no tiles yet; it records whether it is shown.
class MenuController : public ZV::Singleton::Singleton<MenuController> {
 public:
  void ShowMenu();
  void HideMenu() { _shown = false; }
  bool isShown() const { return _shown; }

 private:
  bool _shown = false;
};
