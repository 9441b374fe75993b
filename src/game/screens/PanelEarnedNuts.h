#pragma once

#include <vector>

#include "engine/Math.h"
#include "zv/singleton/Singleton.h"

namespace Engine {
class Image;
class RectTransform;
}  // namespace Engine

// The flight of earned hazelnuts, the only way they enter the balance: a handful of hazelnut
// images burst out of pos1, scatter about pos2, gather about pos3 and fly to the menu's counter;
// when the first one arrives the balance grows by the amount. A flight still under way when the
// game quits is credited then, so no earned hazelnut is lost.
class PanelEarnedNuts : public ZV::Singleton::Singleton<PanelEarnedNuts> {
 public:
  std::vector<Engine::Image*> nuts;
  Engine::RectTransform* pos1 = nullptr;
  Engine::RectTransform* pos2 = nullptr;
  Engine::RectTransform* pos3 = nullptr;
  int activatedNutsCount = 0;

  void SendNuts(int amount);
  void CollectNuts(int amount);
  // Hazelnuts of flights that have not reached the counter yet.
  int nutsInFlight() const { return _inFlight; }

 protected:
  // Runs when the game ends: flights still under way are credited and saved.
  void OnApplicationQuit() override;

 private:
  void CreateNutsIfRequired();
  static Engine::Vector3 AddNoiseToLocation(Engine::Vector3 point, float radius);
  void Arrived(int amount);

  int _inFlight = 0;
};
