/*
 * Builds binary streams record by record with NrbfStream and checks how NrbfReader turns them into
 * an NrbfGraph. One test walks a good graph from its root through references to strings, class
 * objects and arrays. The others feed broken or oversized streams and expect a failed result with
 * a reason and an offset. A graph can be passed to Read repeatedly, and each read replaces what it
 * held.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/services/nrbf/NrbfReader.h"
#include "support/NrbfStream.h"

namespace {

using Engine::NrbfGraph;
using Engine::NrbfReader;
using ::Test::NrbfStream;
using BinaryType = NrbfStream::BinaryType;
using PrimitiveType = NrbfStream::PrimitiveType;
using RecordType = NrbfStream::RecordType;

// A root class of a library of its own, whose members are a primitive, a string, an array of
// class values (the second reusing the first's class) and a primitive array written after it.
NrbfStream SmallGraph() {
  // No end record is written here: the reading test adds End() itself, and the rejection test uses
  // the stream as it stands to show that a missing end is noticed.
  NrbfStream s;
  // The header names object 1 as the root, and the root class below refers to library 2 by its id,
  // so the library record has to come first.
  s.Header(1).Library(2, "Game.Library, Version=1.0");
  s.Class(1, "Game.Root",
          {{"count", BinaryType::Primitive, PrimitiveType::Int32},
           {"name", BinaryType::String},
           {"items", BinaryType::Object},
           {"scores", BinaryType::PrimitiveArray, PrimitiveType::Single}},
          2);
  // Values follow in the order of the declared members: 7 for count, a string object with id 3
  // written in place, then references to objects 4 and 5, which are defined only later in the
  // stream.
  s.Int32(7).StringObject(3, "tolvu").Reference(4).Reference(5);
  // Array 4 announces three elements, and the records that follow fill them: object -6, object -7
  // and a null.
  s.ClassArray(4, 3, "Game.Item");
  s.Class(-6, "Game.Item", {{"flag", BinaryType::Primitive, PrimitiveType::Boolean}}).Byte(1);
  // Carries only its own id -7 and the id -6 of the object whose class it shares, so the flag byte
  // follows without a new member list.
  s.ClassWithId(-7, -6).Byte(0);
  s.Null();
  s.PrimitiveArray(5, PrimitiveType::Single, std::vector<float>{1.5f, -2.0f});
  return s;
}

TEST(NrbfReader, ReadsAStreamIntoItsGraphOfObjects) {
  const NrbfStream stream = SmallGraph().End();
  NrbfGraph graph;
  const auto read = NrbfReader::Read(stream.bytes, graph);
  ASSERT_TRUE(read.ok) << read.error << " at " << read.offset;
  // The offset after success equals the size of the stream, so nothing is left unread behind the
  // end record.
  EXPECT_EQ(read.offset, stream.bytes.size());

  const NrbfGraph::Object* root = graph.root();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(graph.ClassName(*root), "Game.Root");
  EXPECT_EQ(graph.LibraryName(*root), "Game.Library, Version=1.0");
  ASSERT_EQ(root->count, 4u);
  EXPECT_EQ(graph.MemberName(*root, 2), "items");
  ASSERT_TRUE(graph.Member(*root, "count")->Is(PrimitiveType::Int32));
  EXPECT_EQ(graph.Member(*root, "count")->bits, 7u);
  // An unknown member name gives a null pointer, so code that is unsure of a name must test the
  // result before using it.
  EXPECT_EQ(graph.Member(*root, "absent"), nullptr);

  const NrbfGraph::Object* name = graph.Referenced(*graph.Member(*root, "name"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(graph.Text(*name), "tolvu");

  const NrbfGraph::Object* items = graph.Referenced(*graph.Member(*root, "items"));
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(items->kind, NrbfGraph::Object::Kind::ValueArray);
  const auto elements = graph.Elements(*items);
  ASSERT_EQ(elements.size(), 3u);
  // A class object written in place as an element is reached through Referenced, just like one
  // that the stream mentions by id.
  const NrbfGraph::Object* second = graph.Referenced(elements[1]);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(graph.ClassName(*second), "Game.Item") << "a class object that reuses another's description";
  // Game.Item was written without a library id, which shows as an empty library name rather than
  // the root's.
  EXPECT_EQ(graph.LibraryName(*second), "");
  EXPECT_TRUE(graph.Member(*second, "flag")->Is(PrimitiveType::Boolean));
  EXPECT_EQ(graph.Member(*second, "flag")->bits, 0u);
  EXPECT_EQ(elements[2].kind, NrbfGraph::Value::Kind::Null);

  const NrbfGraph::Object* scores = graph.Referenced(*graph.Member(*root, "scores"));
  ASSERT_NE(scores, nullptr);
  ASSERT_EQ(scores->kind, NrbfGraph::Object::Kind::PrimitiveArray);
  EXPECT_EQ(scores->elementType, PrimitiveType::Single);
  std::vector<float> values(scores->count);
  // Primitive elements are handed out as raw bytes, here two singles of 4 bytes each. Copying them
  // into a float vector avoids assuming that the bytes are aligned for float.
  ASSERT_EQ(graph.ElementBytes(*scores).size(), 8u);
  std::memcpy(values.data(), graph.ElementBytes(*scores).data(), 8);
  EXPECT_EQ(values, (std::vector<float>{1.5f, -2.0f}));

  // A graph read again holds the new stream only.
  NrbfStream other;
  // Uses root id 9 and no object 1, so finding object 1 afterwards would mean that the earlier
  // graph had survived.
  other.Header(9).StringObject(9, "alone").End();
  ASSERT_TRUE(NrbfReader::Read(other.bytes, graph).ok);
  EXPECT_EQ(graph.Find(1), nullptr);
  EXPECT_EQ(graph.Text(*graph.root()), "alone");
}

TEST(NrbfReader, RejectsStreamsThatAreNotWellFormed) {
  // Each case writes a stream and names a piece of the expected error. Matching the reason
  // matters, because a stream could otherwise be refused for a different defect than the one the
  // case is about.
  const struct {
    const char* name;
    std::function<void(NrbfStream&)> build;
    const char* reason;
  } cases[] = {
      {"an empty file", [](NrbfStream&) {}, "ends early"},
      {"a text file", [](NrbfStream& s) { s.Raw("{\"a\": 1}", 8); }, "no stream header"},
      {"no end record", [](NrbfStream& s) { s = SmallGraph(); }, "ends early"},
      {"the same object id twice", [](NrbfStream& s) { s.Header().StringObject(4, "a").StringObject(4, "b").End(); },
       "duplicate object id 4"},
      {"a reference to nothing",
       [](NrbfStream& s) {
         // The member points to object 3, but the stream ends without a record that defines it.
         // Forward references are legal, so this can be decided only once the records have been
         // read.
         s.Header().Class(1, "C", {{"next", BinaryType::Object}}).Reference(3).End();
       },
       "undefined object id 3"},
      {"metadata reused before it is defined", [](NrbfStream& s) { s.Header().ClassWithId(1, -9).End(); },
       "class metadata -9"},
      {"an array longer than the stream", [](NrbfStream& s) { s.Header().ClassArray(3, 0x7FFFFFFF, "C"); },
       "more than the stream holds"},
      {"a primitive array longer than the stream",
       [](NrbfStream& s) { s.Header().Record(RecordType::ArraySinglePrimitive).Int32(1).Int32(0x40000000).Byte(8); },
       "more than the stream holds"},
      {"a member count larger than the stream",
       [](NrbfStream& s) {
         // The stream stops right after the count, so 1000 members cannot follow. The count has to
         // be refused by comparing it with the bytes left, before room is made for that many
         // members.
         s.Header().Library(2).Record(RecordType::ClassWithMembersAndTypes).Int32(1).String("C").Int32(1000);
       },
       "member count 1000"},
      {"a class of an undefined library", [](NrbfStream& s) { s.Header().Class(1, "C", {}, 5).End(); },
       "undefined library 5"},
      {"a string longer than the stream",
       [](NrbfStream& s) { s.Header().Record(RecordType::BinaryObjectString).Int32(1).Byte(0x7F); },
       "string length 127"},
      {"a string length of more than five bytes",
       [](NrbfStream& s) { s.Header().Record(RecordType::BinaryObjectString).Int32(1).Raw("\xFF\xFF\xFF\xFF\x7F", 5); },
       "string length out of range"},
      {"a string that is not UTF-8", [](NrbfStream& s) { s.Header().StringObject(1, "\xC0\xAF").End(); }, "not UTF-8"},
      {"classes nested without end",
       [](NrbfStream& s) {
         s.Header();
         // Every class is the value of the single member of the one before, which gives 40 levels.
         // The reader must stop at a depth limit, although the null and end record would close the
         // nesting properly.
         for (int depth = 0; depth < 40; ++depth) s.Class(depth + 1, "Nest", {{"inner", BinaryType::Object}});
         s.Null().End();
       },
       "nested too deep"},
      {"a run of nulls past its array",
       [](NrbfStream& s) {
         // The array has room for 2 elements and the run claims 3 nulls.
         s.Header().Record(RecordType::ArraySingleObject).Int32(1).Int32(2);
         s.Record(RecordType::ObjectNullMultiple256).Byte(3).End();
       },
       "past the end of its array"},
      {"a run of nulls outside an array",
       [](NrbfStream& s) {
         // A class member takes exactly one value, so a run of nulls is valid only among array
         // elements.
         s.Header().Class(1, "C", {{"a", BinaryType::Object}}).Record(RecordType::ObjectNullMultiple256).Byte(2).End();
       },
       "outside an array"},
      {"a record of an unknown kind", [](NrbfStream& s) { s.Header().Byte(21).End(); }, "unexpected record type 21"},
      {"a member of a variable-sized primitive",
       [](NrbfStream& s) {
         // No value is written after the class, so the refusal must come from the declared type
         // itself.
         s.Header().Class(1, "C", {{"c", BinaryType::Primitive, PrimitiveType::Decimal}});
       },
       "unsupported primitive type 5"},
      {"another format version",
       [](NrbfStream& s) { s.Record(RecordType::SerializedStreamHeader).Int32(1).Int32(-1).Int32(2).Int32(0); },
       "unsupported format version 2.0"},
  };
  NrbfGraph graph;
  for (const auto& [name, build, reason] : cases) {
    NrbfStream stream;
    build(stream);
    // The same graph serves all cases, so each read also starts from whatever the failed one
    // before it left behind.
    const auto read = NrbfReader::Read(stream.bytes, graph);
    EXPECT_FALSE(read.ok) << name;
    EXPECT_NE(read.error.find(reason), std::string::npos) << name << ": " << read.error;
    // Even for a stream that is cut short, the reported position must not lie beyond its end.
    EXPECT_LE(read.offset, stream.bytes.size()) << name;
  }
}

TEST(NrbfReader, BoundsTheRecordsAndValuesOfAStream) {
  NrbfGraph graph;
  NrbfStream records;
  records.Header();
  // Strings with ids from 1 to MAX_RECORDS + 1 exceed the limit by one without counting the header
  // or end record.
  for (std::int32_t id = 1; id <= static_cast<std::int32_t>(NrbfReader::MAX_RECORDS) + 1; ++id)
    records.StringObject(id, "");
  records.End();
  EXPECT_EQ(NrbfReader::Read(records.bytes, graph).error, "too many records");

  // A run of nulls makes many elements from five bytes; the bytes behind it are there, so only
  // the bound on values stops it.
  NrbfStream nulls;
  const auto length = static_cast<std::int32_t>(NrbfReader::MAX_RECORDS) + 1;
  // Claims one element more than the bound, and the single run of nulls below fills the whole
  // array, so the number of records stays tiny.
  nulls.Header().Record(RecordType::ArraySingleObject).Int32(1).Int32(length);
  nulls.Record(RecordType::ObjectNullMultiple).Int32(length).End();
  // Padding behind the end record gives the stream at least one byte for each claimed element.
  // Without it the array would be refused earlier, as holding more than the stream does.
  nulls.bytes.resize(nulls.bytes.size() + static_cast<std::size_t>(length));
  EXPECT_EQ(NrbfReader::Read(nulls.bytes, graph).error, "too many members and elements");
}

}  // namespace
