/*
 * Keeps a cell's number, state and sprite renderer in step: each Show or Hide method sets the
 * state together with the look that belongs to it. Awake has to find the renderer before the
 * others run.
 */
#include "game/gameplay/NumberItem.h"

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "game/gameplay/ImageOnMemory.h"

void NumberItem::Awake() { image = GetComponent<Engine::SpriteRenderer>(); }

void NumberItem::ShowNumber(int value) {
  number = value;
  image->color = Engine::Color::White();
  state = State::visibleNumber;
  image->sprite = ImageOnMemory::NumberIcon(number);
}

void NumberItem::MakeWhite() {
  image->color = Engine::Color::White();
  state = State::whiteRect;
  image->sprite = ImageOnMemory::rectWhite();
}

// Leaves number untouched, so a tapped cell can still show it later; Reset is the one that forgets
// it.
void NumberItem::HideEverything() {
  image->color = Engine::Color::Clear();
  state = State::hidden;
}

void NumberItem::Reset() {
  number = 0;
  state = State::hidden;
  HideEverything();
}

// Draws the number stored by ShowNumber, so it also works on a cell that is white or hidden.
void NumberItem::ShowOwnNumber(State next, float red, float green, float blue) {
  state = next;
  image->sprite = ImageOnMemory::NumberIcon(number);
  image->color = {red, green, blue, 1};
}

void NumberItem::ShowFailedNumber() { ShowOwnNumber(State::failedNumber, 0.5f, 0.5f, 0.75f); }
void NumberItem::ShowPassiveNumberTapped() { ShowOwnNumber(State::passiveTapped, 0.5f, 0.5f, 0.5f); }
void NumberItem::ShowPassiveNumberWaiting() { ShowOwnNumber(State::passiveWaiting, 1, 1, 1); }
