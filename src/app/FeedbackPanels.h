#pragma once

namespace Engine {
class RectTransform;
class Scene;
}  // namespace Engine
namespace ZV::Rate {
class Feedback;
}

// The rating policy and the like/rate/feedback panels over everything made before them, in the
// game's style, with the feedback record's settings as the menu's set-up gives them. Call it inside
// BeginBuild/EndBuild, after the screens.
ZV::Rate::Feedback* BuildFeedbackPanels(Engine::Scene& scene, Engine::RectTransform* ui);
