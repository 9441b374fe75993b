/*
 * Registers itself as the safe area's delegate on creation and takes the banner height from the ad
 * controller.
 */
#include "game/ads/SafeAreaController.h"

#include <cassert>

#include "game/ads/AdsController.h"

void SafeAreaController::Awake() {
  assert(safeArea && "SafeAreaController.safeArea is not set; the scene wires it to the UI root's SafeArea");
  // Release builds drop the assert, so the pointer is tested again.
  if (safeArea) safeArea->dg(this);
}

float SafeAreaController::GetAdHeight() { return AdsController::adHeight(); }
