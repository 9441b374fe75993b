#include "game/screens/PanelChapterEnd.h"

#include "engine/Log.h"
#include "game/gameplay/GameController.h"
#include "game/progress/ProgressManager.h"

void PanelChapterEnd::Show() {
  _shown = true;
  const GameController* game = GameController::Instance();
  const bool won = game->currentLevel == ProgressManager::LEVELS_IN_CHAPTER;
  Engine::Log::Info("Chapter {}: {} levels, score {}", won ? "won" : "lost", game->currentLevel, game->chapterScore);
}
