/*
 * Polls the back key each frame and passes one press to the first shown panel in a fixed chain,
 * through that panel's own cancel or close method. The else-if chain lets a single panel react per
 * press, so with a confirmation open over the settings, the settings need a second press. Panels
 * reached through Instance() are used without a null test, so they must exist before the first
 * press.
 */
#include "app/BackButton.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/screens/MenuController.h"
#include "game/screens/PanelAbout.h"
#include "game/screens/PanelChapterEnd.h"
#include "game/screens/PanelConfirm.h"
#include "game/screens/PanelLevelStart.h"
#include "game/screens/PanelNeedNuts.h"
#include "game/screens/PanelRetry.h"
#include "game/screens/PanelSettings.h"
#include "game/screens/PanelStatistics.h"
#include "zv/language/PanelLanguageSelection.h"

void BackButton::Update() {
  if (!Engine::Input::backPressed()) return;
  // Topmost first: the panels are drawn in the reverse of this order.
  if (PanelStatistics* statistics = PanelStatistics::Instance(); statistics->isShown()) {
    statistics->TappedClose();
  } else if (PanelConfirm* confirm = PanelConfirm::Instance(); confirm->isShown()) {
    confirm->UserTappedCancel();
  } else if (PanelNeedNuts* need = PanelNeedNuts::Instance(); need->isShown()) {
    need->TappedCancel();
  } else if (auto* retry = scene().FindObjectOfType<PanelRetry>(); retry && retry->isShown()) {
    // This panel is searched for in the scene, so it may be absent and is tested for null before
    // isShown.
    retry->TappedCancel();
  } else if (PanelChapterEnd* end = PanelChapterEnd::Instance(); end->isShown()) {
    end->TappedCancel();
  } else if (PanelLevelStart* level = PanelLevelStart::Instance(); level->isShown()) {
    level->UserTappedCancel();
  } else if (auto* language = scene().FindObjectOfType<ZV::Multilanguage::PanelLanguageSelection>();
             language && language->mainContainer && language->mainContainer->activeSelf() &&
             PanelSettings::Instance()->isShown()) {
    // Opened from the settings, it goes back to them.
    language->Hide();
  } else if (PanelAbout* about = PanelAbout::Instance(); about->isShown()) {
    about->TappedBack();
  } else if (PanelSettings* settings = PanelSettings::Instance(); settings->isShown()) {
    settings->TappedClose();
  } else if (MenuController::Instance()->isShown()) {
    // Quitting needs the menu shown and no panel caught by the branches above.
    Engine::Log::Info("Back in the menu: the game quits");
    Engine::Application::Quit();
  }
}
