#pragma once

namespace Engine::internal {

// Hands arrived answers to their requests and runs the callbacks whose receivers still exist; the
// frame loop calls it once a frame.
void DeliverHttp();

}  // namespace Engine::internal
