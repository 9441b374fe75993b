/*
 * Fills one chapter tile from ProgressManager and answers a tap on it. LoadChapterData and
 * UserTapped both compare itemChapter with the last unlocked chapter, so the tile's look and its
 * tap follow the same three cases: playable, next to buy, locked. The index must be set before
 * LoadChapterData runs, which uses it unchecked to read the chapter tables. A purchase goes on
 * through PanelNeedNuts or PanelConfirm while the menu is hidden.
 */
#include "game/screens/MenuLevelItem.h"

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/gameplay/ImageOnMemory.h"
#include "game/localization/TextType.h"
#include "game/localization/Utility.h"
#include "game/progress/ProgressManager.h"
#include "game/screens/MenuController.h"
#include "game/screens/PanelConfirm.h"
#include "game/screens/PanelNeedNuts.h"

float MenuLevelItem::FillAmount(int bestLevel) {
  if (bestLevel <= 0) return 0;
  if (bestLevel >= ProgressManager::LEVELS_IN_CHAPTER) return 1;
  // The fill moves only between the two borders. With a quarter of the levels done it is 0.05 +
  // 0.9 * 0.25 = 0.275.
  return IMAGE_BORDER_RATIO + (1 - 2 * IMAGE_BORDER_RATIO) * static_cast<float>(bestLevel) /
                                  static_cast<float>(ProgressManager::LEVELS_IN_CHAPTER);
}

void MenuLevelItem::LoadChapterData() {
  ProgressManager* progress = ProgressManager::Instance();
  const auto c = static_cast<std::size_t>(itemChapter);
  pa_imageChapter->sprite = ImageOnMemory::ChapterIcon(ImageOnMemory::IconType::dark, itemChapter);
  pr_imageChapter->sprite = ImageOnMemory::ChapterIcon(ImageOnMemory::IconType::light, itemChapter);
  if (pl_imageChapter)
    pl_imageChapter->sprite = ImageOnMemory::ChapterIcon(ImageOnMemory::IconType::locked, itemChapter);
  pa_textBestScore->text = fmt::format("{0}", progress->chapterBestScores()[c]);
  pa_imageFront->fillAmount = FillAmount(progress->chapterBestLevels()[c]);
  pr_upgradeCost->text = fmt::format("{0}", ProgressManager::ChapterCost[c]);
  pa_textTime->text = fmt::format("{0:.2f}", ProgressManager::chapterMemorizeTimeList[c]);

  // With last = 2, chapters 0 to 2 are playable, 3 is ready and 4 onwards is locked, so exactly
  // one of the three panels is active.
  const int last = progress->lastUnlockedChapter();
  const bool playable = itemChapter <= last;
  const bool ready = itemChapter == last + 1;
  panelActive->SetActive(playable);
  panelReadyForUnlock->SetActive(ready);
  panelLocked->SetActive(!playable && !ready);
  imageBack->color = playable ? Engine::Color{1, 1, 1, 1} : Engine::Color{0.5f, 0.5f, 0.5f, 1};
}

void MenuLevelItem::UserTapped() {
  ProgressManager* progress = ProgressManager::Instance();
  const int last = progress->lastUnlockedChapter();
  const int c = itemChapter;
  if (c <= last) {
    AudioManager::Instance()->playButtonBlip();
    MenuController::Instance()->StartChapter(c);
    return;
  }
  if (c > last + 1) {
    AudioManager::Instance()->playButtonLockedBlip();
    return;
  }
  AudioManager::Instance()->playButtonBlip();
  const int cost = ProgressManager::ChapterCost[static_cast<std::size_t>(c)];
  const int balance = progress->hazelnuts();
  // At a cost of 100 and a balance of 60 the player is told of the missing 40; a balance equal to
  // the cost is enough.
  if (balance < cost) {
    PanelNeedNuts::Instance()->Show(cost - balance);
    MenuController::Instance()->HideMenu();
    return;
  }
  MenuController::Instance()->HideMenu();
  // The question opens only once both texts have been delivered, the title first. Chapter and cost
  // are captured by value, as UserTapped's locals may be gone by then.
  Utility::CallbackWithText(this, TextType::TITLE_UNLOCK_NEW_CHAPTER, [this, c, cost](const std::string& title) {
    Utility::CallbackWithText(
        this, TextType::DESC_UNLOCK_NEW_CHAPTER, {cost}, [c, cost, title](const std::string& detail) {
          MenuController* menu = MenuController::Instance();
          const auto unlock = [menu, c, cost] {
            ProgressManager* store = ProgressManager::Instance();
            // Read ahead of the unlock, so that the counter is given the balance from before it.
            // Save comes after both calls, to include what they changed.
            const int before = store->hazelnuts();
            store->lastUnlockedChapter(c);
            menu->UpdateNutsWithAnimation(before, -cost);
            store->Save();
            menu->ShowMenu();
          };
          PanelConfirm::Instance()->Show(title, detail, {menu, unlock}, {menu, [menu] { menu->ShowMenu(); }});
        });
  });
}
