#pragma once

#include <cstdint>
#include <string_view>

// The pieces of the MS-NRBF binary format (the .NET BinaryFormatter's stream) that the progress
// file uses, shared by its reader and writer.
namespace Engine::Nrbf {

enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
};

enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

enum class BinaryArrayType : std::uint8_t { Single = 0, Jagged = 1, Rectangular = 2 };

inline constexpr std::string_view DATA_CLASS = "ZV.Progress.GameProgress+Data";
inline constexpr std::string_view DATA_LIBRARY =
    "com.Zevrin.up.gameprogress, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view DATA_LIBRARY_NAME = "com.Zevrin.up.gameprogress";
inline constexpr std::string_view SYSTEM_LIBRARY_SUFFIX =
    ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
inline constexpr std::string_view DICTIONARY_CLASS = "System.Collections.Generic.Dictionary`2";
inline constexpr std::string_view PAIR_CLASS = "System.Collections.Generic.KeyValuePair`2";
inline constexpr std::string_view COMPARER_CLASS = "System.Collections.Generic.GenericEqualityComparer`1";
inline constexpr std::string_view KEY_TYPE = "System.String";

// The members of the record, in the order the class declares them.
inline constexpr std::string_view MAP_MEMBERS[6] = {"boolValues",   "intValues",    "floatValues",
                                                    "doubleValues", "stringValues", "objectValues"};
// The value type argument of each map's dictionary class.
inline constexpr std::string_view MAP_VALUE_TYPES[6] = {"System.Boolean", "System.Int32",  "System.Single",
                                                        "System.Double",  "System.String", "System.Object"};

}  // namespace Engine::Nrbf
