#include "game/screens/PanelEarnedNuts.h"

void PanelEarnedNuts::SendNuts(int amount) { _sentNuts += amount; }
