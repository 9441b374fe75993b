#pragma once

namespace Engine {
class Scene;
class Transform;
}  // namespace Engine

// The panel at the end of a chapter, won, lost or the last one completed.
void BuildChapterEnd(Engine::Scene& scene, Engine::Transform* ui);
