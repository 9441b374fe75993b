#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/nrbf/NrbfFormat.h"

namespace Test {

// Writes MS-NRBF records one by one, so tests can build streams that no serializer would write:
// other comparers, reused metadata, references to strings, and every kind of damage.
class NrbfStream {
 public:
  using RecordType = Engine::Nrbf::RecordType;
  using BinaryType = Engine::Nrbf::BinaryType;
  using PrimitiveType = Engine::Nrbf::PrimitiveType;

  // The names the .NET BinaryFormatter writes for the progress record, spelled out here rather than
  // taken from the reader, so a misspelt name there shows.
  static constexpr std::string_view DATA_CLASS = "ZV.Progress.GameProgress+Data";
  static constexpr std::string_view DATA_LIBRARY =
      "com.Zevrin.up.gameprogress, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  static constexpr std::string_view SYSTEM_LIBRARY_SUFFIX =
      ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
  static constexpr std::string_view DICTIONARY_CLASS = "System.Collections.Generic.Dictionary`2";
  static constexpr std::string_view PAIR_CLASS = "System.Collections.Generic.KeyValuePair`2";
  static constexpr std::string_view MAP_MEMBERS[6] = {"boolValues",   "intValues",    "floatValues",
                                                      "doubleValues", "stringValues", "objectValues"};
  static constexpr std::string_view MAP_VALUE_TYPES[6] = {"System.Boolean", "System.Int32",  "System.Single",
                                                          "System.Double",  "System.String", "System.Object"};

  // Class writes the extra fields only for the types that call for them; for other types they are
  // ignored.
  struct Member {
    std::string name{};
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;  // for Primitive and PrimitiveArray members
    std::string className{};                         // for SystemClass and Class members
    std::int32_t libraryId = 0;                      // for Class members
  };

  static std::string Qualified(std::string_view type) { return std::string(type) + std::string(SYSTEM_LIBRARY_SUFFIX); }
  static std::string Generic(std::string_view generic, std::string_view valueType) {
    return std::string(generic) + "[[" + Qualified("System.String") + "],[" + Qualified(valueType) + "]]";
  }

  NrbfStream& Byte(std::uint8_t value) {
    bytes.push_back(value);
    return *this;
  }
  NrbfStream& Record(RecordType type) { return Byte(static_cast<std::uint8_t>(type)); }
  // The value's memory is copied as it lies, which gives the format's little-endian order on a
  // little-endian machine.
  NrbfStream& Int32(std::int32_t value) { return Raw(&value, 4); }
  NrbfStream& Float(float value) { return Raw(&value, 4); }
  NrbfStream& Double(double value) { return Raw(&value, 8); }
  NrbfStream& Raw(const void* data, std::size_t size) {
    const auto* at = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), at, at + size);
    return *this;
  }
  NrbfStream& String(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    // The length goes out seven bits at a time, lowest first, with the high bit set while more
    // bytes follow: 300 becomes 0xAC 0x02, while 127 still fits in one byte.
    for (; length >= 0x80; length >>= 7) Byte(static_cast<std::uint8_t>(length | 0x80));
    Byte(static_cast<std::uint8_t>(length));
    return Raw(text.data(), text.size());
  }

  NrbfStream& Header(std::int32_t rootId = 1) {
    return Record(RecordType::SerializedStreamHeader).Int32(rootId).Int32(-1).Int32(1).Int32(0);
  }
  NrbfStream& Library(std::int32_t id, std::string_view name = DATA_LIBRARY) {
    return Record(RecordType::BinaryLibrary).Int32(id).String(name);
  }
  // A class record's head; its member values follow. A libraryId of 0 makes it a system class.
  NrbfStream& Class(std::int32_t id, std::string_view name, const std::vector<Member>& members,
                    std::int32_t libraryId = 0) {
    Record(libraryId ? RecordType::ClassWithMembersAndTypes : RecordType::SystemClassWithMembersAndTypes);
    Int32(id).String(name).Int32(static_cast<std::int32_t>(members.size()));
    for (const Member& member : members) String(member.name);
    for (const Member& member : members) Byte(static_cast<std::uint8_t>(member.type));
    for (const Member& member : members) {
      if (member.type == BinaryType::Primitive || member.type == BinaryType::PrimitiveArray)
        Byte(static_cast<std::uint8_t>(member.primitive));
      if (member.type == BinaryType::SystemClass || member.type == BinaryType::Class) String(member.className);
      if (member.type == BinaryType::Class) Int32(member.libraryId);
    }
    if (libraryId) Int32(libraryId);
    return *this;
  }
  NrbfStream& ClassWithId(std::int32_t id, std::int32_t metadataId) {
    return Record(RecordType::ClassWithId).Int32(id).Int32(metadataId);
  }
  NrbfStream& Reference(std::int32_t id) { return Record(RecordType::MemberReference).Int32(id); }
  NrbfStream& Null() { return Record(RecordType::ObjectNull); }
  NrbfStream& StringObject(std::int32_t id, std::string_view text) {
    return Record(RecordType::BinaryObjectString).Int32(id).String(text);
  }
  // The head of a one-dimensional array of class values; its elements follow.
  NrbfStream& ClassArray(std::int32_t id, std::int32_t length, std::string_view elementClass) {
    Record(RecordType::BinaryArray).Int32(id).Byte(0).Int32(1).Int32(length);
    return Byte(static_cast<std::uint8_t>(BinaryType::SystemClass)).String(elementClass);
  }
  template <class T>
  NrbfStream& PrimitiveArray(std::int32_t id, PrimitiveType type, const std::vector<T>& elements) {
    Record(RecordType::ArraySinglePrimitive).Int32(id).Int32(static_cast<std::int32_t>(elements.size()));
    return Byte(static_cast<std::uint8_t>(type)).Raw(elements.data(), elements.size() * sizeof(T));
  }
  NrbfStream& End() { return Record(RecordType::MessageEnd); }

  // The record's class with the six map members (or the ones given), in a library of id 2.
  NrbfStream& Root(std::vector<int> kinds = {0, 1, 2, 3, 4, 5}, std::string_view name = DATA_CLASS) {
    std::vector<Member> members;
    for (const int kind : kinds)
      members.push_back({std::string(MAP_MEMBERS[kind]), BinaryType::SystemClass, PrimitiveType::Int32,
                         Generic(DICTIONARY_CLASS, MAP_VALUE_TYPES[kind])});
    return Library(2).Class(1, name, members, 2);
  }
  // A dictionary's head and values; withPairs adds the KeyValuePairs member referring to pairsId.
  NrbfStream& Dictionary(std::int32_t id, std::string_view valueType, std::int32_t version, std::int32_t hashSize,
                         std::int32_t comparerId, std::int32_t pairsId) {
    std::vector<Member> members = {
        {"Version", BinaryType::Primitive, PrimitiveType::Int32},
        {"Comparer", BinaryType::SystemClass, PrimitiveType::Int32,
         "System.Collections.Generic.GenericEqualityComparer`1[[" + Qualified("System.String") + "]]"},
        {"HashSize", BinaryType::Primitive, PrimitiveType::Int32},
    };
    if (pairsId)
      members.push_back(
          {"KeyValuePairs", BinaryType::SystemClass, PrimitiveType::Int32, Generic(PAIR_CLASS, valueType) + "[]"});
    Class(id, Generic(DICTIONARY_CLASS, valueType), members).Int32(version).Reference(comparerId).Int32(hashSize);
    if (pairsId) Reference(pairsId);
    return *this;
  }
  NrbfStream& Comparer(std::int32_t id) {
    return Class(id, "System.Collections.Generic.GenericEqualityComparer`1[[" + Qualified("System.String") + "]]", {});
  }
  // The head of an int pair with its class; the key and the Int32 value follow.
  NrbfStream& IntPair(std::int32_t id, std::string_view valueType = "System.Int32") {
    return Class(id, Generic(PAIR_CLASS, valueType),
                 {{"key", BinaryType::String}, {"value", BinaryType::Primitive, PrimitiveType::Int32}});
  }

  // The finished stream, open to tests that cut or change bytes afterwards.
  std::vector<std::uint8_t> bytes;
};

}  // namespace Test
