#pragma once

#include "zv/singleton/Singleton.h"

// Earned hazelnuts fly to the counter and enter the balance when they arrive.
// FIXME: no flight and no balance yet; the amounts are only added up.
class PanelEarnedNuts : public ZV::Singleton::Singleton<PanelEarnedNuts> {
 public:
  void SendNuts(int amount);
  int sentNuts() const { return _sentNuts; }

 private:
  int _sentNuts = 0;
};
