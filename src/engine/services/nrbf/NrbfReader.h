#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/services/nrbf/NrbfGraph.h"

namespace Engine {

// Reads an MS-NRBF stream, as the .NET BinaryFormatter writes it, into a graph of its objects
// without loading any type by name: only the records and the fixed-size primitive types are
// understood, every count and length is checked against the bytes left before anything is
// allocated, nesting and the number of records are bounded, and object ids and references are
// checked. Whatever follows the end record is ignored. Never throws; a stream that is not
// well formed comes back as a reason. What the objects mean is the caller's to check.
class NrbfReader {
 public:
  static constexpr int MAX_DEPTH = 16;
  static constexpr std::size_t MAX_RECORDS = 1'000'000;

  struct Result {
    bool ok = false;
    std::string error;       // why the stream is not well formed
    std::size_t offset = 0;  // where reading stopped
  };

  // Replaces the graph's content with the stream's objects; the graph keeps its memory, so one
  // kept by the caller reads the next stream without growing.
  static Result Read(std::span<const std::uint8_t> bytes, NrbfGraph& graph);
};

}  // namespace Engine
