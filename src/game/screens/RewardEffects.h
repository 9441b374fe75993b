#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/tween/Tween.h"
#include "zv/singleton/Singleton.h"

namespace Engine {
class Graphic;
class Image;
class RectTransform;
}  // namespace Engine

// The rewards of the loop, seen: a burst where the last square of a level was tapped, the hazelnut
// counter pulsing as each hazelnut lands, a "New best!" when a run beats the chapter's best, a
// shower of sparks when a chapter is completed and a larger one with a line of its own when the
// whole game is. All of it is drawn over the screens, takes no touch and is waited on by nothing, so
// taps and the flow keep their timing. With reducedMotion set, what would fly, spin or swing fades
// in place instead.
class RewardEffects : public ZV::Singleton::Singleton<RewardEffects> {
 public:
  // A full-screen layer over every panel, which the sparks fly in.
  Engine::RectTransform* layer = nullptr;
  // Small white pictures, tinted as they fly; reused from one effect to the next.
  std::vector<Engine::Image*> sparks;
  std::vector<Engine::Color> sparkColors;
  // The hazelnut counter's figure pulses as each hazelnut lands on it; the counter's glow lights up
  // instead with reduced motion.
  Engine::RectTransform* counter = nullptr;
  Engine::Image* counterGlow = nullptr;
  // The cards of the "New best!" and end-of-game moments, hidden between them, with every picture
  // and text on them (faded together).
  Engine::RectTransform* newBestCard = nullptr;
  std::vector<Engine::Graphic*> newBestParts;
  Engine::RectTransform* gameCompleteCard = nullptr;
  std::vector<Engine::Graphic*> gameCompleteParts;
  // The cards of the panels a moment shows with: its card sits across the top edge of the first
  // of them on screen, at its scale, and where none is, where the scene put it.
  std::vector<Engine::RectTransform*> panelCards;
  float panelCardWidth = 940;

  // Set by the settings: bursts and swings become fades.
  bool reducedMotion = false;

  static constexpr int BURST_SPARKS = 14;
  static constexpr float NEW_BEST_SECONDS = 1.8f;
  static constexpr float GAME_COMPLETE_SECONDS = 3.2f;

  void LastTap(Engine::Vector3 worldPosition);
  void HazelnutLanded();
  void NewBest();
  void ChapterComplete();
  void GameComplete();

  // True while any of the effects still shows; for tests and screenshots.
  bool isShowing() const;

 protected:
  // Runs when the component is created: hides the cards and the sparks.
  void Awake() override;

 private:
  struct Flight {
    Engine::Vector3 from;
    Engine::Vector2 velocity;  // canvas units a second
    float gravity = 0;         // canvas units a second squared, downwards
    float spin = 0;            // degrees a second
    float seconds = 0.5f;
    float delay = 0;
    float size = 36;
    Engine::Color color = Engine::Color::White();
  };

  // A number from 0 to 1 of the effects' own sequence: they never draw on the game's random source,
  // so a seeded run places its numbers as it always did.
  float Next();
  // Set here or by the player's setting of the run.
  bool Reduced() const;
  void Launch(const Flight& flight);
  // Sparks thrown out in every direction from a point of the layer.
  void Burst(Engine::Vector3 at, int count, float speed, float gravity, float delay, float size);
  void Shower(int bursts, int sparksEach);
  void ShowCard(Engine::RectTransform* card, const std::vector<Engine::Graphic*>& parts, float seconds,
                Engine::Tween& tween);
  // Places the card over the panel shown; its scale there.
  float FollowPanel(Engine::RectTransform* card) const;

  std::uint32_t _sequence = 0x2545F491u;
  std::size_t _nextSpark = 0;
  std::vector<Engine::Tween> _flights;
  Engine::Tween _pulse;
  Engine::Tween _glow;
  Engine::Tween _newBest;
  Engine::Tween _gameComplete;
  Engine::Vector2 _newBestPlace;
  Engine::Vector2 _gameCompletePlace;
};
