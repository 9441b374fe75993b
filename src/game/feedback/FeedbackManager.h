#pragma once

#include "zv/singleton/Singleton.h"

// When to ask for a rating: at the (3k + 4)th occasion of a run, k being how often it has asked
// before over all runs, then at every third occasion; never again once the player agreed to rate.
class FeedbackManager : public ZV::Singleton::Singleton<FeedbackManager> {
 public:
  // One occasion to ask; the chapter end panel gives one each time it closes late in the game.
  void CheckRateRequest();

 protected:
  // Runs at creation: listens for the player's agreement to rate.
  void Awake() override;
  void OnDestroy() override;

 private:
  void PlayerRatedTheGame();
  int rateTriggerLimit() const;

  int rateAttempt = 0;
};
