/*
 * Turns changes on the board into short animations by polling, so the game code makes no call
 * here. Once a frame LateUpdate has Build gather the cells if the grid's shape changed, lets Watch
 * compare the board with what it saw last, and lets the two Animate methods draw the result. The
 * link between them is a start time: Watch writes it, Animate derives the pose from the clock and
 * sets the time back to -1 at the end. A skipped frame therefore skips poses but does not lengthen
 * an animation.
 */
#include "game/gameplay/BoardFeedback.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/gameplay/GameController.h"
#include "game/settings/PlayerSettings.h"

using Engine::Mathf::PI;

namespace {

// A swing that fades out over e from 0 to 1, ending exactly at rest; swings below rest are
// scaled by the elasticity.
float Punch(float e, int swings, float elasticity) {
  if (e >= 1) return 0;
  // One swing is half a sine wave, so the sign alternates. With 2 swings and elasticity 0.5, a
  // quarter of the way gives 0.75 and three quarters gives -0.125.
  float swing = std::sin(e * static_cast<float>(swings) * PI);
  if (swing < 0) swing *= elasticity;
  return (1 - e) * swing;
}

// How far into an animation of this length started at `at` the clock is, or a negative value
// before it and once it has ended.
float Progress(double at, float length, double now) {
  // -1 stands for both unset and not yet due; the 2 returned past the end lets a caller tell a
  // finished animation from a waiting one and clear its start time.
  if (at < 0 || now < at) return -1;
  const double e = (now - at) / length;
  return e >= 1 ? 2 : static_cast<float>(e);
}

Engine::Transform* Child(Engine::Transform* parent, const char* name) {
  for (Engine::Transform* child : parent->children())
    if (child->gameObject()->name() == name) return child;
  return nullptr;
}

Engine::Color Lerp(Engine::Color a, Engine::Color b, float t) {
  return {Engine::Mathf::Lerp(a.r, b.r, t), Engine::Mathf::Lerp(a.g, b.g, t), Engine::Mathf::Lerp(a.b, b.b, t),
          Engine::Mathf::Lerp(a.a, b.a, t)};
}

}  // namespace

bool BoardFeedback::Build() {
  if (!_game) _game = GetComponent<GameController>();
  // The grid is empty until GameController has made its cells; false makes LateUpdate try again in
  // the next frame.
  if (!_game || _game->numberGrid.empty()) return false;
  // A run may start on a grid of another shape: the cells of the last one are put to rest first.
  for (Cell& cell : _cells) {
    cell.popAt = cell.wobbleAt = cell.waveAt = -1;
    // With the three start times cleared this writes the rest pose, whatever the clock. It has to
    // come before the slot colour is read below, or a tint in mid-wave could be taken for the
    // resting one.
    Animate(cell, 0);
    if (cell.mark) cell.mark->SetActive(false);
  }
  _cells.clear();
  _cells.reserve(static_cast<std::size_t>(GameController::APPROX_BOX_COUNT));
  // It pointed into _cells, which has just been emptied.
  _lastPopped = nullptr;
  _builtColumns = _game->col;
  _builtRows = _game->row;
  for (int i = 0; i < _game->col; ++i) {
    for (int j = 0; j < _game->row; ++j) {
      NumberItem* item = _game->numberGrid[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
      Cell cell{item, i, j};
      cell.slot = Child(item->transform(), "Slot");
      if (cell.slot) cell.slotSprite = cell.slot->GetComponent<Engine::SpriteRenderer>();
      if (Engine::Transform* flash = Child(item->transform(), "Flash")) {
        cell.flash = flash->GetComponent<Engine::SpriteRenderer>();
        flash->gameObject()->SetActive(false);
      }
      if (Engine::Transform* mark = Child(item->transform(), "Mark")) {
        cell.mark = mark->gameObject();
        cell.mark->SetActive(false);
      }
      cell.seen = item->state;
      _cells.push_back(cell);
    }
  }
  if (!_cells.empty() && _cells.front().slotSprite) _slotColor = _cells.front().slotSprite->color;
  _seenLevel = _game->currentLevel;
  return true;
}

void BoardFeedback::FrameSquares() {
  for (Engine::Image* image : _game->levelProgressSprites) {
    Square square{image};
    if (progressOutline) {
      // A child of the square's image, so the frame grows along with the square's punch.
      Engine::GameObject* frame = scene().CreateUIObject("Outline", image->transform());
      frame->rectTransform()->Stretch();
      square.outline = frame->AddComponent<Engine::Image>();
      square.outline->sprite = progressOutline;
      square.outline->type = Engine::Image::Type::Sliced;
      square.outline->raycastTarget = false;
      square.outline->color = outlineColor;
    }
    _squares.push_back(square);
  }
}

void BoardFeedback::LateUpdate() {
  const bool stale = _cells.empty() || _game->col != _builtColumns || _game->row != _builtRows;
  if (stale && !Build()) return;
  if (_squares.empty() && !_game->levelProgressSprites.empty()) FrameSquares();
  const double now = Engine::Time::timeAsDouble();
  Watch(now);
  if (!_animating) return;
  // Lowered first and raised again by an Animate whose start time is still set. In the last frame
  // the rest pose is written and the flag stays down.
  _animating = false;
  for (Cell& cell : _cells) Animate(cell, now);
  for (Square& square : _squares) Animate(square, now);
}

void BoardFeedback::Watch(double now) {
  using State = NumberItem::State;
  for (Cell& cell : _cells) {
    const State state = cell.item->state;
    if (state == cell.seen) continue;
    // A white square goes out only under a correct tap; a failure shows numbers instead.
    if (cell.seen == State::whiteRect && state == State::hidden) {
      PlayerSettings::Instance()->TapFeedback(true);
      cell.popAt = now;
      _lastPopped = &cell;
      _animating = true;
    }
    if (state == State::failedNumber) {
      PlayerSettings::Instance()->TapFeedback(false);
      cell.wobbleAt = now;
      if (cell.mark) cell.mark->SetActive(true);
      _animating = true;
    } else if (cell.seen == State::failedNumber) {
      // Undone here and not left to Animate, which is skipped while nothing moves.
      cell.wobbleAt = -1;
      cell.item->transform()->localRotationZ(0);
      if (cell.mark) cell.mark->SetActive(false);
    }
    cell.seen = state;
  }

  // The winning tap hides its cell and raises currentLevel in one call, so the loop above has to
  // run first: it makes _lastPopped the centre of the wave. A new run sets the level back to 0,
  // which is no rise and sends no wave.
  if (_game->currentLevel > _seenLevel && _lastPopped) {
    for (Cell& cell : _cells) {
      const float distance = std::hypot(static_cast<float>(cell.column - _lastPopped->column),
                                        static_cast<float>(cell.row - _lastPopped->row));
      // A cell 3 columns and 4 rows away is 5 pitches off and starts 0.25 seconds late.
      cell.waveAt = now + WAVE_STEP * distance;
    }
    _animating = true;
  }
  _seenLevel = _game->currentLevel;

  for (Square& square : _squares) {
    const bool done = square.image->color == GameController::PROGRESS_DONE;
    if (done == square.done) continue;
    square.done = done;
    if (square.outline) square.outline->color = done ? outlineDoneColor : outlineColor;
    square.punchAt = done ? now : -1;
    if (!done) square.image->transform()->localScale({1, 1, 1});
    _animating = _animating || done;
  }
}

void BoardFeedback::Animate(Cell& cell, double now) {
  // Reduced motion keeps the fades and colours and drops every swing and growth.
  const float motion = Engine::Tweens::reducedMotion() ? 0.0f : 1.0f;
  float scale = 1;
  Engine::Color slotColor = _slotColor;

  const float pop = Progress(cell.popAt, POP_TIME, now);
  if (pop > 1) cell.popAt = -1;
  if (cell.flash) {
    const bool shown = pop >= 0 && pop <= 1;
    cell.flash->gameObject()->SetActive(shown);
    if (shown) {
      // The white square bursts outwards and fades.
      const float grown = 1 + motion * 0.35f * Engine::Evaluate(Engine::Ease::OutQuad, pop);
      cell.flash->transform()->localScale({grown, grown, 1});
      cell.flash->color.a = 0.8f * (1 - pop) * (1 - pop);
    }
  }
  // About 12% larger a quarter of the way in, 2% smaller at three quarters.
  if (pop >= 0 && pop <= 1) scale += motion * 0.16f * Punch(pop, 2, 0.5f);

  const float wave = Progress(cell.waveAt, WAVE_TIME, now);
  if (wave > 1) cell.waveAt = -1;
  if (wave >= 0 && wave <= 1) {
    scale += motion * 0.1f * std::sin(wave * PI);
    slotColor = Lerp(waveColor, _slotColor, wave);
  }

  const float wobble = Progress(cell.wobbleAt, WOBBLE_TIME, now);
  if (wobble > 1) cell.wobbleAt = -1;
  cell.item->transform()->localRotationZ(wobble >= 0 && wobble <= 1 ? motion * 14 * Punch(wobble, 6, 1) : 0);
  if (cell.mark && wobble >= 0 && wobble <= 1) {
    // The ring lands a little large and settles on the square.
    const float landed =
        1 + motion * 0.3f * (1 - Engine::Evaluate(Engine::Ease::OutQuad, std::min(1.0f, wobble * 2.5f)));
    // The factor 2.5 brings the ring from 1.3 to its own size in the first 0.4 of the wobble,
    // which is 0.2 seconds.
    cell.mark->transform()->localScale({landed, landed, 1});
  }

  if (cell.slot) cell.slot->localScale({scale, scale, 1});
  if (cell.slotSprite) cell.slotSprite->color = slotColor;
  // A wave still waiting out its delay counts too; otherwise LateUpdate would stop calling Animate
  // and the far cells would not get their turn.
  _animating = _animating || cell.popAt >= 0 || cell.waveAt >= 0 || cell.wobbleAt >= 0;
}

void BoardFeedback::Animate(Square& square, double now) {
  const float punch = Progress(square.punchAt, SQUARE_PUNCH_TIME, now);
  if (punch > 1) square.punchAt = -1;
  const float motion = Engine::Tweens::reducedMotion() ? 0.0f : 1.0f;
  // The square swells to about 1.42 a sixth of the way in and dips to 0.875 halfway.
  const float scale = punch >= 0 && punch <= 1 ? 1 + motion * 0.5f * Punch(punch, 3, 0.5f) : 1;
  square.image->transform()->localScale({scale, scale, 1});
  _animating = _animating || square.punchAt >= 0;
}
