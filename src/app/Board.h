#pragma once

struct CanvasMeasures;
class GameController;
namespace Engine {
class RectTransform;
class Scene;
}  // namespace Engine

// The board between the top and the bottom bar, the row of level progress squares in the top bar,
// the template of a cell, the touch input, and what keeps the board fitted to the screen as it
// changes shape. Everything goes under `ui`, the safe area's rectangle. The board converts canvas
// units with the measures, which therefore exist first.
GameController* BuildBoard(Engine::Scene& scene, Engine::RectTransform* ui, const CanvasMeasures& measures);
