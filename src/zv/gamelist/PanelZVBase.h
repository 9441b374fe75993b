#pragma once

#include "engine/Component.h"

namespace ZV::GameList {

// The common base of the catalogue's panels.
class PanelZVBase : public Engine::Component {};

}  // namespace ZV::GameList
