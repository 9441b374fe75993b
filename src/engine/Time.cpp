/*
 * Answers clock queries by reading the Runtime's time record at each call, so values change as
 * soon as that record does and no copy is kept here.
 */
#include "engine/Time.h"

#include "engine/internal/Runtime.h"

namespace Engine {

using internal::Runtime;

float Time::deltaTime() { return Runtime::Get().time.deltaTime; }
float Time::fixedDeltaTime() { return Runtime::Get().time.fixedDeltaTime; }
float Time::time() { return Runtime::Get().time.time; }
double Time::timeAsDouble() { return Runtime::Get().time.timeAsDouble; }
long Time::frameCount() { return Runtime::Get().time.frameCount; }
float Time::maximumDeltaTime() { return Runtime::Get().time.maximumDeltaTime; }

}  // namespace Engine
