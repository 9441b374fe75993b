#include "game/progress/ProgressManager.h"

int ProgressManager::chapterNumberCount() {
  return chapterNumberCountList[static_cast<std::size_t>(Instance()->lastSelectedChapter())];
}

// FIXME: writes nothing until the progress file exists; the values live for this run only.
void ProgressManager::Save() {}
