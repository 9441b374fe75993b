#pragma once

namespace Engine {
class RectTransform;
class Scene;
}  // namespace Engine

// The language panel, its flag button, the like/rate/feedback panels and the rating policy, drawn
// over everything made before them. Their colours, row ratio and the feedback record's settings are
// set here as the menu's set-up gives them. Call it inside BeginBuild/EndBuild, after the screens.
void BuildRatingAndLanguage(Engine::Scene& scene, Engine::RectTransform* ui);
