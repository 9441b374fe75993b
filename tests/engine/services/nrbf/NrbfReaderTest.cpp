#include "engine/services/nrbf/NrbfReader.h"

#include "engine/services/nrbf/NrbfStream.h"
#include "engine/services/nrbf/NrbfWriter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>

namespace {

using Engine::NrbfReader;
using Engine::NrbfWriter;
using Engine::ProgressRecord;
using ::Test::NrbfStream;
using BinaryType = NrbfStream::BinaryType;
using PrimitiveType = NrbfStream::PrimitiveType;

const std::string INT_PAIR = NrbfStream::Generic(Engine::Nrbf::PAIR_CLASS, "System.Int32");

// A record with every kind of value the game stores, and the awkward ones it might.
ProgressRecord RichRecord() {
  ProgressRecord record;
  record.boolValues.Set("isTutorialShown", true);
  record.boolValues.Set("rateRequestConfirmed", false);
  record.intValues.Set("hazelnuts", 730);
  record.intValues.Set("lowest", std::numeric_limits<std::int32_t>::min());
  record.intValues.Set("", -1);
  record.floatValues.Set("tenth", 0.1f);
  record.floatValues.Set("nan", std::numeric_limits<float>::quiet_NaN());
  record.floatValues.Set("minusZero", -0.0f);
  record.doubleValues.Set("pi", 3.141592653589793);
  record.doubleValues.Set("tiny", std::numeric_limits<double>::denorm_min());
  record.stringValues.Set("ZV.Multianguage.lang", "en");
  record.stringValues.Set("日本語のキー", "Ünïcödé ✓ 𝄞");
  record.stringValues.Set("long", std::string(300, 'x'));  // a length prefix of two bytes
  record.objectValues.Set("chapterBestLevels", std::make_shared<std::vector<std::int32_t>>(12, 19));
  record.objectValues.Set("chapterBestScores", std::make_shared<std::vector<float>>(12, 12.345f));
  record.objectValues.Set("empty", std::make_shared<std::vector<std::int32_t>>());
  return record;
}

// The smallest progress stream: only intValues, holding one pair; the other maps are null.
NrbfStream IntOnlyStream(std::int32_t value = 5) {
  NrbfStream stream;
  stream.Header().Root().Null().Reference(3).Null().Null().Null().Null();
  stream.Dictionary(3, "System.Int32", 1, 3, 4, 5).Comparer(4).ClassArray(5, 1, INT_PAIR);
  stream.IntPair(-6).StringObject(6, "hazelnuts").Int32(value);
  return stream;
}

TEST(NrbfReader, ReadsBackWhatTheWriterWrote) {
  const ProgressRecord record = RichRecord();
  const auto bytes = NrbfWriter::Write(record);
  const auto read = NrbfReader::Read(bytes);
  ASSERT_TRUE(read.record.has_value()) << read.error << " at " << read.offset;
  EXPECT_EQ(*read.record, record);
  EXPECT_TRUE(std::signbit(*read.record->floatValues.Find("minusZero")));
  EXPECT_TRUE(std::isnan(*read.record->floatValues.Find("nan")));

  // Entries keep the order they were stored in, as the dictionary enumerates them.
  std::vector<std::string> keys;
  for (const auto& entry : read.record->stringValues) keys.push_back(entry.first);
  EXPECT_EQ(keys, (std::vector<std::string>{"ZV.Multianguage.lang", "日本語のキー", "long"}));
}

TEST(NrbfReader, AnArrayStoredUnderTwoKeysStaysOneArray) {
  ProgressRecord record;
  const auto shared = std::make_shared<std::vector<float>>(3, 1.5f);
  record.objectValues.Set("a", shared);
  record.objectValues.Set("b", shared);
  const auto read = NrbfReader::Read(NrbfWriter::Write(record));
  ASSERT_TRUE(read.record.has_value()) << read.error;
  const auto& a = std::get<ProgressRecord::FloatArray>(*read.record->objectValues.Find("a"));
  const auto& b = std::get<ProgressRecord::FloatArray>(*read.record->objectValues.Find("b"));
  EXPECT_EQ(a, b);
  EXPECT_EQ(*a, *shared);
}

TEST(NrbfReader, KeepsTheDictionaryCountersOfTheFile) {
  ProgressRecord record;
  for (int i = 0; i < 8; ++i) record.intValues.Set("key" + std::to_string(i), i);
  for (int i = 0; i < 8; ++i) record.intValues.Erase("key" + std::to_string(i));
  record.boolValues.Set("flag", true);
  record.boolValues.Set("flag", false);
  const auto read = NrbfReader::Read(NrbfWriter::Write(record));
  ASSERT_TRUE(read.record.has_value()) << read.error;
  EXPECT_TRUE(read.record->intValues.empty());
  EXPECT_EQ(read.record->intValues.hashSize(), 17) << "a dictionary that held 8 entries keeps its 17 buckets";
  EXPECT_EQ(read.record->intValues.version(), 16);
  EXPECT_EQ(read.record->boolValues.version(), 2);
  EXPECT_EQ(read.record->floatValues.hashSize(), 0) << "a dictionary that never held an entry has no buckets";
}

TEST(NrbfReader, AcceptsTheFormsOtherWritersUse) {
  const struct {
    const char* name;
    std::function<void(NrbfStream&)> build;
    std::int32_t hazelnuts;
  } cases[] = {
      {"the smallest stream", [](NrbfStream& s) { s = IntOnlyStream().End(); }, 5},
      {"bytes after the end record are ignored",
       [](NrbfStream& s) {
         s = IntOnlyStream();
         s.End().Byte(0xFF).Int32(-1);
       },
       5},
      {"any prime bucket count, and a key shared with another object",
       [](NrbfStream& s) {
         s.Header().Root().Null().Reference(3).Null().Null().Reference(9).Null();
         s.Dictionary(3, "System.Int32", 7, 89, 4, 5).Comparer(4).ClassArray(5, 2, INT_PAIR);
         s.IntPair(-6).StringObject(6, "hazelnuts").Int32(5);
         s.ClassWithId(-7, -6).StringObject(7, "other").Int32(8);
         // stringValues maps "hazelnuts" to the string object written above, by reference.
         s.Dictionary(9, "System.String", 1, 3, 4, 10).ClassArray(10, 1, NrbfStream::Generic(Engine::Nrbf::PAIR_CLASS, "System.String"));
         s.Class(-11, NrbfStream::Generic(Engine::Nrbf::PAIR_CLASS, "System.String"),
                 {{"key", BinaryType::String}, {"value", BinaryType::String}})
             .Reference(6)
             .Reference(7)
             .End();
       },
       5},
      {"a comparer of another class, with members and a library of its own",
       [](NrbfStream& s) {
         s.Header().Root().Null().Reference(3).Null().Null().Null().Null();
         s.Dictionary(3, "System.Int32", 1, 3, 4, 5).Library(20, "Phone.Runtime, Version=2.0.5.0");
         s.Class(4, "System.Collections.Generic.InternalStringComparer",
                 {{"_ignoreCase", BinaryType::Primitive, PrimitiveType::Boolean},
                  {"_name", BinaryType::String},
                  {"_inner", BinaryType::Class, PrimitiveType::Int32, "Phone.Inner", 20}},
                 20)
             .Byte(0)
             .StringObject(21, "ordinal")
             .Class(22, "Phone.Inner", {{"seed", BinaryType::Primitive, PrimitiveType::Int64}}, 20)
             .Int32(1)
             .Int32(0);
         s.ClassArray(5, 1, INT_PAIR).IntPair(-6).StringObject(6, "hazelnuts").Int32(5).End();
       },
       5},
      {"objects written before the record that refers to them",
       [](NrbfStream& s) {
         s.Header(1).Comparer(4).ClassArray(5, 1, INT_PAIR).IntPair(-6).StringObject(6, "hazelnuts").Int32(9);
         s.Dictionary(3, "System.Int32", 1, 3, 4, 5).Root().Null().Reference(3).Null().Null().Null().Null().End();
       },
       9},
      {"a record of an earlier version with fewer maps, and a member of a later one",
       [](NrbfStream& s) {
         s.Header().Library(2).Class(1, Engine::Nrbf::DATA_CLASS,
                                     {{"intValues", BinaryType::SystemClass, PrimitiveType::Int32,
                                       NrbfStream::Generic(Engine::Nrbf::DICTIONARY_CLASS, "System.Int32")},
                                      {"addedLater", BinaryType::Primitive, PrimitiveType::Double}},
                                     2);
         s.Reference(3).Double(1.0);
         s.Dictionary(3, "System.Int32", 1, 3, 4, 5).Comparer(4).ClassArray(5, 1, INT_PAIR);
         s.IntPair(-6).StringObject(6, "hazelnuts").Int32(5).End();
       },
       5},
  };
  for (const auto& [name, build, hazelnuts] : cases) {
    NrbfStream stream;
    build(stream);
    const auto read = NrbfReader::Read(stream.bytes);
    ASSERT_TRUE(read.record.has_value()) << name << ": " << read.error << " at " << read.offset;
    ASSERT_NE(read.record->intValues.Find("hazelnuts"), nullptr) << name;
    EXPECT_EQ(*read.record->intValues.Find("hazelnuts"), hazelnuts) << name;
  }
}

TEST(NrbfReader, RejectsStreamsThatAreNotAProgressRecord) {
  const auto withPair = [](std::function<void(NrbfStream&)> pair) {
    return [pair](NrbfStream& s) {
      s.Header().Root().Null().Reference(3).Null().Null().Null().Null();
      s.Dictionary(3, "System.Int32", 1, 3, 4, 5).Comparer(4).ClassArray(5, 1, INT_PAIR);
      pair(s);
      s.End();
    };
  };
  const struct {
    const char* name;
    std::function<void(NrbfStream&)> build;
    const char* reason;
  } cases[] = {
      {"an empty file", [](NrbfStream&) {}, "ends early"},
      {"a text file", [](NrbfStream& s) { s.Raw("{\"a\": 1}", 8); }, "no stream header"},
      {"no end record", [](NrbfStream& s) { s = IntOnlyStream(); }, "ends early"},
      {"another root class",
       [](NrbfStream& s) { s.Header().Root({1}, "ZV.Progress.GameProgress+Other").Null().End(); }, "the root is a"},
      {"the record's class from another library",
       [](NrbfStream& s) {
         s.Header().Library(2, "Evil.Library").Class(1, Engine::Nrbf::DATA_CLASS, {}, 2).End();
       },
       "the root's library is Evil.Library"},
      {"a root that is a string", [](NrbfStream& s) { s.Header().StringObject(1, "text").End(); }, "not a class"},
      {"a map of another value type",
       [](NrbfStream& s) {
         s.Header().Root().Null().Reference(3).Null().Null().Null().Null();
         s.Dictionary(3, "System.Int64", 0, 0, 4, 0).Comparer(4).End();
       },
       "intValues is not a dictionary of System.Int32"},
      {"pairs of another value type", withPair([](NrbfStream& s) { s.IntPair(-6, "System.Int16").StringObject(6, "k").Int32(1); }),
       "other than its key/value pairs"},
      {"a value of another primitive type",
       withPair([](NrbfStream& s) {
         s.Class(-6, INT_PAIR, {{"key", BinaryType::String}, {"value", BinaryType::Primitive, PrimitiveType::Int64}})
             .StringObject(6, "k")
             .Int32(1)
             .Int32(0);
       }),
       "value of another type"},
      {"a null key", withPair([](NrbfStream& s) { s.IntPair(-6).Null().Int32(1); }), "without a key"},
      {"the same key twice",
       [](NrbfStream& s) {
         s.Header().Root().Null().Reference(3).Null().Null().Null().Null();
         s.Dictionary(3, "System.Int32", 2, 3, 4, 5).Comparer(4).ClassArray(5, 2, INT_PAIR);
         s.IntPair(-6).StringObject(6, "k").Int32(1).ClassWithId(-7, -6).Reference(6).Int32(2).End();
       },
       "the key \"k\" twice"},
      {"the same object id twice",
       withPair([](NrbfStream& s) { s.IntPair(-6).StringObject(4, "k").Int32(1); }), "duplicate object id 4"},
      {"a reference to nothing",
       [](NrbfStream& s) {
         s.Header().Root().Null().Reference(3).Null().Null().Null().Null().End();
       },
       "undefined object id 3"},
      {"metadata reused before it is defined",
       withPair([](NrbfStream& s) { s.ClassWithId(-6, -9).StringObject(6, "k").Int32(1); }), "class metadata -9"},
      {"pairs missing from a dictionary with buckets",
       [](NrbfStream& s) {
         s.Header().Root().Null().Reference(3).Null().Null().Null().Null();
         s.Dictionary(3, "System.Int32", 1, 3, 4, 0).Comparer(4).End();
       },
       "lacks its KeyValuePairs"},
      {"a negative bucket count",
       [](NrbfStream& s) {
         s.Header().Root().Null().Reference(3).Null().Null().Null().Null();
         s.Dictionary(3, "System.Int32", 1, -3, 4, 0).Comparer(4).End();
       },
       "negative HashSize"},
      {"a bool array among the objects",
       [](NrbfStream& s) {
         const std::string pair = NrbfStream::Generic(Engine::Nrbf::PAIR_CLASS, "System.Object");
         s.Header().Root().Null().Null().Null().Null().Null().Reference(3);
         s.Dictionary(3, "System.Object", 1, 3, 4, 5).Comparer(4).ClassArray(5, 1, pair);
         s.Class(-6, pair, {{"key", BinaryType::String}, {"value", BinaryType::Object}}).StringObject(6, "k").Reference(7);
         s.PrimitiveArray(7, PrimitiveType::Boolean, std::vector<std::uint8_t>{1}).End();
       },
       "other than an int or float array"},
      {"a boxed number among the objects",
       [](NrbfStream& s) {
         const std::string pair = NrbfStream::Generic(Engine::Nrbf::PAIR_CLASS, "System.Object");
         s.Header().Root().Null().Null().Null().Null().Null().Reference(3);
         s.Dictionary(3, "System.Object", 1, 3, 4, 5).Comparer(4).ClassArray(5, 1, pair);
         s.Class(-6, pair, {{"key", BinaryType::String}, {"value", BinaryType::Object}}).StringObject(6, "k");
         s.Record(NrbfStream::RecordType::MemberPrimitiveTyped).Byte(8).Int32(1).End();
       },
       "holds a primitive"},
      {"an array longer than the stream",
       [](NrbfStream& s) { s.Header().Root().Null().Reference(3).Null().Null().Null().Null().ClassArray(3, 0x7FFFFFFF, INT_PAIR); },
       "more than the stream holds"},
      {"a primitive array longer than the stream",
       [](NrbfStream& s) { s.Header().Record(NrbfStream::RecordType::ArraySinglePrimitive).Int32(1).Int32(0x40000000).Byte(8); },
       "more than the stream holds"},
      {"a member count larger than the stream",
       [](NrbfStream& s) { s.Header().Library(2).Record(NrbfStream::RecordType::ClassWithMembersAndTypes).Int32(1).String("C").Int32(1000); },
       "member count 1000"},
      {"a string longer than the stream", [](NrbfStream& s) { s.Header().Record(NrbfStream::RecordType::BinaryObjectString).Int32(1).Byte(0x7F); },
       "string length 127"},
      {"a string length of more than five bytes",
       [](NrbfStream& s) { s.Header().Record(NrbfStream::RecordType::BinaryObjectString).Int32(1).Raw("\xFF\xFF\xFF\xFF\x7F", 5); },
       "string length out of range"},
      {"a string that is not UTF-8", [](NrbfStream& s) { s.Header().StringObject(1, "\xC0\xAF").End(); }, "not UTF-8"},
      {"classes nested without end",
       [](NrbfStream& s) {
         s.Header();
         for (int depth = 0; depth < 40; ++depth) s.Class(depth + 1, "Nest", {{"inner", BinaryType::Object}});
         s.Null().End();
       },
       "nested too deep"},
      {"a run of nulls past its array",
       [](NrbfStream& s) {
         s.Header().Record(NrbfStream::RecordType::ArraySingleObject).Int32(1).Int32(2);
         s.Record(NrbfStream::RecordType::ObjectNullMultiple256).Byte(3).End();
       },
       "past the end of its array"},
      {"a record of an unknown kind", [](NrbfStream& s) { s.Header().Byte(21).End(); }, "unexpected record type 21"},
      {"a member of a variable-sized primitive",
       [](NrbfStream& s) { s.Header().Class(1, "C", {{"c", BinaryType::Primitive, PrimitiveType::Decimal}}); },
       "unsupported primitive type 5"},
      {"another format version", [](NrbfStream& s) { s.Record(NrbfStream::RecordType::SerializedStreamHeader).Int32(1).Int32(-1).Int32(2).Int32(0); },
       "unsupported format version 2.0"},
  };
  for (const auto& [name, build, reason] : cases) {
    NrbfStream stream;
    build(stream);
    const auto read = NrbfReader::Read(stream.bytes);
    EXPECT_FALSE(read.record.has_value()) << name;
    EXPECT_NE(read.error.find(reason), std::string::npos) << name << ": " << read.error;
    EXPECT_LE(read.offset, stream.bytes.size()) << name;
  }
}

TEST(NrbfReader, BoundsTheRecordsAndValuesOfAStream) {
  NrbfStream records;
  records.Header();
  for (std::int32_t id = 1; id <= static_cast<std::int32_t>(NrbfReader::MAX_RECORDS) + 1; ++id) records.StringObject(id, "");
  records.End();
  EXPECT_EQ(NrbfReader::Read(records.bytes).error, "too many records");

  // A run of nulls makes many elements from five bytes; the bytes behind it are there, so only
  // the bound on values stops it.
  NrbfStream nulls;
  const auto length = static_cast<std::int32_t>(NrbfReader::MAX_RECORDS) + 1;
  nulls.Header().Record(NrbfStream::RecordType::ArraySingleObject).Int32(1).Int32(length);
  nulls.Record(NrbfStream::RecordType::ObjectNullMultiple).Int32(length).End();
  nulls.bytes.resize(nulls.bytes.size() + static_cast<std::size_t>(length));
  EXPECT_EQ(NrbfReader::Read(nulls.bytes).error, "too many members and elements");
}

TEST(NrbfReader, EveryTruncatedStreamFailsWithAReason) {
  const auto bytes = NrbfWriter::Write(RichRecord());
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    const auto read = NrbfReader::Read(std::span(bytes.data(), length));
    ASSERT_FALSE(read.record.has_value()) << "a prefix of " << length << " bytes";
    ASSERT_FALSE(read.error.empty()) << length;
  }
}

}  // namespace
