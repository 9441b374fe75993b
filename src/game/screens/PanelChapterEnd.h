#pragma once

#include "zv/singleton/Singleton.h"

// The result of a finished or lost run.
// FIXME: has no visible content yet; it records that it was opened.
class PanelChapterEnd : public ZV::Singleton::Singleton<PanelChapterEnd> {
 public:
  void Show();
  void Hide() { _shown = false; }
  bool isShown() const { return _shown; }

 private:
  bool _shown = false;
};
