/*
 * Turns each call into bytes appended to the caller's buffer: a record method writes its type byte
 * first and then its fields in stream order. Numbers and primitive arrays go in as raw memory,
 * while text goes through String, which notes the first encoding failure in _error. The order of
 * records and the uniqueness of ids are left to the caller, and ok() has a final answer only after
 * the last string is written.
 */
#include "engine/services/nrbf/NrbfWriter.h"

#include <fmt/format.h>

#include <bit>
#include <cassert>

namespace Engine {

using namespace Nrbf;

static_assert(std::endian::native == std::endian::little, "numbers are written in place as little-endian");

// The buffer is held by reference, so it must outlive the writer.
NrbfWriter::NrbfWriter(std::vector<std::uint8_t>& out) : _out(out) { _out.clear(); }

namespace {

// The start of a refused string for the error line: printable ASCII as it is, other bytes in hex.
std::string Shown(std::string_view text) {
  std::string shown;
  // The cut at 40 bytes may split a multi-byte character, which does no harm because non-ASCII
  // bytes are shown in hex one by one.
  for (const char c : text.substr(0, 40)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '\\' && c != '"')
      shown += c;
    else
      shown += fmt::format("\\x{:02X}", byte);
  }
  if (text.size() > 40) shown += "...";
  return shown;
}

}  // namespace

void NrbfWriter::String(std::string_view text) {
  // The bytes are written even when refused, so callers can finish the stream and check ok() once.
  if (!IsValidUtf8(text) && _error.empty()) _error = fmt::format("the string \"{0}\" is not UTF-8", Shown(text));
  auto length = static_cast<std::uint32_t>(text.size());
  // The prefix counts bytes, not characters, seven bits at a time with the lowest first; a set
  // high bit means more follow. A length of 300 becomes AC 02.
  while (length >= 0x80) {
    Byte(static_cast<std::uint8_t>(length | 0x80));
    length >>= 7;
  }
  Byte(static_cast<std::uint8_t>(length));
  Raw(text.data(), text.size());
}

void NrbfWriter::Header(std::int32_t rootId, std::int32_t headerId) {
  Record(RecordType::SerializedStreamHeader);
  Int32(rootId);
  Int32(headerId);
  Int32(1);
  Int32(0);
}

void NrbfWriter::Library(std::int32_t id, std::string_view name) {
  Record(RecordType::BinaryLibrary);
  Int32(id);
  String(name);
}

void NrbfWriter::Class(std::int32_t id, std::string_view name, std::span<const std::string_view> memberNames,
                       std::span<const MemberType> memberTypes, std::int32_t libraryId) {
  assert(memberNames.size() == memberTypes.size() && "every member needs a name and a type");
  // The record type tells a reader whether a library id ends the head, so this test must agree
  // with the one on the last line.
  Record(libraryId != 0 ? RecordType::ClassWithMembersAndTypes : RecordType::SystemClassWithMembersAndTypes);
  Int32(id);
  String(name);
  Int32(static_cast<std::int32_t>(memberNames.size()));
  for (const std::string_view member : memberNames) String(member);
  for (const MemberType& type : memberTypes) Byte(static_cast<std::uint8_t>(type.type));
  // The extra type details come in a second pass, after the type bytes of all members; a member
  // that needs none adds nothing here.
  for (const MemberType& type : memberTypes) {
    switch (type.type) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: Byte(static_cast<std::uint8_t>(type.primitive)); break;
      case BinaryType::SystemClass: String(type.className); break;
      case BinaryType::Class:
        String(type.className);
        Int32(type.libraryId);
        break;
      default: break;
    }
  }
  if (libraryId != 0) Int32(libraryId);
}

void NrbfWriter::ClassWithId(std::int32_t id, std::int32_t metadataId) {
  Record(RecordType::ClassWithId);
  Int32(id);
  Int32(metadataId);
}

void NrbfWriter::StringObject(std::int32_t id, std::string_view text) {
  Record(RecordType::BinaryObjectString);
  Int32(id);
  String(text);
}

void NrbfWriter::ClassArray(std::int32_t id, std::int32_t length, std::string_view elementClass) {
  Record(RecordType::BinaryArray);
  Int32(id);
  Byte(static_cast<std::uint8_t>(BinaryArrayType::Single));
  // The rank: one dimension, hence a single length after it.
  Int32(1);
  Int32(length);
  Byte(static_cast<std::uint8_t>(BinaryType::SystemClass));
  String(elementClass);
}

void NrbfWriter::PrimitiveArray(std::int32_t id, std::span<const std::int32_t> elements) {
  Record(RecordType::ArraySinglePrimitive);
  Int32(id);
  Int32(static_cast<std::int32_t>(elements.size()));
  Byte(static_cast<std::uint8_t>(PrimitiveType::Int32));
  Raw(elements.data(), elements.size_bytes());
}

void NrbfWriter::PrimitiveArray(std::int32_t id, std::span<const float> elements) {
  Record(RecordType::ArraySinglePrimitive);
  Int32(id);
  Int32(static_cast<std::int32_t>(elements.size()));
  Byte(static_cast<std::uint8_t>(PrimitiveType::Single));
  Raw(elements.data(), elements.size_bytes());
}

void NrbfWriter::Reference(std::int32_t id) {
  Record(RecordType::MemberReference);
  Int32(id);
}

void NrbfWriter::Null() { Record(RecordType::ObjectNull); }

void NrbfWriter::End() { Record(RecordType::MessageEnd); }

}  // namespace Engine
