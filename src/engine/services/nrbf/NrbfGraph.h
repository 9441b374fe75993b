#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/services/nrbf/NrbfFormat.h"

namespace Engine {

namespace Nrbf {
class Parser;
}

// The objects of one MS-NRBF stream as NrbfReader found them: class objects with their members,
// strings, arrays of values and arrays of primitives, each under its object id. Names, strings and
// primitive elements are left in the stream's bytes, which must outlive the graph.
class NrbfGraph {
 public:
  // A member or an array element: null, a primitive held in place, or a reference to an object.
  struct Value {
    enum class Kind : std::uint8_t { Null, Primitive, Reference };
    Kind kind = Kind::Null;
    Nrbf::PrimitiveType primitive = Nrbf::PrimitiveType::Null;
    std::uint64_t bits = 0;  // a primitive's bytes, little-endian
    std::int32_t id = 0;     // the object referred to

    bool Is(Nrbf::PrimitiveType type) const { return kind == Kind::Primitive && primitive == type; }
  };

  struct Object {
    enum class Kind : std::uint8_t { Class, String, PrimitiveArray, ValueArray };
    Kind kind = Kind::Class;
    Nrbf::PrimitiveType elementType = Nrbf::PrimitiveType::Null;  // PrimitiveArray
    std::uint32_t count = 0;                                      // members of a Class, elements of an array

    // Where the parts are kept; read them through the graph.
    std::uint32_t info = 0;      // Class: its class description
    std::uint32_t first = 0;     // Class members or ValueArray elements, in the value pool
    std::size_t dataOffset = 0;  // PrimitiveArray: its elements, left in the stream
    std::string_view text;       // String
  };

  // The object the stream's header names as its root, or null.
  const Object* root() const { return Find(_rootId); }
  const Object* Find(std::int32_t id) const;
  // The object a value refers to; null for a null or a primitive.
  const Object* Referenced(const Value& value) const {
    return value.kind == Value::Kind::Reference ? Find(value.id) : nullptr;
  }

  // Of a class object: its class and library names (the library is empty for the runtime's own
  // classes) and its members in their declared order.
  std::string_view ClassName(const Object& object) const { return _infos[object.info].name; }
  std::string_view LibraryName(const Object& object) const { return _infos[object.info].library; }
  std::string_view MemberName(const Object& object, std::size_t index) const {
    return _memberNames[_infos[object.info].firstMember + index];
  }
  const Value& MemberValue(const Object& object, std::size_t index) const { return _values[object.first + index]; }
  // The member of that name, or null.
  const Value* Member(const Object& object, std::string_view name) const;

  // Of a string object.
  std::string_view Text(const Object& object) const { return object.text; }
  // Of an array of values.
  std::span<const Value> Elements(const Object& object) const { return {_values.data() + object.first, object.count}; }
  // Of an array of primitives: the elements' bytes, little-endian, as the stream holds them.
  std::span<const std::uint8_t> ElementBytes(const Object& object) const;

 private:
  friend class Nrbf::Parser;

  struct MemberInfo {
    Nrbf::BinaryType type = Nrbf::BinaryType::Object;
    Nrbf::PrimitiveType primitive = Nrbf::PrimitiveType::Null;
  };
  struct ClassInfo {
    std::string_view name;
    std::string_view library;
    std::uint32_t firstMember = 0;  // in the member pools
    std::uint32_t memberCount = 0;
  };

  // Object ids to objects: open addressing over a power-of-two table, since a stream defines a few
  // dozen ids and looks each up several times. Id 0 marks a free slot; streams never use it.
  class IdTable {
   public:
    IdTable() : _slots(64) {}
    // False when the id is there already.
    bool Insert(std::int32_t id, std::uint32_t value);
    const std::uint32_t* Find(std::int32_t id) const;
    // Room for this many ids without growing.
    void Reserve(std::size_t count);
    void Clear();

   private:
    struct Slot {
      std::int32_t id = 0;
      std::uint32_t value = 0;
    };
    std::size_t Probe(std::int32_t id) const;
    void Grow();

    std::vector<Slot> _slots;
    std::size_t _count = 0;
  };

  void Clear();

  std::span<const std::uint8_t> _bytes;
  std::int32_t _rootId = 0;
  std::unordered_map<std::int32_t, std::string_view> _libraries;
  std::vector<ClassInfo> _infos;
  std::vector<Object> _objects;
  std::vector<std::string_view> _memberNames;  // the members of every class, each class's in one run
  std::vector<MemberInfo> _memberTypes;
  IdTable _objectIndex;
  std::vector<Value> _values;  // members and elements of every object, each object's in one run
};

}  // namespace Engine
