/*
 * Gives the progress record value semantics although its object map holds shared handles. Copying
 * first takes every map over as it is and then swaps each array handle for one to a fresh array;
 * assignment reuses that copy, and equality looks through the handles at the content.
 */
#include "zv/gameprogress/ProgressRecord.h"

#include <bit>
#include <unordered_map>

namespace ZV::Progress {

namespace {

// With a plain == a NaN would differ from itself and 0.0 would equal -0.0; comparing bits reverses
// both.
struct SameBits {
  bool operator()(float a, float b) const { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
  bool operator()(double a, double b) const {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
  }
};

struct SameArray {
  bool operator()(const ProgressRecord::ObjectValue& a, const ProgressRecord::ObjectValue& b) const {
    // std::get below throws on the wrong alternative, so the kinds must match first; an empty int
    // array therefore differs from an empty float array.
    if (a.index() != b.index()) return false;
    return std::visit(
        [&](const auto& ours) {
          const auto& theirs = std::get<std::decay_t<decltype(ours)>>(b);
          // Null equals only null.
          if (!ours || !theirs) return ours == theirs;
          if (ours->size() != theirs->size()) return false;
          if constexpr (std::is_same_v<std::decay_t<decltype(ours)>, ProgressRecord::IntArray>) {
            return *ours == *theirs;
          } else {
            for (std::size_t i = 0; i < ours->size(); ++i)
              if (!SameBits{}((*ours)[i], (*theirs)[i])) return false;
            return true;
          }
        },
        a);
  }
};

}  // namespace

ProgressRecord::ProgressRecord(const ProgressRecord& other)
    : boolValues(other.boolValues),
      intValues(other.intValues),
      floatValues(other.floatValues),
      doubleValues(other.doubleValues),
      stringValues(other.stringValues),
      objectValues(other.objectValues) {
  // One array shared under several keys stays shared in the copy, but not with the original.
  std::unordered_map<const void*, ObjectValue> copies;
  objectValues.ForEachValue([&](ObjectValue& value) {
    std::visit(
        [&](auto& array) {
          if (!array) return;
          // Keyed by the old address, which cannot be reused during the loop because the original
          // still holds each array.
          auto [at, isNew] = copies.try_emplace(array.get());
          if (isNew) at->second = std::make_shared<typename std::decay_t<decltype(array)>::element_type>(*array);
          array = std::get<std::decay_t<decltype(array)>>(at->second);
        },
        value);
  });
}

ProgressRecord& ProgressRecord::operator=(const ProgressRecord& other) {
  // The temporary is built in full before the move, so a copy that throws leaves this record as it
  // was.
  if (this != &other) *this = ProgressRecord(other);
  return *this;
}

bool ProgressRecord::operator==(const ProgressRecord& other) const {
  return boolValues == other.boolValues && intValues == other.intValues &&
         floatValues.SameEntries(other.floatValues, SameBits{}) &&
         doubleValues.SameEntries(other.doubleValues, SameBits{}) && stringValues == other.stringValues &&
         objectValues.SameEntries(other.objectValues, SameArray{});
}

}  // namespace ZV::Progress
