/*
 * Keeps a list of enabled back handlers and, when the back key is pressed, runs the answer of one
 * of them. Enabling appends a handler and disabling removes it, so list order is opening order,
 * which Top uses to settle ties. The list is a service of the runtime, not a global.
 */
#include "engine/BackHandler.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/internal/Runtime.h"

namespace Engine {

namespace {

// The handlers of what is open, in the order they opened.
struct OpenHandlers : internal::RuntimeService {
  std::vector<Ref<BackHandler>> handlers;
};

OpenHandlers* Find() {
  internal::Runtime* runtime = internal::Runtime::TryGet();
  return runtime ? runtime->FindService<OpenHandlers>() : nullptr;
}

}  // namespace

BackHandler* BackHandler::Attach(GameObject* object, const Object* receiver, std::function<void()> onBack,
                                 Layer layer) {
  if (!object) return nullptr;
  auto* handler = object->AddComponent<BackHandler>();
  // Can be set after the component is added, because Top reads the layer at each call.
  handler->layer = layer;
  handler->answer = {receiver, std::move(onBack)};
  return handler;
}

void BackHandler::OnEnable() {
  auto& open = internal::Runtime::Get().Service<OpenHandlers>().handlers;
  // Dropping its own entry first avoids duplicates and moves a handler enabled again to the end.
  std::erase_if(open, [this](const Ref<BackHandler>& handler) { return !handler || handler == this; });
  open.emplace_back(this);
}

void BackHandler::OnDisable() {
  if (OpenHandlers* open = Find())
    std::erase_if(open->handlers, [this](const Ref<BackHandler>& handler) { return !handler || handler == this; });
}

BackHandler* BackHandler::Top() {
  OpenHandlers* open = Find();
  if (!open) return nullptr;
  BackHandler* top = nullptr;
  for (const Ref<BackHandler>& ref : open->handlers) {
    BackHandler* handler = ref.get();
    // The >= lets the later of equals win: of Panel, Overlay, Panel the Overlay is chosen; without
    // it, the second Panel.
    if (handler && handler->isActiveAndEnabled() && (!top || handler->layer >= top->layer)) top = handler;
  }
  return top;
}

void BackHandler::AnswerBack() {
  if (!Input::backPressed()) return;
  // Top has finished walking the list by now, so an answer may open or close handlers.
  if (BackHandler* top = Top()) top->answer();
}

}  // namespace Engine
