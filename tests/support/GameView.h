#pragma once

namespace Engine {
class RectTransform;
class Scene;
}  // namespace Engine

namespace Test {

// The game's main camera and canvas made of engine parts alone, for tests below the scene's own
// layer: ten world units high, the smaller side of the screen 1080 canvas units. Returns the canvas.
Engine::RectTransform* BuildGameView(Engine::Scene& scene);

}  // namespace Test
