#pragma once

#include "engine/services/nrbf/ProgressRecord.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Engine {

// Reads a progress record from an MS-NRBF stream, as the .NET BinaryFormatter writes it, without
// loading any type by name: only the records and primitive types this record's graph uses are
// understood, every count and length is checked against the bytes left before anything is
// allocated, nesting and the number of records are bounded, and class names, object ids and
// references are checked. Whatever follows the end record is ignored. Never throws; a stream that
// is not a progress record comes back as a reason.
class NrbfReader {
 public:
  static constexpr int MAX_DEPTH = 16;
  static constexpr std::size_t MAX_RECORDS = 1'000'000;

  struct Result {
    std::optional<ProgressRecord> record;
    std::string error;       // why the stream is not a progress record
    std::size_t offset = 0;  // where reading stopped
  };

  static Result Read(std::span<const std::uint8_t> bytes);
};

}  // namespace Engine
