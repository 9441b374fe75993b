/*
 * Translates a progress record to and from the binary object stream (NRBF) of the .NET formatter.
 * Reading parses the bytes into a graph of objects, and Builder then walks from the root through
 * the dictionaries to their pairs, checking class names and value types on the way. Writing emits
 * the root, the dictionaries, their shared comparer, the pairs and last the arrays, linked by
 * object ids. Both directions number the maps 0 to 5 (bool, int, float, double, string, object)
 * and use that number as the index into the member and type tables.
 */
#include "zv/gameprogress/ProgressStream.h"

#include <fmt/format.h>

#include <cassert>
#include <cstring>
#include <unordered_map>

#include "engine/services/nrbf/NrbfReader.h"
#include "engine/services/nrbf/NrbfWriter.h"

namespace ZV::Progress {

namespace {

using Engine::NrbfGraph;
using Engine::NrbfWriter;
using Engine::Nrbf::BinaryType;
using Engine::Nrbf::PrimitiveType;
using Value = NrbfGraph::Value;
using Object = NrbfGraph::Object;
using S = ProgressStream;

// "Name`2[[First, Assembly...],[Second, Assembly...]]": true when the generic is the named one, its
// first argument is the key type and its second the given value type. Assemblies are not compared,
// so streams from runtimes that name their core library differently still load.
bool IsGenericOfString(std::string_view name, std::string_view generic, std::string_view valueType) {
  if (!name.starts_with(generic)) return false;
  name.remove_prefix(generic.size());
  // Both tests together guarantee at least four characters, so size() - 4 below cannot wrap
  // around.
  if (!name.starts_with("[[") || !name.ends_with("]]")) return false;
  // For "[[A, x],[B, y]]" this leaves "A, x],[B, y". The split gives "A, x" and "B, y", and typeOf
  // cuts each at its first comma, leaving A and B. An argument without a comma is compared whole.
  name = name.substr(2, name.size() - 4);
  const auto split = name.find("],[");
  if (split == std::string_view::npos) return false;
  const auto typeOf = [](std::string_view argument) { return argument.substr(0, argument.find(',')); };
  return typeOf(name.substr(0, split)) == S::KEY_TYPE && typeOf(name.substr(split + 3)) == valueType;
}

// What became of one pair's value.
enum class Taken { Yes, Null, NotAnArray, WrongType };

// Builds the record from the stream's objects.
class Builder {
 public:
  // Only references are kept, so the graph and the result must outlive the builder.
  Builder(const NrbfGraph& graph, ProgressStream::ReadResult& result) : _graph(graph), _result(result) {}

  bool Build(ProgressRecord& record);

 private:
  // Keeps the first reason given and returns false, so that a caller can report and leave in one
  // statement.
  bool Fail(std::string reason) {
    if (_result.error.empty()) _result.error = std::move(reason);
    return false;
  }

  // convert turns a graph value into a V and answers with a Taken. Null and NotAnArray cost one
  // entry; WrongType fails the whole read.
  template <class V, class Convert>
  bool BuildMap(const Object& dictionary, int kind, ProgressMap<V>& map, Convert convert);
  Taken ToObjectValue(const Value& value, ProgressRecord::ObjectValue& out);

  const NrbfGraph& _graph;
  ProgressStream::ReadResult& _result;
  std::unordered_map<std::int32_t, ProgressRecord::ObjectValue> _arrays;  // one handle per array object
};

Taken Builder::ToObjectValue(const Value& value, ProgressRecord::ObjectValue& out) {
  if (value.kind == Value::Kind::Null) return Taken::Null;
  const Object* array = _graph.Referenced(value);
  if (!array || array->kind != Object::Kind::PrimitiveArray ||
      (array->elementType != PrimitiveType::Int32 && array->elementType != PrimitiveType::Single))
    return Taken::NotAnArray;
  // An array stored under several keys stays one array, as it was one object in the stream.
  if (const auto known = _arrays.find(value.id); known != _arrays.end()) {
    out = known->second;
    return Taken::Yes;
  }
  // The element bytes are copied as they stand, so their number must match count times the element
  // size and their byte order must be the machine's own. An empty vector may have a null data
  // pointer, hence the test before memcpy.
  const auto bytes = _graph.ElementBytes(*array);
  const auto copy = [&](auto elements) {
    if (!elements->empty()) std::memcpy(elements->data(), bytes.data(), bytes.size());
    out = std::move(elements);
  };
  if (array->elementType == PrimitiveType::Int32)
    copy(std::make_shared<std::vector<std::int32_t>>(array->count));
  else
    copy(std::make_shared<std::vector<float>>(array->count));
  // Remembered only after the copy is complete; the next pair that refers to this id gets the same
  // handle.
  _arrays.emplace(value.id, out);
  return Taken::Yes;
}

// Checks the dictionary object, then restores its counters and stores its pairs in stream order.
// On failure the map may be partly filled, and the caller has to discard the record.
template <class V, class Convert>
bool Builder::BuildMap(const Object& dictionary, int kind, ProgressMap<V>& map, Convert convert) {
  const std::string_view member = S::MAP_MEMBERS[kind];
  if (dictionary.kind != Object::Kind::Class ||
      !IsGenericOfString(_graph.ClassName(dictionary), S::DICTIONARY_CLASS, S::MAP_VALUE_TYPES[kind]))
    return Fail(fmt::format("{0} is not a dictionary of {1}", member, S::MAP_VALUE_TYPES[kind]));
  const Value* version = _graph.Member(dictionary, "Version");
  const Value* hashSize = _graph.Member(dictionary, "HashSize");
  if (!version || !hashSize || !version->Is(PrimitiveType::Int32) || !hashSize->Is(PrimitiveType::Int32))
    return Fail(fmt::format("{0} lacks its Version or HashSize", member));
  // The cast reads the low 32 bits as a signed number, so 0xFFFFFFFF becomes -1 and is refused
  // below.
  const auto buckets = static_cast<std::int32_t>(hashSize->bits);
  if (buckets < 0) return Fail(fmt::format("{0} has a negative HashSize", member));

  // This must come before the first Set, which grows the bucket count only when the slots run out.
  // With 17 stored and five entries the count stays 17; starting from 0, the same entries would
  // end at 7.
  map.BeginRestore(buckets);
  // A dictionary that never held an entry has no pairs; the runtime reads none even if some follow.
  if (buckets > 0) {
    const Value* pairsMember = _graph.Member(dictionary, "KeyValuePairs");
    const Object* pairs = pairsMember ? _graph.Referenced(*pairsMember) : nullptr;
    if (!pairs || pairs->kind != Object::Kind::ValueArray)
      return Fail(fmt::format("{0} lacks its KeyValuePairs", member));
    map.Reserve(pairs->count);
    for (const Value& element : _graph.Elements(*pairs)) {
      const Object* pair = _graph.Referenced(element);
      if (!pair || pair->kind != Object::Kind::Class ||
          !IsGenericOfString(_graph.ClassName(*pair), S::PAIR_CLASS, S::MAP_VALUE_TYPES[kind]))
        return Fail(fmt::format("{0} holds something other than its key/value pairs", member));
      const Value* key = _graph.Member(*pair, "key");
      const Value* value = _graph.Member(*pair, "value");
      const Object* keyText = key ? _graph.Referenced(*key) : nullptr;
      if (!keyText || keyText->kind != Object::Kind::String || !value)
        return Fail(fmt::format("{0} holds a pair without a key", member));
      const std::string_view keyName = _graph.Text(*keyText);
      V converted{};
      switch (convert(*value, converted)) {
        case Taken::Yes: break;
        case Taken::Null:
          _result.skipped.push_back(fmt::format("the {0} entry \"{1}\" is null", member, keyName));
          // Inside the switch, continue moves on to the next pair, so a skipped entry is not
          // stored and takes no slot.
          continue;
        case Taken::NotAnArray:
          _result.skipped.push_back(fmt::format("the {0} entry \"{1}\" is not an int or float array", member, keyName));
          continue;
        case Taken::WrongType: return Fail(fmt::format("{0} holds a value of another type", member));
      }
      // Set answers false for a key already present, which a real dictionary could not have
      // produced.
      if (!map.Set(keyName, std::move(converted)))
        return Fail(fmt::format("{0} holds the key \"{1}\" twice", member, keyName));
    }
  }
  // Each Set above raised the change count, so the stored one is put back last. With 12 stored and
  // five pairs read, restoring it before the loop would leave 17.
  map.EndRestore(static_cast<std::int32_t>(version->bits));
  return true;
}

// Checks the root's class and library, then fills one map per known member. Members are matched by
// name and may come in any order; a map the root does not mention stays empty.
bool Builder::Build(ProgressRecord& record) {
  const Object* root = _graph.root();
  if (!root || root->kind != Object::Kind::Class) return Fail("the root is not a class object");
  const std::string_view name = _graph.ClassName(*root);
  if (name != S::DATA_CLASS) return Fail(fmt::format("the root is a {0}, not a {1}", name, S::DATA_CLASS));
  // Any version of the record's library will do; its name may not change.
  const std::string_view library = _graph.LibraryName(*root).substr(0, _graph.LibraryName(*root).find(','));
  if (library != S::DATA_LIBRARY_NAME)
    return Fail(fmt::format("the root's library is {0}, not {1}", library, S::DATA_LIBRARY_NAME));

  // Makes the converter for a primitive whose size equals that of out: 4 bytes for Int32 and
  // Single, 8 for Double. Copying the leading bytes of bits relies on a little-endian machine and
  // keeps the exact bit pattern of a floating-point value, even of a NaN.
  const auto primitive = [](PrimitiveType type) {
    return [type](const Value& value, auto& out) {
      if (!value.Is(type)) return Taken::WrongType;
      std::memcpy(&out, &value.bits, sizeof out);
      return Taken::Yes;
    };
  };
  bool seen[6] = {};
  for (std::uint32_t i = 0; i < root->count; ++i) {
    int kind = 0;
    while (kind < 6 && S::MAP_MEMBERS[kind] != _graph.MemberName(*root, i)) ++kind;
    if (kind == 6) continue;  // a member of a later version of the record
    // A second member of the same name would restore into a map that is already filled, so the
    // read stops here.
    if (seen[kind]) return Fail(fmt::format("the member {0} appears twice", S::MAP_MEMBERS[kind]));
    seen[kind] = true;
    const Value& member = _graph.MemberValue(*root, i);
    if (member.kind == Value::Kind::Null) continue;  // an unset map reads as an empty one
    const Object* dictionary = _graph.Referenced(member);
    if (!dictionary) return Fail(fmt::format("{0} is not an object", S::MAP_MEMBERS[kind]));
    bool built = false;
    switch (kind) {
      case 0:
        built = BuildMap(*dictionary, kind, record.boolValues, [](const Value& value, bool& out) {
          if (!value.Is(PrimitiveType::Boolean)) return Taken::WrongType;
          // Any nonzero value becomes a proper true; copying a raw byte such as 2 into a bool
          // would be undefined behaviour.
          out = value.bits != 0;
          return Taken::Yes;
        });
        break;
      case 1: built = BuildMap(*dictionary, kind, record.intValues, primitive(PrimitiveType::Int32)); break;
      case 2: built = BuildMap(*dictionary, kind, record.floatValues, primitive(PrimitiveType::Single)); break;
      case 3: built = BuildMap(*dictionary, kind, record.doubleValues, primitive(PrimitiveType::Double)); break;
      case 4:
        built = BuildMap(*dictionary, kind, record.stringValues, [this](const Value& value, std::string& out) {
          // A null string costs only its own entry, while a value that is no string at all fails
          // the read.
          if (value.kind == Value::Kind::Null) return Taken::Null;
          const Object* text = _graph.Referenced(value);
          if (!text || text->kind != Object::Kind::String) return Taken::WrongType;
          out.assign(_graph.Text(*text));
          return Taken::Yes;
        });
        break;
      default:
        built = BuildMap(
            *dictionary, kind, record.objectValues,
            [this](const Value& value, ProgressRecord::ObjectValue& out) { return ToObjectValue(value, out); });
        break;
    }
    if (!built) return false;
  }
  return true;
}

// The runtime's type names, assembly-qualified as the desktop runtime writes them.
struct Names {
  std::string dictionary[6];
  std::string pair[6];
  std::string pairArray[6];
  std::string comparer;

  Names() {
    const auto qualified = [](std::string_view type) {
      return std::string(type) + std::string(S::SYSTEM_LIBRARY_SUFFIX);
    };
    const std::string key = qualified(S::KEY_TYPE);
    for (int kind = 0; kind < 6; ++kind) {
      // This is the same "[[key, library],[value, library]]" shape that IsGenericOfString takes
      // apart when reading.
      const std::string arguments = "[[" + key + "],[" + qualified(S::MAP_VALUE_TYPES[kind]) + "]]";
      dictionary[kind] = std::string(S::DICTIONARY_CLASS) + arguments;
      pair[kind] = std::string(S::PAIR_CLASS) + arguments;
      pairArray[kind] = pair[kind] + "[]";
    }
    comparer = std::string(S::COMPARER_CLASS) + "[[" + key + "]]";
  }
};

// The names are built on the first call and live until the program ends, so later writes build
// none and views of them stay valid.
const Names& TypeNames() {
  static const Names names;
  return names;
}

// The fixed objects have fixed ids because they are referred to before they are written: the root
// names 3 to 8 while no dictionary has been emitted yet.
constexpr std::int32_t ROOT_ID = 1;
constexpr std::int32_t LIBRARY_ID = 2;
constexpr std::int32_t FIRST_MAP_ID = 3;  // the six dictionaries take 3 to 8
constexpr std::int32_t COMPARER_ID = 9;
constexpr std::int32_t FIRST_FREE_ID = 10;

// Serializes one record once. The id counters and the list of arrays are not reset, so every write
// needs a new instance.
class StreamWriter {
 public:
  StreamWriter(const ProgressRecord& record, std::vector<std::uint8_t>& out) : _record(record), _emit(out) {}

  // The order of the steps matters: Dictionary gives out the ids under which Pairs writes its
  // arrays of pairs, and Pairs collects the value arrays that the last loop writes. The writer
  // returned is a member of this object, so it must be read while the object lives.
  const NrbfWriter& Write() {
    const Names& names = TypeNames();
    _emit.Header(ROOT_ID);
    _emit.Library(LIBRARY_ID, S::DATA_LIBRARY);

    NrbfWriter::MemberType maps[6];
    for (int kind = 0; kind < 6; ++kind)
      maps[kind] = {BinaryType::SystemClass, PrimitiveType::Null, names.dictionary[kind]};
    _emit.Class(ROOT_ID, S::DATA_CLASS, S::MAP_MEMBERS, maps, LIBRARY_ID);
    for (int kind = 0; kind < 6; ++kind) _emit.Reference(FIRST_MAP_ID + kind);

    // All dictionary heads come before any pairs, so the ids of the pair arrays are given out
    // first. When all six maps have buckets these take 10 to 15, and the first key gets 16.
    Dictionary(0, _record.boolValues);
    Dictionary(1, _record.intValues);
    Dictionary(2, _record.floatValues);
    Dictionary(3, _record.doubleValues);
    Dictionary(4, _record.stringValues);
    Dictionary(5, _record.objectValues);

    // Every dictionary shares the one default comparer object; it has no members.
    _emit.Class(COMPARER_ID, names.comparer, {}, {});

    Pairs(0, _record.boolValues, [&](bool value) { _emit.Boolean(value); });
    Pairs(1, _record.intValues, [&](std::int32_t value) { _emit.Int32(value); });
    Pairs(2, _record.floatValues, [&](float value) { _emit.Single(value); });
    Pairs(3, _record.doubleValues, [&](double value) { _emit.Double(value); });
    // A string value is written in place under an id of its own, the one after its key's.
    Pairs(4, _record.stringValues, [&](const std::string& value) { _emit.StringObject(_nextId++, value); });
    Pairs(5, _record.objectValues, [&](const ProgressRecord::ObjectValue& value) { _emit.Reference(ArrayId(value)); });

    for (const PendingArray& array : _arrays) {
      // Each array is written with its own element type. A null handle, which the assertion in
      // ArrayId catches in debug builds, becomes an empty array otherwise, so the reference
      // already written still finds its object.
      std::visit(
          [&](const auto& elements) {
            using Element = typename std::decay_t<decltype(elements)>::element_type::value_type;
            if (elements)
              _emit.PrimitiveArray(array.id, std::span<const Element>(*elements));
            else
              _emit.PrimitiveArray(array.id, std::span<const Element>());
          },
          array.value);
    }
    _emit.End();
    return _emit;
  }

 private:
  // An array whose reference has been written while its elements are still to come. The value is a
  // copy of the handle, so the elements themselves are not copied.
  struct PendingArray {
    std::int32_t id;
    ProgressRecord::ObjectValue value;
  };

  // Writes a dictionary's counters and the references to its comparer and pairs; the pairs
  // themselves follow later, from Pairs.
  template <class V>
  void Dictionary(int kind, const ProgressMap<V>& map) {
    const Names& names = TypeNames();
    // The runtime leaves out the pairs of a dictionary whose buckets were never made.
    const bool hasPairs = map.hashSize() != 0;
    static constexpr std::string_view MEMBERS[4] = {"Version", "Comparer", "HashSize", "KeyValuePairs"};
    const NrbfWriter::MemberType types[4] = {
        {BinaryType::Primitive, PrimitiveType::Int32},
        {BinaryType::SystemClass, PrimitiveType::Null, names.comparer},
        {BinaryType::Primitive, PrimitiveType::Int32},
        {BinaryType::SystemClass, PrimitiveType::Null, names.pairArray[kind]},
    };
    // KeyValuePairs stands last in both tables, so a shorter span is enough to leave it out.
    const std::size_t count = hasPairs ? 4 : 3;
    _emit.Class(FIRST_MAP_ID + kind, names.dictionary[kind], std::span(MEMBERS, count), std::span(types, count));
    // The values carry no names in the stream, so they have to follow in the order of MEMBERS.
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
    // The test matches the one in Dictionary, so an array is written exactly when its id was
    // referred to. A map whose entries were all erased keeps its bucket count and gets an array of
    // length 0.
    if (map.hashSize() == 0) return;
    const Names& names = TypeNames();
    _emit.ClassArray(_pairArrayIds[kind], static_cast<std::int32_t>(map.size()), names.pair[kind]);

    // The pairs are values inside the array: the first carries the pair class, the rest reuse it.
    static constexpr std::string_view MEMBERS[2] = {"key", "value"};
    constexpr PrimitiveType PRIMITIVES[4] = {PrimitiveType::Boolean, PrimitiveType::Int32, PrimitiveType::Single,
                                             PrimitiveType::Double};
    // PRIMITIVES covers kinds 0 to 3 only; the two conditions for strings and objects keep 4 and 5
    // from indexing past its end.
    const NrbfWriter::MemberType types[2] = {
        {BinaryType::String},
        kind == 4   ? NrbfWriter::MemberType{BinaryType::String}
        : kind == 5 ? NrbfWriter::MemberType{BinaryType::Object}
                    : NrbfWriter::MemberType{BinaryType::Primitive, PRIMITIVES[kind]},
    };
    // 0 stands for no pair written yet, which no pair id can equal, as those start at -1 and go
    // down. It is local to the call, so each map's first pair carries its own class.
    std::int32_t metadataId = 0;
    for (const auto& [key, value] : map) {
      // Pair ids count down across all the maps, apart from the positive ids. If the first map has
      // two entries, -1 carries the class and -2 refers back to it; the next map's first pair is
      // -3.
      const std::int32_t id = _nextInlineId--;
      if (metadataId == 0) {
        metadataId = id;
        _emit.Class(id, names.pair[kind], MEMBERS, types);
      } else {
        _emit.ClassWithId(id, metadataId);
      }
      _emit.StringObject(_nextId++, key);
      writeValue(value);
    }
  }

  // Arrays follow the dictionaries; one stored under several keys is written once.
  std::int32_t ArrayId(const ProgressRecord::ObjectValue& value) {
    // Identity is the address of the shared vector, not its content: two equal arrays stay two
    // objects, while one array under two keys gets a single id.
    const void* identity = std::visit([](const auto& array) -> const void* { return array.get(); }, value);
    assert(identity && "a null array was stored in the progress record");
    if (identity) {
      const auto known = _arrayIds.find(identity);
      if (known != _arrayIds.end()) return known->second;
    }
    const std::int32_t id = _nextId++;
    // A null handle is not remembered, so each one gets an id and an array of its own.
    if (identity) _arrayIds.emplace(identity, id);
    _arrays.push_back({id, value});
    return id;
  }

  const ProgressRecord& _record;
  NrbfWriter _emit;
  std::int32_t _nextId = FIRST_FREE_ID;
  std::int32_t _nextInlineId = -1;
  // Set by Dictionary and read by Pairs; the entry stays 0 for a map without buckets.
  std::int32_t _pairArrayIds[6] = {};
  std::unordered_map<const void*, std::int32_t> _arrayIds;
  std::vector<PendingArray> _arrays;
};

}  // namespace

ProgressStream::ReadResult ProgressStream::Read(std::span<const std::uint8_t> bytes) {
  ReadResult result;
  NrbfGraph graph;
  const Engine::NrbfReader::Result parsed = Engine::NrbfReader::Read(bytes, graph);
  // Copied before the outcome is known, so a stream that parses but holds no progress record is
  // still reported with an offset.
  result.offset = parsed.offset;
  if (!parsed.ok) {
    result.error = parsed.error;
    return result;
  }
  // Built apart from the result and moved in only when complete, so a half-filled record never
  // reaches the caller. On failure the notes on skipped entries go too, as the record they
  // describe is not delivered.
  ProgressRecord record;
  if (Builder(graph, result).Build(record))
    result.record = std::move(record);
  else
    result.skipped.clear();
  return result;
}

// After false, out may hold part of a stream and must not be used. The error text is optional and
// is set only on failure.
bool ProgressStream::Write(const ProgressRecord& record, std::vector<std::uint8_t>& out, std::string* error) {
  StreamWriter writer(record, out);
  const NrbfWriter& written = writer.Write();
  if (written.ok()) return true;
  if (error) *error = written.error();
  return false;
}

std::vector<std::uint8_t> ProgressStream::Write(const ProgressRecord& record) {
  std::vector<std::uint8_t> out;
  out.reserve(4096);
  // An empty vector tells the caller that the write failed; a successful one is never empty, since
  // it starts with a header.
  if (!Write(record, out)) out.clear();
  return out;
}

}  // namespace ZV::Progress
