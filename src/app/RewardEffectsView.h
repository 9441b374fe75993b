#pragma once

namespace Engine {
class RectTransform;
class Scene;
class Transform;
}  // namespace Engine

// The layer of the rewards' sparks and cards, over every panel and the hazelnut counter, which it
// makes pulse; it takes no touches.
// `counter` is the hazelnut counter, `figure` the balance on it.
void BuildRewardEffects(Engine::Scene& scene, Engine::Transform* ui, Engine::RectTransform* counter,
                        Engine::RectTransform* figure);
