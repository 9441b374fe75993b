#pragma once

#include "zv/singleton/Singleton.h"

// The game's hook into the language package's text registry. The game registers nothing there:
// every screen text comes from the localized string table.
class LanguageManager : public ZV::Singleton::Singleton<LanguageManager> {
 protected:
  // Runs when the component is created.
  void Awake() override { InitTextContent(); }

 private:
  // Where languages and texts of the registry would be added; this game has none to add.
  void InitTextContent() {}
};
