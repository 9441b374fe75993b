#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/nrbf/NrbfFormat.h"

namespace Engine {

// Writes an MS-NRBF stream record by record, as the .NET BinaryFormatter lays it out. The caller
// writes the records in the order the format wants them and the values of each class object right
// after its head. A string that is not UTF-8 cannot be read back, so the writer refuses it: the
// first refusal is kept as the error, and a stream with an error must not be used.
class NrbfWriter {
 public:
  // The declared type of a class member.
  struct MemberType {
    Nrbf::BinaryType type = Nrbf::BinaryType::Object;
    Nrbf::PrimitiveType primitive = Nrbf::PrimitiveType::Null;  // of a Primitive or PrimitiveArray member
    std::string_view className{};                               // of a SystemClass or Class member
    std::int32_t libraryId = 0;                                 // of a Class member
  };

  // Writes into the buffer, replacing what it held; a buffer kept by the caller keeps its memory
  // from one stream to the next.
  explicit NrbfWriter(std::vector<std::uint8_t>& out);

  void Header(std::int32_t rootId, std::int32_t headerId = -1);
  void Library(std::int32_t id, std::string_view name);
  // The head of a class object with its member names and types; a libraryId of 0 makes it one of
  // the runtime's own classes. Its member values follow.
  void Class(std::int32_t id, std::string_view name, std::span<const std::string_view> memberNames,
             std::span<const MemberType> memberTypes, std::int32_t libraryId = 0);
  // The head of a class object that reuses the description of an earlier one.
  void ClassWithId(std::int32_t id, std::int32_t metadataId);
  void StringObject(std::int32_t id, std::string_view text);
  // The head of a one-dimensional array of class values; its elements follow.
  void ClassArray(std::int32_t id, std::int32_t length, std::string_view elementClass);
  // One-dimensional arrays of Int32 and of Single.
  void PrimitiveArray(std::int32_t id, std::span<const std::int32_t> elements);
  void PrimitiveArray(std::int32_t id, std::span<const float> elements);
  void Reference(std::int32_t id);
  void Null();
  void End();

  // Primitive member values, in place.
  void Boolean(bool value) { Byte(value ? 1 : 0); }
  void Int32(std::int32_t value) { Raw(&value, sizeof value); }
  void Single(float value) { Raw(&value, sizeof value); }
  void Double(double value) { Raw(&value, sizeof value); }

  bool ok() const { return _error.empty(); }
  const std::string& error() const { return _error; }

 private:
  void Byte(std::uint8_t value) { _out.push_back(value); }
  void Record(Nrbf::RecordType type) { Byte(static_cast<std::uint8_t>(type)); }
  void Raw(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    _out.insert(_out.end(), bytes, bytes + size);
  }
  void String(std::string_view text);

  std::vector<std::uint8_t>& _out;
  std::string _error;
};

}  // namespace Engine
