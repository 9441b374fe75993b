#include "game/screens/MenuController.h"

#include "engine/Log.h"

void MenuController::ShowMenu() {
  _shown = true;
  Engine::Log::Info("Menu shown");
}
