#pragma once

#include "engine/Component.h"

namespace Engine {
class SpriteRenderer;
}

// One cell of the board: what it holds in this level and what it shows.
class NumberItem : public Engine::Component {
 public:
  enum class State {
    visibleNumber = 0,
    whiteRect = 1,
    hidden = 2,
    failedNumber = 3,
    passiveTapped = 4,
    passiveWaiting = 5
  };

  int number = 0;
  State state = State::hidden;
  Engine::SpriteRenderer* image = nullptr;

  void ShowNumber(int value);
  void MakeWhite();
  void HideEverything();
  void Reset();
  void ShowFailedNumber();
  void ShowPassiveNumberTapped();
  void ShowPassiveNumberWaiting();

 protected:
  void Awake() override;

 private:
  void ShowOwnNumber(State next, float red, float green, float blue);
};
