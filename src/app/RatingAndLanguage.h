#pragma once

namespace Engine {
class RectTransform;
class Scene;
class Transform;
}  // namespace Engine
namespace ZV::Rate {
class Feedback;
}

// The language panel, its flag button, the like/rate/feedback panels and the rating policy, drawn
// over everything made before them. Their colours, row ratio and the feedback record's settings are
// set here as the menu's set-up gives them. Call it inside BeginBuild/EndBuild, after the screens.
// The flag button that opens the language panel goes under `languageButtonParent` (the menu's row of
// buttons, so it hides with the menu).
ZV::Rate::Feedback* BuildRatingAndLanguage(Engine::Scene& scene, Engine::RectTransform* ui,
                                           Engine::Transform* languageButtonParent);
