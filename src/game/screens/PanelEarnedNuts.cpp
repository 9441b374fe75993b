/*
 * Animates earned hazelnuts from pos1 to the menu's counter and credits them on arrival. SendNuts
 * scatters and gathers the images, its last sequence calls CollectNuts, and the first image to
 * land there calls Arrived. _inFlight holds the amounts sent but not yet credited, which is what
 * OnApplicationQuit pays out. The images in nuts are reused by later flights.
 */
#include "game/screens/PanelEarnedNuts.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/Constants.h"
#include "game/progress/ProgressManager.h"
#include "game/screens/MenuController.h"
#include "game/screens/RewardEffects.h"
#include "zv/events/EventManager.h"

using namespace Engine;

Vector3 PanelEarnedNuts::AddNoiseToLocation(Vector3 point, float radius) {
  // Picks a random direction and a distance up to the radius: 90 degrees and 20 move the point up
  // by 20. z is kept.
  const auto degrees = static_cast<float>(Random::Range(0, 360));
  const float distance = Random::Range(0.0f, radius);
  const float angle = degrees * Mathf::PI / 180.0f;
  return {point.x + distance * std::cos(angle), point.y + distance * std::sin(angle), point.z};
}

// Adds one image on each call; the check whether one is needed is made in SendNuts.
void PanelEarnedNuts::CreateNutsIfRequired() {
  GameObject* object = scene().CreateUIObject("Hazelnut", transform());
  auto* image = object->AddComponent<Image>();
  image->sprite = Resources::Load<Sprite>("Images/hazelnut");
  image->preserveAspect = true;
  // The flying images must not catch taps meant for the buttons beneath them.
  image->raycastTarget = false;
  if (pos1) object->rectTransform()->sizeDelta = pos1->sizeDelta;
  object->transform()->localScale({0.25f, 0.25f, 0.25f});
  object->transform()->localPosition(pos1 ? pos1->localPosition() : Vector3{});
  nuts.push_back(image);
}

void PanelEarnedNuts::SendNuts(int amount) {
  activatedNutsCount = amount;
  if (amount <= 0) return;
  // Added rather than set, so that overlapping flights are all counted.
  _inFlight += amount;
  for (int i = 0; i < amount; ++i) {
    if (static_cast<int>(nuts.size()) < i + 1) CreateNutsIfRequired();
    Transform* nut = nuts[static_cast<std::size_t>(i)]->transform();
    // Five images start at 0 to 0.4 seconds and each flies for one second, so the last is gathered
    // at 1.4 seconds. That is why the last one triggers the collecting.
    const float delay = 0.1f * static_cast<float>(i);
    Sequence sequence(this);
    sequence.Append(Tweens::DOLocalMove(nut, pos1->localPosition(), 0))
        .Append(Tweens::DOLocalMove(nut, AddNoiseToLocation(pos2->localPosition(), pos2->sizeDelta.x), 0.5f)
                    .SetEase(Ease::InCubic))
        .Append(Tweens::DOLocalMove(nut, AddNoiseToLocation(pos3->localPosition(), pos3->sizeDelta.x), 0.5f)
                    .SetEase(Ease::OutCubic))
        .SetDelay(delay);
    Tweens::DORotateZ(nut, 360.0f * Random::Range(0.5f, 1.5f), 1).SetDelay(delay);
    if (i == activatedNutsCount - 1) sequence.OnComplete(this, [this, amount] { CollectNuts(amount); });
  }
}

void PanelEarnedNuts::CollectNuts(int amount) {
  const Vector3 target = MenuController::Instance()->hazelnutImagePosition();
  for (int i = 0; i < activatedNutsCount && i < static_cast<int>(nuts.size()); ++i) {
    Transform* nut = nuts[static_cast<std::size_t>(i)]->transform();
    Sequence sequence(this);
    sequence.Append(Tweens::DOMove(nut, target, 1).SetEase(Ease::InOutCubic))
        .AppendCallback(this, [] { RewardEffects::Instance()->HazelnutLanded(); })
        .Append(Tweens::DOLocalMove(nut, pos1->localPosition(), 0))
        .SetDelay(0.5f * static_cast<float>(i) / static_cast<float>(activatedNutsCount));
    Tweens::DORotateZ(nut, 360.0f * Random::Range(0.5f, 1.5f), 1);
    // Image 0 has no delay and lands first. Only its sequence reports, so the amount is credited
    // once per flight.
    if (i == 0) sequence.OnComplete(this, [this, amount] { Arrived(amount); });
  }
}

void PanelEarnedNuts::Arrived(int amount) {
  // Taken off before the credit, so that quitting later does not pay the same hazelnuts again.
  _inFlight -= amount;
  MenuController::Instance()->UpdateNutsWithAnimation(ProgressManager::Instance()->hazelnuts(), amount);
}

void PanelEarnedNuts::OnApplicationQuit() {
  if (_inFlight <= 0) return;
  ProgressManager* progress = ProgressManager::Instance();
  // Flights of 3 and 5 still under way add 8 at once, without animation.
  progress->hazelnuts(progress->hazelnuts() + _inFlight);
  progress->Save();
  Log::Info("{} hazelnuts still flying at quit were added to the balance", _inFlight);
  _inFlight = 0;
  ZV::Events::EventManager::TriggerEvent(GameEvent::HAZELNUTS_CHANGED, progress->hazelnuts());
}
