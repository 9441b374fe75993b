#pragma once

namespace Engine {
class Image;
class Scene;
class Text;
class Transform;
}  // namespace Engine

struct HazelnutCounter {
  Engine::Image* icon = nullptr;
  Engine::Text* balance = nullptr;
};

// The balance, always in view at the top left, drawn over every panel so the flying hazelnuts land
// on it; it takes no touches.
HazelnutCounter BuildHazelnutCounter(Engine::Scene& scene, Engine::Transform* ui);
