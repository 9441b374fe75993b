#pragma once

namespace Engine {
class Scene;
class Transform;
class RectTransform;
}  // namespace Engine

// The statistics panel over the menu, and its button in the menu's bottom row `buttonRow`.
void BuildStatistics(Engine::Scene& scene, Engine::RectTransform* ui, Engine::Transform* buttonRow);
