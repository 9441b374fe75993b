#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "game/gameplay/NumberItem.h"

namespace Engine {
class GameObject;
class Image;
class SpriteRenderer;
class Transform;
struct Sprite;
}  // namespace Engine
class GameController;

// Motion and marks that tell the player what a tap did, on top of the board's own looks: a correct
// tap pops its square, a won level sends a wave over the board and pops its progress square, a wrong
// tap rings the square and shakes it. It watches the board's cells and progress squares once a frame
// and never changes a cell's state, image or tint, nor any timing of the level flow.
//
// Each cell is expected to carry three children from the scene: "Slot" (the empty tile under it),
// "Flash" (a white square that bursts from a tapped cell) and "Mark" (the ring of a wrong tap).
class BoardFeedback : public Engine::Component {
 public:
  static constexpr float POP_TIME = 0.3f;
  static constexpr float WOBBLE_TIME = 0.5f;
  static constexpr float WAVE_TIME = 0.35f;
  // Delay of the wave per cell pitch away from the last tapped cell.
  static constexpr float WAVE_STEP = 0.05f;
  static constexpr float SQUARE_PUNCH_TIME = 0.4f;

  // The frame drawn around each level progress square, pending and completed.
  const Engine::Sprite* progressOutline = nullptr;
  Engine::Color outlineColor{0.5f, 0.5f, 0.52f, 1};
  Engine::Color outlineDoneColor{0.92f, 0.92f, 0.96f, 1};
  // The tile colour at the crest of the won level's wave.
  Engine::Color waveColor{0.4f, 0.4f, 0.8f, 1};

  // True while anything moves; the board is at rest otherwise.
  bool animating() const { return _animating; }
  // A cell's pop, wobble or wave may be set to start a little later.
  double IdleFor() const override { return _animating ? 0 : Component::IdleFor(); }

 protected:
  // Runs every frame after the taps and level routines of the frame: starts and advances the motion.
  void LateUpdate() override;

 private:
  struct Cell {
    NumberItem* item = nullptr;
    int column = 0;
    int row = 0;
    Engine::Transform* slot = nullptr;
    Engine::SpriteRenderer* slotSprite = nullptr;
    Engine::SpriteRenderer* flash = nullptr;
    Engine::GameObject* mark = nullptr;
    NumberItem::State seen = NumberItem::State::hidden;
    double popAt = -1;
    double wobbleAt = -1;
    double waveAt = -1;
  };
  struct Square {
    Engine::Image* image = nullptr;
    Engine::Image* outline = nullptr;
    bool done = false;
    double punchAt = -1;
  };

  bool Build();
  void FrameSquares();
  void Watch(double now);
  void Animate(Cell& cell, double now);
  void Animate(Square& square, double now);

  GameController* _game = nullptr;
  std::vector<Cell> _cells;
  std::vector<Square> _squares;
  Engine::Color _slotColor{0.2f, 0.2f, 0.2f, 1};
  int _seenLevel = 0;
  int _builtColumns = 0;
  int _builtRows = 0;
  const Cell* _lastPopped = nullptr;
  bool _animating = false;
};
