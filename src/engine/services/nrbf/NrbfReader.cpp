/*
 * Turns a .NET BinaryFormatter stream into a graph of objects that refer to each other by id, and
 * answers lookups in that graph. Read gives the parser a graph to clear and fill; the parser walks
 * the records once, recursing into objects written inside others, and keeps one position in the
 * bytes that the reading steps move forward. A step that fails keeps the first reason and returns
 * false, which ends the parse. Finished objects enter the graph through Define, nested ones before
 * their holder. Names, strings and primitive arrays stay in the caller's bytes.
 */
#include "engine/services/nrbf/NrbfReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>
#include <vector>

namespace Engine {

namespace Nrbf {

static_assert(std::endian::native == std::endian::little, "the stream's numbers are read in place as little-endian");

namespace {

// Size in the stream of a primitive this reader accepts; 0 for the kinds it refuses (Char and
// Decimal have variable sizes and never occur in a progress record).
std::size_t PrimitiveSize(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte: return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime: return 8;
    // Also reached by codes outside the enum, since type bytes from the stream are cast before
    // they are checked. Callers take 0 as the sign to refuse.
    default: return 0;
  }
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  const auto* at = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = at + text.size();
  while (at < end) {
    // Type names make up most of a stream and are ASCII: eight bytes at a time.
    if (end - at >= 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, at, 8);
      // The top bit of every byte is clear only when all eight are ASCII. Otherwise the code below
      // takes one character, and the next round tries eight bytes again.
      if ((word & 0x8080808080808080ull) == 0) {
        at += 8;
        continue;
      }
    }
    const unsigned char lead = *at;
    if (lead < 0x80) {
      ++at;
      continue;
    }
    std::size_t length = 0;
    char32_t point = 0;
    // The lead byte's high bits give the length and its low bits begin the code point. C3 A9 has
    // length 2: 3 shifted left by 6, plus 0x29, gives 0xE9. A continuation byte in lead position,
    // or a lead from F8 up, falls through to the refusal.
    if ((lead & 0xE0) == 0xC0) {
      length = 2;
      point = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      point = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      point = lead & 0x07;
    } else {
      return false;
    }
    if (static_cast<std::size_t>(end - at) < length) return false;
    for (std::size_t i = 1; i < length; ++i) {
      if ((at[i] & 0xC0) != 0x80) return false;
      point = (point << 6) | (at[i] & 0x3F);
    }
    // The smallest code point that needs each length, indexed by length. C0 80 decodes to 0, which
    // is below 0x80, so it is refused as overlong; ED A0 80 decodes to 0xD800 and is refused as a
    // surrogate.
    constexpr char32_t SMALLEST[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < SMALLEST[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
    at += length;
  }
  return true;
}

// Fills a graph from a stream, record by record.
class Parser {
 public:
  using Value = NrbfGraph::Value;
  using Object = NrbfGraph::Object;

  Parser(std::span<const std::uint8_t> bytes, NrbfGraph& graph) : _bytes(bytes), _graph(graph) {
    graph.Clear();
    graph._bytes = bytes;
    // Enough for a small stream, as the game's own are, without growing. A large one would grow
    // its tables many times over, so they are reserved from its size: every object record takes six
    // bytes at least and every member or element one at least (runs of nulls aside). On the desktop
    // reserving costs only address space, as what the stream does not fill is never touched; in the
    // browser it is memory, about twenty times the stream's size, for a stream no game writes.
    constexpr std::size_t LARGE = 64 * 1024;
    // A stream of 600000 bytes gets room for 100000 objects, 300000 values and 18750 ids. These
    // are only starting sizes: the containers still grow when a stream needs more.
    const bool large = bytes.size() > LARGE;
    graph._infos.reserve(24);
    graph._objects.reserve(large ? bytes.size() / 6 : 64);
    graph._memberNames.reserve(64);
    graph._memberTypes.reserve(64);
    graph._values.reserve(large ? bytes.size() / 2 : 128);
    if (large) graph._objectIndex.Reserve(bytes.size() / 32);
    _pending.reserve(32);
    _references.reserve(32);
  }

  bool Parse();

  const std::string& error() const { return _error; }
  std::size_t offset() const { return _at; }

 private:
  // Returns false so that a caller can write "return Fail(...)". Only the first reason is kept, as
  // it is the one nearest the cause.
  bool Fail(std::string reason) {
    if (_error.empty()) _error = std::move(reason);
    return false;
  }
  std::size_t left() const { return _bytes.size() - _at; }

  bool ReadByte(std::uint8_t& out);
  bool ReadInt32(std::int32_t& out);
  bool ReadCount(std::int32_t& out, std::size_t bytesEach, std::string_view what);
  bool ReadString(std::string_view& out);
  bool ReadPrimitive(PrimitiveType type, Value& out);
  bool ReadPrimitiveType(PrimitiveType& out);
  bool CountRecord();
  bool ReserveValues(std::size_t count);
  bool ReadLibrary();
  bool ReadObject(RecordType type, int depth, std::int32_t& id);
  bool ReadClassInfo(bool withLibrary, std::int32_t& id, std::uint32_t& info);
  bool ReadAdditionalInfo(NrbfGraph::MemberInfo& member);
  bool ReadMembers(std::int32_t id, std::uint32_t info, int depth);
  bool ReadValue(int depth, Value& out, std::uint32_t* nullRun);
  bool ReadElements(std::int32_t id, std::int32_t length, int depth);
  bool ReadPrimitiveElements(std::int32_t id, std::int32_t length, PrimitiveType type);
  bool Define(std::int32_t id, Object object);

  std::span<const std::uint8_t> _bytes;
  NrbfGraph& _graph;
  std::size_t _at = 0;
  std::string _error;
  std::size_t _records = 0;
  // Works as a stack. An object remembers the size at its start, pushes its values, then moves
  // them to the graph and shrinks back to that size, leaving its holder's values untouched.
  std::vector<Value> _pending;  // values of the objects being read, innermost last
  // Ids met in reference records. They may point forward to objects not read yet, so Parse checks
  // them after the last record.
  std::vector<std::int32_t> _references;
};

bool Parser::ReadByte(std::uint8_t& out) {
  if (left() < 1) return Fail("the stream ends early");
  out = _bytes[_at++];
  return true;
}

bool Parser::ReadInt32(std::int32_t& out) {
  if (left() < 4) return Fail("the stream ends early");
  std::memcpy(&out, _bytes.data() + _at, 4);
  _at += 4;
  return true;
}

// A count of things that take at least bytesEach bytes each: it must be backed by the bytes left.
bool Parser::ReadCount(std::int32_t& out, std::size_t bytesEach, std::string_view what) {
  if (!ReadInt32(out)) return false;
  if (out < 0) return Fail(fmt::format("negative {0} {1}", what, out));
  // The product is taken in 64 bits so that it cannot wrap. With 2 bytes each and 15 bytes left, a
  // count of 7 passes and 8 is refused, before anything is sized from it.
  if (static_cast<std::uint64_t>(out) * bytesEach > left())
    return Fail(fmt::format("{0} {1} is more than the stream holds", what, out));
  return true;
}

// The length comes first, 7 bits a byte with the lowest bits first, and a set top bit means
// another byte follows: AC 02 is 44 + 2 * 128 = 300. The result is a view into the stream, not a
// copy.
bool Parser::ReadString(std::string_view& out) {
  std::uint32_t length = 0;
  for (int shift = 0;; shift += 7) {
    std::uint8_t part = 0;
    if (!ReadByte(part)) return false;
    // The fifth byte may add only three bits, which keeps the length within 31 bits. The same test
    // refuses a set top bit there, so the loop ends after five bytes at most.
    if (shift == 28 && part > 0x07) return Fail("string length out of range");
    length |= static_cast<std::uint32_t>(part & 0x7F) << shift;
    if ((part & 0x80) == 0) break;
  }
  if (length > left()) return Fail(fmt::format("string length {0} is more than the stream holds", length));
  out = std::string_view(reinterpret_cast<const char*>(_bytes.data() + _at), length);
  _at += length;
  if (!IsValidUtf8(out)) return Fail("string is not UTF-8");
  return true;
}

bool Parser::ReadPrimitiveType(PrimitiveType& out) {
  std::uint8_t code = 0;
  if (!ReadByte(code)) return false;
  out = static_cast<PrimitiveType>(code);
  if (PrimitiveSize(out) == 0) return Fail(fmt::format("unsupported primitive type {0}", code));
  return true;
}

// Copies the raw bytes into the low end of bits and leaves the rest zero, without extending a
// sign: an Int16 of -2 gives 0xFFFE. Whoever uses the value must narrow it to its type first.
bool Parser::ReadPrimitive(PrimitiveType type, Value& out) {
  const std::size_t size = PrimitiveSize(type);
  if (size == 0) return Fail(fmt::format("unsupported primitive type {0}", static_cast<int>(type)));
  if (left() < size) return Fail("the stream ends early");
  out = Value{Value::Kind::Primitive, type, 0, 0};
  std::memcpy(&out.bits, _bytes.data() + _at, size);
  _at += size;
  return true;
}

bool Parser::CountRecord() {
  if (++_records > NrbfReader::MAX_RECORDS) return Fail("too many records");
  return true;
}

// Members and elements are held apart from the stream; a run of nulls makes many of them from a
// few bytes, so their total is bounded as well as the records.
bool Parser::ReserveValues(std::size_t count) {
  // Checks only and takes no memory. The pending values belong to objects still being read, so
  // they are counted together with those already in the graph.
  if (_graph._values.size() + _pending.size() + count > NrbfReader::MAX_RECORDS)
    return Fail("too many members and elements");
  return true;
}

// Called once an object is complete. The index is the list's size before the push, so the two
// steps must stay together and in this order. Id 0 is refused here because the id table uses it
// for a free slot.
bool Parser::Define(std::int32_t id, Object object) {
  if (id == 0) return Fail("object id 0");
  if (!_graph._objectIndex.Insert(id, static_cast<std::uint32_t>(_graph._objects.size())))
    return Fail(fmt::format("duplicate object id {0}", id));
  _graph._objects.push_back(object);
  return true;
}

bool Parser::ReadLibrary() {
  std::int32_t id = 0;
  std::string_view name;
  if (!ReadInt32(id) || !ReadString(name)) return false;
  if (!_graph._libraries.emplace(id, name).second) return Fail(fmt::format("duplicate library id {0}", id));
  return true;
}

// Reads the header, then top-level records up to MessageEnd; bytes after that are not looked at.
// The root id is stored without a check, so root() is null when no object has that id.
bool Parser::Parse() {
  std::uint8_t type = 0;
  std::int32_t headerId = 0;
  std::int32_t major = 0;
  std::int32_t minor = 0;
  if (!ReadByte(type)) return false;
  if (static_cast<RecordType>(type) != RecordType::SerializedStreamHeader) return Fail("no stream header");
  if (!ReadInt32(_graph._rootId) || !ReadInt32(headerId) || !ReadInt32(major) || !ReadInt32(minor)) return false;
  if (major != 1 || minor != 0) return Fail(fmt::format("unsupported format version {0}.{1}", major, minor));

  for (;;) {
    if (!CountRecord() || !ReadByte(type)) return false;
    // A null or a reference has no meaning outside an object, so at this level ReadObject refuses
    // it as an unexpected record.
    const auto record = static_cast<RecordType>(type);
    if (record == RecordType::MessageEnd) break;
    if (record == RecordType::BinaryLibrary) {
      if (!ReadLibrary()) return false;
      continue;
    }
    std::int32_t id = 0;
    if (!ReadObject(record, 0, id)) return false;
  }

  // Only now are all ids known, so a reference may come before or after the object it names.
  for (const std::int32_t id : _references)
    if (!_graph.Find(id)) return Fail(fmt::format("reference to undefined object id {0}", id));
  return true;
}

bool Parser::ReadObject(RecordType type, int depth, std::int32_t& id) {
  // ReadObject, ReadMembers or ReadElements, and ReadValue call each other for nested objects.
  // This limit bounds the recursion, and so the stack, whatever the stream contains.
  if (depth > NrbfReader::MAX_DEPTH) return Fail("objects nested too deep");
  switch (type) {
    case RecordType::BinaryObjectString: {
      Object object;
      object.kind = Object::Kind::String;
      return ReadInt32(id) && ReadString(object.text) && Define(id, object);
    }
    // Another object of a class already described: metadataId is the id of an earlier object,
    // whose class description is shared instead of being read again.
    case RecordType::ClassWithId: {
      std::int32_t metadataId = 0;
      if (!ReadInt32(id) || !ReadInt32(metadataId)) return false;
      const Object* model = _graph.Find(metadataId);
      if (!model || model->kind != Object::Kind::Class)
        return Fail(fmt::format("class metadata {0} is not defined before its use", metadataId));
      // The description's index is passed by value. The model pointer itself must not be used
      // after this call, because nested objects can make the object list reallocate.
      return ReadMembers(id, model->info, depth);
    }
    case RecordType::SystemClassWithMembersAndTypes:
    case RecordType::ClassWithMembersAndTypes: {
      std::uint32_t info = 0;
      return ReadClassInfo(type == RecordType::ClassWithMembersAndTypes, id, info) && ReadMembers(id, info, depth);
    }
    case RecordType::BinaryArray: {
      std::uint8_t shape = 0;
      std::int32_t rank = 0;
      std::int32_t length = 0;
      std::uint8_t elementType = 0;
      // Only one-dimensional arrays are taken, so a single length follows the rank and there are
      // no lower bounds to read.
      if (!ReadInt32(id) || !ReadByte(shape) || !ReadInt32(rank)) return false;
      // Arrays of arrays are still one-dimensional arrays whose elements are records.
      if ((shape != static_cast<std::uint8_t>(BinaryArrayType::Single) &&
           shape != static_cast<std::uint8_t>(BinaryArrayType::Jagged)) ||
          rank != 1)
        return Fail(fmt::format("unsupported array shape {0} of rank {1}", shape, rank));
      if (!ReadInt32(length) || !ReadByte(elementType)) return false;
      // The byte is cast unchecked; ReadAdditionalInfo refuses a code it does not know.
      NrbfGraph::MemberInfo element{static_cast<BinaryType>(elementType)};
      if (!ReadAdditionalInfo(element)) return false;
      if (length < 0) return Fail(fmt::format("negative array length {0}", length));
      // Primitive elements stand as bare bytes without a record each, so they are skipped as one
      // block instead of being read one by one.
      if (element.type == BinaryType::Primitive) return ReadPrimitiveElements(id, length, element.primitive);
      return ReadElements(id, length, depth);
    }
    case RecordType::ArraySinglePrimitive: {
      std::int32_t length = 0;
      PrimitiveType element{};
      if (!ReadInt32(id) || !ReadInt32(length) || !ReadPrimitiveType(element)) return false;
      if (length < 0) return Fail(fmt::format("negative array length {0}", length));
      return ReadPrimitiveElements(id, length, element);
    }
    case RecordType::ArraySingleObject:
    case RecordType::ArraySingleString: {
      std::int32_t length = 0;
      return ReadInt32(id) && ReadCount(length, 1, "array length") && ReadElements(id, length, depth);
    }
    default: return Fail(fmt::format("unexpected record type {0}", static_cast<int>(type)));
  }
}

// Reads what follows a type code, which differs by type. Only the primitive type is kept; class
// names and library ids are read just to move the position past them, or the next field would be
// read from the wrong place.
bool Parser::ReadAdditionalInfo(NrbfGraph::MemberInfo& member) {
  std::string_view name;
  std::int32_t library = 0;
  switch (member.type) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray: return ReadPrimitiveType(member.primitive);
    case BinaryType::SystemClass: return ReadString(name);
    case BinaryType::Class: return ReadString(name) && ReadInt32(library);
    case BinaryType::String:
    case BinaryType::Object:
    case BinaryType::ObjectArray:
    case BinaryType::StringArray: return true;
  }
  return Fail(fmt::format("unknown member type {0}", static_cast<int>(member.type)));
}

bool Parser::ReadClassInfo(bool withLibrary, std::int32_t& id, std::uint32_t& info) {
  NrbfGraph::ClassInfo parsed;
  std::int32_t memberCount = 0;
  // Two bytes a member is the least possible: one for the length of its name and one for its type
  // code. Three members therefore need six bytes left.
  if (!ReadInt32(id) || !ReadString(parsed.name) || !ReadCount(memberCount, 2, "member count")) return false;
  const std::size_t first = _graph._memberNames.size();
  const std::size_t end = first + static_cast<std::size_t>(memberCount);
  parsed.firstMember = static_cast<std::uint32_t>(first);
  parsed.memberCount = static_cast<std::uint32_t>(memberCount);
  _graph._memberNames.resize(end);
  _graph._memberTypes.resize(end);
  // The stream lists all names, then all type codes, then the extra type information, so three
  // passes are needed. No object is read in between, which keeps the class's members in one run of
  // the pools.
  for (std::size_t i = first; i < end; ++i)
    if (!ReadString(_graph._memberNames[i])) return false;
  for (std::size_t i = first; i < end; ++i) {
    std::uint8_t type = 0;
    if (!ReadByte(type)) return false;
    _graph._memberTypes[i].type = static_cast<BinaryType>(type);
  }
  for (std::size_t i = first; i < end; ++i)
    if (!ReadAdditionalInfo(_graph._memberTypes[i])) return false;
  if (withLibrary) {
    std::int32_t libraryId = 0;
    if (!ReadInt32(libraryId)) return false;
    // The library record must come before the class that names it, as its text is taken from the
    // table here.
    const auto library = _graph._libraries.find(libraryId);
    if (library == _graph._libraries.end())
      return Fail(fmt::format("class {0} names undefined library {1}", parsed.name, libraryId));
    parsed.library = library->second;
  }
  info = static_cast<std::uint32_t>(_graph._infos.size());
  _graph._infos.push_back(std::move(parsed));
  return true;
}

// Reads one value for each member in declared order, then moves them to the graph as one run. Say
// the second of two members is a new object with three: the inner three go to the pool at 0 to 2
// first, then the outer two at 3 and 4. Writing straight to the pool would mix the two runs.
bool Parser::ReadMembers(std::int32_t id, std::uint32_t info, int depth) {
  const std::size_t start = _pending.size();
  // Copied out rather than held by reference, since a nested object may add a class and move the
  // list.
  const std::size_t count = _graph._infos[info].memberCount;
  const std::size_t firstMember = _graph._infos[info].firstMember;
  if (!ReserveValues(count)) return false;
  for (std::size_t i = 0; i < count; ++i) {
    const NrbfGraph::MemberInfo member =
        _graph._memberTypes[firstMember + i];  // a copy: nested classes may grow the pool
    Value value;
    // A member declared primitive has no record byte before its value. The others start with one,
    // and get no place for a run of nulls, since a run may only stand in an array.
    if (member.type == BinaryType::Primitive ? !ReadPrimitive(member.primitive, value)
                                             : !ReadValue(depth, value, nullptr))
      return false;
    _pending.push_back(value);
  }
  Object object;
  object.kind = Object::Kind::Class;
  object.info = info;
  // Must be taken before the insert below, while the pool's size is still the index of this
  // object's first value.
  object.first = static_cast<std::uint32_t>(_graph._values.size());
  object.count = static_cast<std::uint32_t>(count);
  _graph._values.insert(_graph._values.end(), _pending.begin() + static_cast<std::ptrdiff_t>(start), _pending.end());
  _pending.resize(start);
  return Define(id, object);
}

// Reads one value that has a record byte of its own. An array passes nullRun, set to 0: if it
// comes back above 0, that many nulls were read and out holds nothing of use. Otherwise out holds
// one value.
bool Parser::ReadValue(int depth, Value& out, std::uint32_t* nullRun) {
  for (;;) {
    std::uint8_t code = 0;
    if (!CountRecord() || !ReadByte(code)) return false;
    const auto type = static_cast<RecordType>(code);
    switch (type) {
      case RecordType::BinaryLibrary:
        if (!ReadLibrary()) return false;
        // A library may be declared just before the object that needs it. It is not a value, so
        // the loop goes on to the next record.
        continue;
      case RecordType::ObjectNull: out = Value{}; return true;
      case RecordType::ObjectNullMultiple256:
      case RecordType::ObjectNullMultiple: {
        if (!nullRun) return Fail("a run of nulls outside an array");
        if (type == RecordType::ObjectNullMultiple256) {
          std::uint8_t run = 0;
          if (!ReadByte(run)) return false;
          *nullRun = run;
        } else {
          std::int32_t run = 0;
          if (!ReadInt32(run)) return false;
          if (run < 0) return Fail("negative run of nulls");
          *nullRun = static_cast<std::uint32_t>(run);
        }
        // The caller takes 0 to mean a single value, so an empty run would be counted as one null
        // element.
        if (*nullRun == 0) return Fail("empty run of nulls");
        return true;
      }
      case RecordType::MemberReference:
        out = Value{Value::Kind::Reference};
        if (!ReadInt32(out.id)) return false;
        _references.push_back(out.id);
        return true;
      case RecordType::MemberPrimitiveTyped: {
        PrimitiveType primitive{};
        return ReadPrimitiveType(primitive) && ReadPrimitive(primitive, out);
      }
      default: {
        std::int32_t id = 0;
        // The object is written in place of the value. It is defined on its own and the holder
        // keeps a reference to it, so nested and referenced objects look alike in the graph. Its
        // id needs no later check, as it exists already.
        if (!ReadObject(type, depth + 1, id)) return false;
        out = Value{Value::Kind::Reference};
        out.id = id;
        return true;
      }
    }
  }
}

bool Parser::ReadElements(std::int32_t id, std::int32_t length, int depth) {
  // Every element takes a byte at least, so the bytes left bound what is reserved here.
  if (static_cast<std::size_t>(length) > left())
    return Fail(fmt::format("array length {0} is more than the stream holds", length));
  if (!ReserveValues(static_cast<std::size_t>(length))) return false;
  const std::size_t start = _pending.size();
  const auto total = static_cast<std::uint32_t>(length);
  for (std::uint32_t filled = 0; filled < total;) {
    Value value;
    std::uint32_t nullRun = 0;
    if (!ReadValue(depth, value, &nullRun)) return false;
    if (nullRun == 0) {
      _pending.push_back(value);
      ++filled;
      continue;
    }
    // Since filled is below total here, the subtraction cannot wrap. With 10 elements and 7
    // filled, a run of 3 fits and a run of 4 is refused.
    if (nullRun > total - filled) return Fail("a run of nulls runs past the end of its array");
    // The added values are default ones, and a default Value is a null.
    _pending.resize(_pending.size() + nullRun);
    filled += nullRun;
  }
  Object object;
  object.kind = Object::Kind::ValueArray;
  object.first = static_cast<std::uint32_t>(_graph._values.size());
  object.count = total;
  _graph._values.insert(_graph._values.end(), _pending.begin() + static_cast<std::ptrdiff_t>(start), _pending.end());
  _pending.resize(start);
  return Define(id, object);
}

// Records where the elements start and steps over them: 100 Int32 elements move the position by
// 400 bytes. The length must not be negative, which both callers check, because the cast to
// unsigned would make it huge.
bool Parser::ReadPrimitiveElements(std::int32_t id, std::int32_t length, PrimitiveType type) {
  const std::size_t size = PrimitiveSize(type);
  if (size == 0) return Fail(fmt::format("unsupported primitive type {0}", static_cast<int>(type)));
  const auto bytes = static_cast<std::uint64_t>(length) * size;
  if (bytes > left()) return Fail(fmt::format("array length {0} is more than the stream holds", length));
  Object object;
  object.kind = Object::Kind::PrimitiveArray;
  object.elementType = type;
  object.dataOffset = _at;
  object.count = static_cast<std::uint32_t>(length);
  _at += static_cast<std::size_t>(bytes);
  return Define(id, object);
}

}  // namespace Nrbf

// The pointer goes into the object list, so it holds only until another object is added or the
// graph is cleared.
const NrbfGraph::Object* NrbfGraph::Find(std::int32_t id) const {
  const std::uint32_t* at = _objectIndex.Find(id);
  return at ? &_objects[*at] : nullptr;
}

const NrbfGraph::Value* NrbfGraph::Member(const Object& object, std::string_view name) const {
  // Other kinds leave info at 0, which would name the first class by mistake.
  if (object.kind != Object::Kind::Class) return nullptr;
  const ClassInfo& info = _infos[object.info];
  for (std::uint32_t i = 0; i < info.memberCount; ++i)
    if (_memberNames[info.firstMember + i] == name) return &_values[object.first + i];
  return nullptr;
}

std::span<const std::uint8_t> NrbfGraph::ElementBytes(const Object& object) const {
  // For an object that is not a primitive array the element type is Null, whose size is 0, so the
  // span is empty.
  return _bytes.subspan(object.dataOffset, object.count * Nrbf::PrimitiveSize(object.elementType));
}

bool NrbfGraph::IdTable::Insert(std::int32_t id, std::uint32_t value) {
  // Keeps at least half of the slots free, so that a probe always meets a free one and ends. With
  // 64 slots the 33rd id makes the table grow. It must come before the probe, because growing
  // moves every slot.
  if ((_count + 1) * 2 > _slots.size()) Grow();
  Slot& slot = _slots[Probe(id)];
  if (slot.id == id) return false;
  slot = {id, value};
  ++_count;
  return true;
}

const std::uint32_t* NrbfGraph::IdTable::Find(std::int32_t id) const {
  const Slot& slot = _slots[Probe(id)];
  // A probe for id 0 stops at a free slot, whose id is 0 as well, so without the second test it
  // would count as found.
  return slot.id == id && id != 0 ? &slot.value : nullptr;
}

void NrbfGraph::IdTable::Reserve(std::size_t count) {
  while (count * 2 > _slots.size()) Grow();
}

void NrbfGraph::IdTable::Clear() {
  std::fill(_slots.begin(), _slots.end(), Slot{});
  _count = 0;
}

// Gives the slot that holds the id or, failing that, the free slot where it belongs. The mask
// works only for a power-of-two size. The multiplier is odd, so neighbouring ids start at
// different slots: with 64 slots, id 1 starts at 49 and id 2 at 34. A taken slot passes the search
// to the next, wrapping at the end.
std::size_t NrbfGraph::IdTable::Probe(std::int32_t id) const {
  const std::size_t mask = _slots.size() - 1;
  std::size_t at = (static_cast<std::uint32_t>(id) * 0x9E3779B1u) & mask;
  while (_slots[at].id != 0 && _slots[at].id != id) at = (at + 1) & mask;
  return at;
}

void NrbfGraph::IdTable::Grow() {
  std::vector<Slot> old(_slots.size() * 2);
  // After the swap _slots is the larger, empty table and old holds the entries. Each must be
  // probed again, since its slot depends on the table's size. The count stays as it was.
  old.swap(_slots);
  for (const Slot& slot : old)
    if (slot.id != 0) _slots[Probe(slot.id)] = slot;
}

// Empties every pool together, as objects, classes and values refer to each other by index and
// none makes sense without the others.
void NrbfGraph::Clear() {
  _bytes = {};
  _rootId = 0;
  _libraries.clear();
  _infos.clear();
  _objects.clear();
  _memberNames.clear();
  _memberTypes.clear();
  _objectIndex.Clear();
  _values.clear();
}

// On failure the graph keeps what was read up to that point, so use it only when ok is true. The
// offset is where reading stopped: just after the MessageEnd byte on success, near the trouble
// otherwise.
NrbfReader::Result NrbfReader::Read(std::span<const std::uint8_t> bytes, NrbfGraph& graph) {
  Nrbf::Parser parser(bytes, graph);
  Result result;
  result.ok = parser.Parse();
  result.error = parser.error();
  result.offset = parser.offset();
  return result;
}

}  // namespace Engine
