#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "zv/gameprogress/ProgressMap.h"

namespace ZV::Progress {

// The progress file's record in memory: six maps from string keys to values of one type each.
// The object map holds arrays of int and of float by handle, as the managed record holds them by
// reference: a caller that was handed an array and changes it changes the record. Copying a
// record copies its arrays, so a copy is independent of the original.
struct ProgressRecord {
  using IntArray = std::shared_ptr<std::vector<std::int32_t>>;
  using FloatArray = std::shared_ptr<std::vector<float>>;
  using ObjectValue = std::variant<IntArray, FloatArray>;

  ProgressMap<bool> boolValues;
  ProgressMap<std::int32_t> intValues;
  ProgressMap<float> floatValues;
  ProgressMap<double> doubleValues;
  ProgressMap<std::string> stringValues;
  ProgressMap<ObjectValue> objectValues;

  ProgressRecord() = default;
  ProgressRecord(const ProgressRecord& other);
  ProgressRecord& operator=(const ProgressRecord& other);
  ProgressRecord(ProgressRecord&&) = default;
  ProgressRecord& operator=(ProgressRecord&&) = default;

  // Same entries in every map; floating-point values compare by their bits, arrays by content.
  bool operator==(const ProgressRecord& other) const;
};

}  // namespace ZV::Progress
