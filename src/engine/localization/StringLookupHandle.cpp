#include "engine/localization/StringLookupHandle.h"

namespace Engine {

StringLookupHandle::StringLookupHandle() : _state(std::make_shared<State>()) {}

bool StringLookupHandle::isDone() const { return _state->done; }

const std::string& StringLookupHandle::Result() const { return _state->result; }

void StringLookupHandle::Completed(Object* owner, Callback callback) {
  if (!callback) return;
  if (_state->done) {
    callback(_state->result);
    return;
  }
  _state->callbacks.emplace_back(owner, std::move(callback));
}

void StringLookupHandle::Complete(std::string result) const {
  _state->done = true;
  _state->result = std::move(result);
  // Taken out first: each callback runs once, and one that registers another is not disturbed.
  auto callbacks = std::move(_state->callbacks);
  _state->callbacks.clear();
  for (const auto& [owner, callback] : callbacks)
    if (!owner.expired()) callback(_state->result);
}

}  // namespace Engine
