/*
 * Forwards buzzes to the backend, if there is one that can vibrate, and keeps their durations in a
 * service of the Runtime.
 */
#include "engine/services/Haptics.h"

#include "engine/Backend.h"
#include "engine/internal/Runtime.h"

namespace Engine {

namespace {

struct Buzzes : internal::RuntimeService {
  std::vector<int> milliseconds;
};

}  // namespace

bool Haptics::available() {
  const internal::Runtime& runtime = internal::Runtime::Get();
  return runtime.backend && runtime.backend->CanVibrate();
}

void Haptics::Vibrate(int milliseconds) {
  internal::Runtime& runtime = internal::Runtime::Get();
  runtime.Service<Buzzes>().milliseconds.push_back(milliseconds);
  if (runtime.backend && runtime.backend->CanVibrate()) runtime.backend->Vibrate(milliseconds);
}

// This is the live list, not a copy: a later Vibrate may reallocate it and invalidate iterators.
const std::vector<int>& Haptics::vibrations() { return internal::Runtime::Get().Service<Buzzes>().milliseconds; }

}  // namespace Engine
