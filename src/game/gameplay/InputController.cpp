/*
 * Turns a new touch into a ray cast through the main camera and passes the tagged cell it hits to
 * GameController, which decides what the tap means.
 */
#include "game/gameplay/InputController.h"

#include "engine/BoxCollider2D.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/NumberItem.h"

void InputController::Update() {
  if (Engine::Input::touchCount() == 0) return;
  const Engine::Touch touch = Engine::Input::GetTouch(0);
  // Acts on the first frame of a touch alone, so a held or dragged finger does not tap again.
  if (touch.phase != Engine::TouchPhase::Began) return;
  const Engine::Camera* camera = Engine::Camera::main();
  if (!camera) return;
  const Engine::Vector3 world = camera->ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
  const Engine::Vector3 forward = camera->forward();
  const Engine::RaycastHit2D hit = Engine::Physics2D::Raycast(world.xy(), forward.xy());
  if (!hit || !hit.collider->gameObject()->CompareTag("NumberItem")) return;
  if (auto* item = hit.collider->GetComponent<NumberItem>()) GameController::Instance()->TappedNumberItem(item);
}
