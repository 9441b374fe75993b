/*
 * Plays the reward effects: bursts of sparks, a pulse or glow on the counter, and cards that pop
 * in and fade out. Burst turns a place into many Flights, and Launch gives each one the next spark
 * of a fixed ring, so a large effect can take sparks from an earlier one. Cards run through
 * ShowCard, which asks FollowPanel for place and size on every step. With reduced motion, sparks
 * and cards fade without flying or popping and the counter glows instead of pulsing.
 */
#include "game/screens/RewardEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/Image.h"

using namespace Engine;

namespace {

constexpr float TWO_PI = 2 * Mathf::PI;

// 0 until `from`, 1 from `to`, smooth between.
float Ramp(float t, float from, float to) {
  // The two early returns also cover equal bounds, which would otherwise divide by zero. A quarter
  // of the way gives 0.25 * 0.25 * 2.5, about 0.16, and half the way gives 0.5.
  if (t <= from) return 0;
  if (t >= to) return 1;
  const float x = (t - from) / (to - from);
  return x * x * (3 - 2 * x);
}

void SetAlpha(const std::vector<Graphic*>& parts, float alpha) {
  for (Graphic* part : parts)
    if (part) part->color.a = alpha;
}

}  // namespace

void RewardEffects::Awake() {
  for (Image* spark : sparks) spark->gameObject()->SetActive(false);
  _flights.resize(sparks.size());
  if (newBestCard) {
    newBestCard->gameObject()->SetActive(false);
    // Remembered before any effect runs, because FollowPanel moves the card and needs this place
    // to return to.
    _newBestPlace = newBestCard->anchoredPosition;
  }
  if (gameCompleteCard) {
    gameCompleteCard->gameObject()->SetActive(false);
    _gameCompletePlace = gameCompleteCard->anchoredPosition;
  }
  if (counterGlow) counterGlow->color.a = 0;
}

bool RewardEffects::Reduced() const { return reducedMotion || Tweens::reducedMotion(); }

float RewardEffects::Next() {
  // xorshift32: small, fast and the same on every platform.
  _sequence ^= _sequence << 13;
  _sequence ^= _sequence >> 17;
  _sequence ^= _sequence << 5;
  // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result goes from 0 up
  // to but never reaching 1. The state must not be 0, since the shifts would keep it there.
  return static_cast<float>(_sequence >> 8) / static_cast<float>(1u << 24);
}

bool RewardEffects::isShowing() const {
  // A spark still waiting out its delay is already active, so it counts as showing.
  for (const Image* spark : sparks)
    if (spark->gameObject()->activeSelf()) return true;
  return (newBestCard && newBestCard->gameObject()->activeSelf()) ||
         (gameCompleteCard && gameCompleteCard->gameObject()->activeSelf());
}

void RewardEffects::Launch(const Flight& flight) {
  if (sparks.empty()) return;
  // Keeps one tween for each spark if the list has changed since Awake.
  if (_flights.size() != sparks.size()) _flights.resize(sparks.size());
  const std::size_t index = _nextSpark;
  _nextSpark = (_nextSpark + 1) % sparks.size();
  Image* spark = sparks[index];
  // The spark may still be flying from an earlier burst; two flights would pull it to different
  // places.
  _flights[index].Kill();
  GameObject* object = spark->gameObject();
  object->SetActive(true);
  spark->color = flight.color;
  // Active but invisible until the delay has passed.
  spark->color.a = 0;
  spark->rectTransform()->sizeDelta = {flight.size, flight.size};
  spark->transform()->localPosition(flight.from);
  spark->transform()->localRotationZ(0);
  spark->transform()->localScale({1, 1, 1});
  const bool still = Reduced();
  const float total = flight.delay + flight.seconds;
  // Running from 0 to total in total seconds makes the value the elapsed time itself, delay
  // included. Motion is computed from that time, not added up step by step, so it does not depend
  // on the frame rate.
  _flights[index] = Tweens::DOFloat(spark, 0, total, total, [spark, flight, still](float elapsed) {
    const float t = std::max(0.0f, elapsed - flight.delay);
    const float life = t / flight.seconds;
    Transform* at = spark->transform();
    if (still) {
      // Where the spark would have flown to a quarter of the way, fading up and away in place.
      const float s = 0.25f * flight.seconds;
      at->localPosition({flight.from.x + flight.velocity.x * s, flight.from.y + flight.velocity.y * s, flight.from.z});
      spark->color.a = elapsed < flight.delay ? 0 : Ramp(life, 0, 0.2f) * (1 - Ramp(life, 0.45f, 1));
    } else {
      // Plain throwing motion: with gravity 300, a spark has dropped 0.5 * 300 * 0.36 = 54 units
      // below its straight path after 0.6 s.
      at->localPosition({flight.from.x + flight.velocity.x * t,
                         flight.from.y + flight.velocity.y * t - 0.5f * flight.gravity * t * t, flight.from.z});
      at->localRotationZ(flight.spin * t);
      const float scale = 1 - 0.5f * life;
      at->localScale({scale, scale, 1});
      spark->color.a = elapsed < flight.delay ? 0 : 1 - Ramp(life, 0.55f, 1);
    }
  });
  // The ease must be linear, or the value would no longer be the elapsed time.
  _flights[index].SetEase(Ease::Linear).OnComplete(spark, [object] { object->SetActive(false); });
}

void RewardEffects::Burst(Vector3 at, int count, float speed, float gravity, float delay, float size) {
  const float turn = Next();
  for (int k = 0; k < count; ++k) {
    // Directions are evenly spaced, the whole ring is turned by one shared part of a step, and
    // each spark strays by up to 0.35 of a step. With 16 sparks a step is 22.5 degrees and the
    // stray under 7.9, so neighbours never swap places.
    const float angle = TWO_PI * (static_cast<float>(k) + turn + 0.35f * Next()) / static_cast<float>(count);
    // Between 60 and 100 percent of the given speed, so 312 to 520 for a speed of 520.
    const float v = speed * (0.6f + 0.4f * Next());
    Launch({.from = at,
            .velocity = {v * std::cos(angle), v * std::sin(angle)},
            .gravity = gravity,
            .spin = 360 * (Next() - 0.5f) * 2,
            .seconds = 0.55f + 0.25f * Next(),
            .delay = delay,
            .size = size * (0.7f + 0.6f * Next()),
            .color =
                sparkColors.empty() ? Color::White() : sparkColors[static_cast<std::size_t>(k) % sparkColors.size()]});
  }
}

void RewardEffects::LastTap(Vector3 worldPosition) {
  if (!layer || sparks.empty()) return;
  // Placed by the world position of the square, then thrown in the layer's own units.
  Transform* first = sparks[_nextSpark]->transform();
  // Borrows the next spark to convert the world position into local units. Launch takes the same
  // spark first and places it anew, so the loan leaves no trace.
  first->position(worldPosition);
  const Vector3 at = first->localPosition();
  Burst({at.x, at.y, 0}, BURST_SPARKS, 520, 300, 0, 40);
}

void RewardEffects::HazelnutLanded() {
  if (Reduced()) {
    if (!counterGlow) return;
    // Nuts can land faster than the glow fades; the old fade is stopped before the glow is lit
    // again.
    _glow.Kill();
    counterGlow->color.a = 0.55f;
    _glow = Tweens::DOFade(counterGlow, 0, 0.35f);
    return;
  }
  if (!counter) return;
  // Ends a pulse still running, so that two punches do not work on the same scale.
  _pulse.Kill(true);
  _pulse = Tweens::DOPunchScale(counter->transform(), {0.12f, 0.12f, 0}, 0.28f, 4, 0.5f);
}

float RewardEffects::FollowPanel(RectTransform* card) const {
  for (const RectTransform* panel : panelCards) {
    // The first active panel in the list decides; later ones are not looked at.
    if (!panel || !panel->gameObject()->activeInHierarchy()) continue;
    const auto corners = panel->GetWorldCorners();
    // Measured in the card's own parent: where the panel's top edge has its middle and its end.
    card->transform()->position(corners[2]);
    const float end = card->localPosition().x;
    card->transform()->position((corners[1] + corners[2]) * 0.5f);
    // Twice the distance from middle to end is the panel's width in the card's units. With a
    // panelCardWidth of 600, an end 150 from the middle gives 300 / 600, a scale of 0.5.
    const float scale = std::max(0.0f, 2 * (end - card->localPosition().x) / panelCardWidth);
    // Kept whole on the layer, which leaves the banner's strip: a panel that reaches the top of the
    // screen has the card just inside it.
    if (layer) {
      const Rect area = layer->rect();
      const Vector3 at = card->localPosition();
      const float half = card->rect().height * scale / 2;
      // For a layer whose top edge is at 400 and a card 100 high at scale 1, the y stops at 350.
      card->transform()->localPosition({at.x, std::min(at.y, area.y + area.height - half), at.z});
    }
    return scale;
  }
  // Without an active panel the card goes back to the place saved in Awake, at full size.
  card->anchoredPosition = card == newBestCard ? _newBestPlace : _gameCompletePlace;
  return 1;
}

void RewardEffects::ShowCard(RectTransform* card, const std::vector<Graphic*>& parts, float seconds, Tween& tween) {
  if (!card) return;
  tween.Kill();
  GameObject* object = card->gameObject();
  object->SetActive(true);
  // Placed and scaled before the tween's first step, so NewBest can read the card's position right
  // after this call.
  card->transform()->localScale({FollowPanel(card), FollowPanel(card), 1});
  SetAlpha(parts, 0);
  const bool still = Reduced();
  tween = Tweens::DOFloat(card, 0, seconds, seconds, [this, card, parts, seconds, still](float t) {
    const float in = Ramp(t, 0, 0.25f);
    // The product joins both fades: a card of 3 s is full after 0.25 s and starts to fade at 2.55
    // s.
    SetAlpha(parts, in * (1 - Ramp(t, seconds - 0.45f, seconds)));
    // Pops in a little too large and settles; with reduced motion it only fades.
    const float pop = still || t >= 0.35f ? 1.0f : 0.6f + 0.4f * Evaluate(Ease::OutBack, t / 0.35f);
    // Asked again on every step, so the card stays on a panel that is itself moving or changing
    // size.
    const float scale = FollowPanel(card) * pop;
    card->transform()->localScale({scale, scale, 1});
  });
  tween.SetEase(Ease::Linear).OnComplete(card, [object] { object->SetActive(false); });
}

void RewardEffects::NewBest() {
  ShowCard(newBestCard, newBestParts, NEW_BEST_SECONDS, _newBest);
  // Must come after ShowCard, which has just moved the card to where the sparks should start.
  if (newBestCard) Burst(newBestCard->localPosition(), 10, 380, 200, 0.12f, 30);
}

void RewardEffects::Shower(int bursts, int sparksEach) {
  if (!layer) return;
  const Rect area = layer->rect();
  for (int b = 0; b < bursts; ++b) {
    // Spread over the upper half of the screen, one after another.
    const Vector3 at{area.width * (Next() - 0.5f) * 0.7f, area.height * (0.05f + 0.3f * Next()), 0};
    // All bursts are launched in this one call and differ only in delay: of six, the last starts
    // after 5 * 0.22 = 1.1 s.
    Burst(at, sparksEach, 720, 520, 0.22f * static_cast<float>(b), 44);
  }
}

void RewardEffects::ChapterComplete() { Shower(3, 16); }

void RewardEffects::GameComplete() {
  // Takes 6 * 16 = 96 sparks at once; with a shorter list, the later bursts take over sparks of
  // the earlier ones.
  Shower(6, 16);
  ShowCard(gameCompleteCard, gameCompleteParts, GAME_COMPLETE_SECONDS, _gameComplete);
}
