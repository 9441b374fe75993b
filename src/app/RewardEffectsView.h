#pragma once

namespace Engine {
class RectTransform;
class Scene;
class Transform;
}  // namespace Engine

// The layer of the rewards' sparks and cards, over every panel and the hazelnut counter, which it
// makes pulse; it takes no touches.
void BuildRewardEffects(Engine::Scene& scene, Engine::Transform* ui, Engine::RectTransform* counter);
