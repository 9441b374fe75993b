/*
 * Counts occasions in memory and shows the rating dialog when the count meets a limit derived from
 * saved progress. The player's agreement arrives as an event and is saved, which ends the asking.
 */
#include "game/feedback/FeedbackManager.h"

#include "engine/Log.h"
#include "game/progress/ProgressManager.h"
#include "zv/events/EventManager.h"
#include "zv/rating/EventType.h"
#include "zv/rating/Feedback.h"

void FeedbackManager::Awake() {
  ZV::Events::EventManager::StartListening(ZV::Rate::EventType::RATE_COMPLETED,
                                           ZV::Events::Listener<>(this, &FeedbackManager::PlayerRatedTheGame));
}

void FeedbackManager::OnDestroy() {
  // Built from the same object and method as in Awake, so that it names the same listener.
  ZV::Events::EventManager::StopListening(ZV::Rate::EventType::RATE_COMPLETED,
                                          ZV::Events::Listener<>(this, &FeedbackManager::PlayerRatedTheGame));
}

// No earlier request gives 4, one gives 7, two give 10.
int FeedbackManager::rateTriggerLimit() const { return ProgressManager::Instance()->rateRequestAskCount() * 3 + 4; }

void FeedbackManager::CheckRateRequest() {
  ++rateAttempt;
  ProgressManager* progress = ProgressManager::Instance();
  if (!progress->rateRequestConfirmed() && rateAttempt == rateTriggerLimit()) {
    ZV::Rate::Feedback::Instance()->Show();
    // Raising the saved count moves the limit three occasions further, from 4 to 7 for example, so
    // the equality above can be met again.
    progress->rateRequestAskCount(progress->rateRequestAskCount() + 1);
    progress->Save();
    return;
  }
  if (progress->rateRequestConfirmed()) Engine::Log::Info("Player has rated the game before");
}

void FeedbackManager::PlayerRatedTheGame() {
  ProgressManager* progress = ProgressManager::Instance();
  progress->rateRequestConfirmed(true);
  progress->Save();
}
