#pragma once

namespace Engine {
class RectTransform;
class Scene;
}  // namespace Engine
namespace ZV::GameList {
class PanelZVGameList;
}

// The catalogue's list panel under `ui`, the safe area's rectangle, with the templates of its rows
// and cards and the game's colours. The catalogue's data manager exists first.
ZV::GameList::PanelZVGameList* BuildCatalogue(Engine::Scene& scene, Engine::RectTransform* ui);
