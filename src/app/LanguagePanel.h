#pragma once

namespace Engine {
class RectTransform;
class Scene;
class Transform;
}  // namespace Engine

// The language panel over everything made before it, in the game's style. Call it inside
// BeginBuild/EndBuild, after the screens.
void BuildLanguagePanel(Engine::Scene& scene, Engine::RectTransform* ui);

// The flag of the selected language that opens the panel, as the last of the buttons under `row`.
// The panel exists first.
void BuildLanguageButton(Engine::Scene& scene, Engine::Transform* row);
