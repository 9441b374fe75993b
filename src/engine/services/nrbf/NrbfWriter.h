#pragma once

#include "engine/services/nrbf/ProgressRecord.h"

#include <cstdint>
#include <vector>

namespace Engine {

// Writes a progress record as the MS-NRBF stream the .NET BinaryFormatter writes for it, with the
// record's class and library names and the runtime's dictionary form, so that the managed game
// reads it back as its own.
class NrbfWriter {
 public:
  static std::vector<std::uint8_t> Write(const ProgressRecord& record);
  // Replaces the buffer's content with the stream; a buffer kept by the caller keeps its memory
  // from one save to the next.
  static void Write(const ProgressRecord& record, std::vector<std::uint8_t>& out);
};

}  // namespace Engine
