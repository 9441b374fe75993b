#include "engine/services/nrbf/NrbfWriter.h"

#include "engine/services/nrbf/NrbfFormat.h"

#include <bit>
#include <cassert>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine {

namespace {

using namespace Nrbf;

static_assert(std::endian::native == std::endian::little, "numbers are written in place as little-endian");

constexpr std::int32_t ROOT_ID = 1;
constexpr std::int32_t LIBRARY_ID = 2;
constexpr std::int32_t FIRST_MAP_ID = 3;  // the six dictionaries take 3 to 8
constexpr std::int32_t COMPARER_ID = 9;
constexpr std::int32_t FIRST_FREE_ID = 10;

// The runtime's type names, assembly-qualified as the desktop runtime writes them.
struct Names {
  std::string dictionary[6];
  std::string pair[6];
  std::string pairArray[6];
  std::string comparer;

  Names() {
    const auto qualified = [](std::string_view type) { return std::string(type) + std::string(SYSTEM_LIBRARY_SUFFIX); };
    const std::string key = qualified(KEY_TYPE);
    for (int kind = 0; kind < 6; ++kind) {
      const std::string arguments = "[[" + key + "],[" + qualified(MAP_VALUE_TYPES[kind]) + "]]";
      dictionary[kind] = std::string(DICTIONARY_CLASS) + arguments;
      pair[kind] = std::string(PAIR_CLASS) + arguments;
      pairArray[kind] = pair[kind] + "[]";
    }
    comparer = std::string(COMPARER_CLASS) + "[[" + key + "]]";
  }
};

const Names& TypeNames() {
  static const Names names;
  return names;
}

class Emitter {
 public:
  explicit Emitter(std::vector<std::uint8_t>& out) : _out(out) {}

  void Byte(std::uint8_t value) { _out.push_back(value); }
  void Record(RecordType type) { Byte(static_cast<std::uint8_t>(type)); }
  void Type(BinaryType type) { Byte(static_cast<std::uint8_t>(type)); }
  void Primitive(PrimitiveType type) { Byte(static_cast<std::uint8_t>(type)); }
  void Raw(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    _out.insert(_out.end(), bytes, bytes + size);
  }
  void Int32(std::int32_t value) { Raw(&value, sizeof value); }
  void String(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    while (length >= 0x80) {
      Byte(static_cast<std::uint8_t>(length | 0x80));
      length >>= 7;
    }
    Byte(static_cast<std::uint8_t>(length));
    Raw(text.data(), text.size());
  }
  void Reference(std::int32_t id) {
    Record(RecordType::MemberReference);
    Int32(id);
  }

 private:
  std::vector<std::uint8_t>& _out;
};

class StreamWriter {
 public:
  StreamWriter(const ProgressRecord& record, std::vector<std::uint8_t>& out) : _record(record), _emit(out) {}

  void Write() {
    const Names& names = TypeNames();
    _emit.Record(RecordType::SerializedStreamHeader);
    _emit.Int32(ROOT_ID);
    _emit.Int32(-1);
    _emit.Int32(1);
    _emit.Int32(0);

    _emit.Record(RecordType::BinaryLibrary);
    _emit.Int32(LIBRARY_ID);
    _emit.String(DATA_LIBRARY);

    _emit.Record(RecordType::ClassWithMembersAndTypes);
    _emit.Int32(ROOT_ID);
    _emit.String(DATA_CLASS);
    _emit.Int32(6);
    for (const std::string_view member : MAP_MEMBERS) _emit.String(member);
    for (int kind = 0; kind < 6; ++kind) _emit.Type(BinaryType::SystemClass);
    for (int kind = 0; kind < 6; ++kind) _emit.String(names.dictionary[kind]);
    _emit.Int32(LIBRARY_ID);
    for (int kind = 0; kind < 6; ++kind) _emit.Reference(FIRST_MAP_ID + kind);

    Dictionary(0, _record.boolValues);
    Dictionary(1, _record.intValues);
    Dictionary(2, _record.floatValues);
    Dictionary(3, _record.doubleValues);
    Dictionary(4, _record.stringValues);
    Dictionary(5, _record.objectValues);

    // Every dictionary shares the one default comparer object; it has no members.
    _emit.Record(RecordType::SystemClassWithMembersAndTypes);
    _emit.Int32(COMPARER_ID);
    _emit.String(names.comparer);
    _emit.Int32(0);

    Pairs(0, _record.boolValues, [&](bool value) { _emit.Byte(value ? 1 : 0); });
    Pairs(1, _record.intValues, [&](std::int32_t value) { _emit.Int32(value); });
    Pairs(2, _record.floatValues, [&](float value) { _emit.Raw(&value, sizeof value); });
    Pairs(3, _record.doubleValues, [&](double value) { _emit.Raw(&value, sizeof value); });
    Pairs(4, _record.stringValues, [&](const std::string& value) { StringObject(value); });
    Pairs(5, _record.objectValues, [&](const ProgressRecord::ObjectValue& value) { _emit.Reference(ArrayId(value)); });

    for (const PendingArray& array : _arrays) {
      std::visit(
          [&](const auto& elements) {
            using Element = typename std::decay_t<decltype(elements)>::element_type::value_type;
            _emit.Record(RecordType::ArraySinglePrimitive);
            _emit.Int32(array.id);
            const std::size_t count = elements ? elements->size() : 0;
            _emit.Int32(static_cast<std::int32_t>(count));
            _emit.Primitive(std::is_same_v<Element, float> ? PrimitiveType::Single : PrimitiveType::Int32);
            if (count > 0) _emit.Raw(elements->data(), count * sizeof(Element));
          },
          array.value);
    }
    _emit.Record(RecordType::MessageEnd);
  }

 private:
  struct PendingArray {
    std::int32_t id;
    ProgressRecord::ObjectValue value;
  };

  template <class V>
  void Dictionary(int kind, const ProgressMap<V>& map) {
    const Names& names = TypeNames();
    // The runtime leaves out the pairs of a dictionary whose buckets were never made.
    const bool hasPairs = map.hashSize() != 0;
    _emit.Record(RecordType::SystemClassWithMembersAndTypes);
    _emit.Int32(FIRST_MAP_ID + kind);
    _emit.String(names.dictionary[kind]);
    _emit.Int32(hasPairs ? 4 : 3);
    _emit.String("Version");
    _emit.String("Comparer");
    _emit.String("HashSize");
    if (hasPairs) _emit.String("KeyValuePairs");
    _emit.Type(BinaryType::Primitive);
    _emit.Type(BinaryType::SystemClass);
    _emit.Type(BinaryType::Primitive);
    if (hasPairs) _emit.Type(BinaryType::SystemClass);
    _emit.Primitive(PrimitiveType::Int32);
    _emit.String(names.comparer);
    _emit.Primitive(PrimitiveType::Int32);
    if (hasPairs) _emit.String(names.pairArray[kind]);

    _emit.Int32(map.version());
    _emit.Reference(COMPARER_ID);
    _emit.Int32(map.hashSize());
    if (hasPairs) {
      _pairArrayIds[kind] = _nextId++;
      _emit.Reference(_pairArrayIds[kind]);
    }
  }

  template <class V, class WriteValue>
  void Pairs(int kind, const ProgressMap<V>& map, WriteValue writeValue) {
    if (map.hashSize() == 0) return;
    const Names& names = TypeNames();
    _emit.Record(RecordType::BinaryArray);
    _emit.Int32(_pairArrayIds[kind]);
    _emit.Byte(static_cast<std::uint8_t>(BinaryArrayType::Single));
    _emit.Int32(1);
    _emit.Int32(static_cast<std::int32_t>(map.size()));
    _emit.Type(BinaryType::SystemClass);
    _emit.String(names.pair[kind]);

    // The pairs are values inside the array: the first carries the pair class, the rest reuse it.
    std::int32_t metadataId = 0;
    for (const auto& [key, value] : map) {
      const std::int32_t id = _nextInlineId--;
      if (metadataId == 0) {
        metadataId = id;
        _emit.Record(RecordType::SystemClassWithMembersAndTypes);
        _emit.Int32(id);
        _emit.String(names.pair[kind]);
        _emit.Int32(2);
        _emit.String("key");
        _emit.String("value");
        _emit.Type(BinaryType::String);
        if (kind == 4) {
          _emit.Type(BinaryType::String);
        } else if (kind == 5) {
          _emit.Type(BinaryType::Object);
        } else {
          _emit.Type(BinaryType::Primitive);
          constexpr PrimitiveType PRIMITIVES[4] = {PrimitiveType::Boolean, PrimitiveType::Int32, PrimitiveType::Single,
                                                   PrimitiveType::Double};
          _emit.Primitive(PRIMITIVES[kind]);
        }
      } else {
        _emit.Record(RecordType::ClassWithId);
        _emit.Int32(id);
        _emit.Int32(metadataId);
      }
      StringObject(key);
      writeValue(value);
    }
  }

  void StringObject(std::string_view text) {
    _emit.Record(RecordType::BinaryObjectString);
    _emit.Int32(_nextId++);
    _emit.String(text);
  }

  // Arrays follow the dictionaries; one stored under several keys is written once.
  std::int32_t ArrayId(const ProgressRecord::ObjectValue& value) {
    const void* identity = std::visit([](const auto& array) -> const void* { return array.get(); }, value);
    assert(identity && "a null array was stored in the progress record");
    if (identity) {
      const auto known = _arrayIds.find(identity);
      if (known != _arrayIds.end()) return known->second;
    }
    const std::int32_t id = _nextId++;
    if (identity) _arrayIds.emplace(identity, id);
    _arrays.push_back({id, value});
    return id;
  }

  const ProgressRecord& _record;
  Emitter _emit;
  std::int32_t _nextId = FIRST_FREE_ID;
  std::int32_t _nextInlineId = -1;
  std::int32_t _pairArrayIds[6] = {};
  std::unordered_map<const void*, std::int32_t> _arrayIds;
  std::vector<PendingArray> _arrays;
};

}  // namespace

void NrbfWriter::Write(const ProgressRecord& record, std::vector<std::uint8_t>& out) {
  out.clear();
  StreamWriter(record, out).Write();
}

std::vector<std::uint8_t> NrbfWriter::Write(const ProgressRecord& record) {
  std::vector<std::uint8_t> out;
  out.reserve(4096);
  Write(record, out);
  return out;
}

}  // namespace Engine
