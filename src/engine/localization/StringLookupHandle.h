#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Callback.h"
#include "engine/Object.h"

namespace Engine {

// The handle of one asynchronous string lookup. It is done at once when the string table was
// already loaded, or later, on the main thread, when it arrives. A routine waits for it with
// `co_await WaitUntil{[&lookup] { return lookup.isDone(); }}`. Capture it by reference: GCC 12
// destroys the temporaries of a co_await operand twice, so a copy captured there is released twice.
class StringLookupHandle {
 public:
  StringLookupHandle();

  bool isDone() const;
  // The looked-up, formatted string; empty until done.
  const std::string& Result() const;
  // Runs the callback once with the result: now when the lookup is done, else when it completes,
  // unless its receiver has been destroyed by then.
  void Completed(const Object* receiver, std::function<void(const std::string&)> callback);

 private:
  friend class LocalizedStringDatabase;
  struct State {
    bool done = false;
    std::string result;
    std::vector<Callback<void(const std::string&)>> callbacks;
  };

  // Stores the result and runs the callbacks registered so far, in registration order.
  void Complete(std::string result) const;

  std::shared_ptr<State> _state;
};

}  // namespace Engine
