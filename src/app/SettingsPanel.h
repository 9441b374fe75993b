#pragma once

namespace Engine {
class Scene;
class Transform;
}  // namespace Engine
class PanelSettings;

// The settings panel and, over it, the About panel with the licences gathered into the asset
// folder. Call it inside BeginBuild/EndBuild, after the screens and before the language panel, which
// opens over it.
PanelSettings* BuildSettings(Engine::Scene& scene, Engine::Transform* ui);
