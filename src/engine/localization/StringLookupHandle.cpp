/*
 * Shares one lookup's result between the copies of a handle: they point at the same state, so
 * completing one makes the result visible through the others, and callbacks wait there until then.
 */
#include "engine/localization/StringLookupHandle.h"

namespace Engine {

StringLookupHandle::StringLookupHandle() : _state(std::make_shared<State>()) {}

bool StringLookupHandle::isDone() const { return _state->done; }

const std::string& StringLookupHandle::Result() const { return _state->result; }

void StringLookupHandle::Completed(const Object* receiver, std::function<void(const std::string&)> callback) {
  Callback<void(const std::string&)> bound(receiver, std::move(callback));
  if (!bound) return;
  if (_state->done) {
    bound(_state->result);
    return;
  }
  _state->callbacks.push_back(std::move(bound));
}

void StringLookupHandle::Complete(std::string result) const {
  // Set before the callbacks run, so one that calls Completed again gets its result at once
  // instead of being queued.
  _state->done = true;
  _state->result = std::move(result);
  // Taken out first: each callback runs once, and one that registers another is not disturbed.
  auto callbacks = std::move(_state->callbacks);
  _state->callbacks.clear();
  for (const auto& callback : callbacks) callback(_state->result);
}

}  // namespace Engine
