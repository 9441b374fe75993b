#include "app/HazelnutFlight.h"

#include "app/ScreenParts.h"
#include "engine/ui/CanvasGroup.h"
#include "game/screens/PanelEarnedNuts.h"

using namespace ScreenParts;

PanelEarnedNuts* BuildHazelnutFlight(Scene& scene, Transform* ui) {
  GameObject* frame = Node(scene, "Flight", ui);
  frame->rectTransform()->Stretch();
  GameObject* root = Node(scene, "PanelEarnedNuts", frame->transform());
  root->rectTransform()->Stretch();
  root->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  auto* flight = root->AddComponent<PanelEarnedNuts>();
  // The hazelnuts rest under the counter, burst out of it to the middle of the screen, gather a
  // little higher and fly back into it. Both points lie below where the panels' titles stand, so a
  // flight over an open panel passes under its title rather than over it.
  GameObject* start = Node(scene, "pos1", root->transform());
  start->rectTransform()->Place({0, 1}, {360, 360}, {Style::MARGIN + 20 + 48, -45 - 60});  // the counter's icon
  GameObject* scatter = Node(scene, "pos2", root->transform());
  scatter->rectTransform()->Place({0.5f, 0.5f}, {260, 260}, {0, -200});
  GameObject* gather = Node(scene, "pos3", root->transform());
  gather->rectTransform()->Place({0.5f, 0.5f}, {110, 110}, {0, 20});
  flight->pos1 = start->rectTransform();
  flight->pos2 = scatter->rectTransform();
  flight->pos3 = gather->rectTransform();
  return flight;
}
