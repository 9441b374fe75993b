#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zv/gameprogress/ProgressRecord.h"

namespace ZV::Progress {

// The progress record as an MS-NRBF stream, the graph the .NET BinaryFormatter writes for it: the
// record's class in the record's library, with six members that refer to the runtime's generic
// dictionaries in their serialized form (Version, Comparer, HashSize, KeyValuePairs).
class ProgressStream {
 public:
  static constexpr std::string_view DATA_CLASS = "ZV.Progress.GameProgress+Data";
  static constexpr std::string_view DATA_LIBRARY =
      "com.Zevrin.up.gameprogress, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  static constexpr std::string_view DATA_LIBRARY_NAME = "com.Zevrin.up.gameprogress";
  static constexpr std::string_view SYSTEM_LIBRARY_SUFFIX =
      ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
  static constexpr std::string_view DICTIONARY_CLASS = "System.Collections.Generic.Dictionary`2";
  static constexpr std::string_view PAIR_CLASS = "System.Collections.Generic.KeyValuePair`2";
  static constexpr std::string_view COMPARER_CLASS = "System.Collections.Generic.GenericEqualityComparer`1";
  static constexpr std::string_view KEY_TYPE = "System.String";
  // The members of the record, in the order the class declares them.
  static constexpr std::string_view MAP_MEMBERS[6] = {"boolValues",   "intValues",    "floatValues",
                                                      "doubleValues", "stringValues", "objectValues"};
  // The value type argument of each map's dictionary class.
  static constexpr std::string_view MAP_VALUE_TYPES[6] = {"System.Boolean", "System.Int32",  "System.Single",
                                                          "System.Double",  "System.String", "System.Object"};

  struct ReadResult {
    std::optional<ProgressRecord> record;
    std::string error;       // why the stream is not a progress record
    std::size_t offset = 0;  // where reading stopped
    // Entries the record cannot hold (a null string, an object that is not an int or float
    // array), left out of a record that loaded: one line per entry, naming its key.
    std::vector<std::string> skipped;
  };

  // Checks the record's class, library and maps; accepts any entry order, a comparer of any class,
  // maps that are null or missing (they load empty) and members of later versions (ignored).
  static ReadResult Read(std::span<const std::uint8_t> bytes);

  // Replaces the buffer's content with the record's stream. False, with the reason, when the
  // record holds a string the format cannot carry; the buffer must not be used then.
  static bool Write(const ProgressRecord& record, std::vector<std::uint8_t>& out, std::string* error = nullptr);
  // The stream in a new buffer; empty when the record cannot be written.
  static std::vector<std::uint8_t> Write(const ProgressRecord& record);
};

}  // namespace ZV::Progress
