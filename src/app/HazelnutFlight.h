#pragma once

namespace Engine {
class Scene;
class Transform;
}  // namespace Engine
class PanelEarnedNuts;

// The hazelnuts that fly from the counter and back into it when some are earned. Build it after the
// panels, so that it draws over them, and before the counter it lands on.
PanelEarnedNuts* BuildHazelnutFlight(Engine::Scene& scene, Engine::Transform* ui);
