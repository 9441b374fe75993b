#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace Engine {

// The handle of one asynchronous string lookup. It is done at once when the string table was
// already loaded, or later, on the main thread, when it arrives. A routine waits for it with
// `co_await WaitUntil{[&lookup] { return lookup.isDone(); }}`. Capture it by reference: GCC 12
// destroys the temporaries of a co_await operand twice, so a copy captured there is released twice.
class StringLookupHandle {
 public:
  using Callback = std::function<void(const std::string&)>;

  StringLookupHandle();

  bool isDone() const;
  // The looked-up, formatted string; empty until done.
  const std::string& Result() const;
  // Runs the callback once with the result: now when the lookup is done, else when it completes,
  // unless its owner has been destroyed by then.
  void Completed(Object* owner, Callback callback);

 private:
  friend class LocalizedStringDatabase;
  struct State {
    bool done = false;
    std::string result;
    std::vector<std::pair<Ref<Object>, Callback>> callbacks;
  };

  // Stores the result and runs the callbacks registered so far, in registration order.
  void Complete(std::string result) const;

  std::shared_ptr<State> _state;
};

}  // namespace Engine
