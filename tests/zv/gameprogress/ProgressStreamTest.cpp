/*
 * Checks the reader and writer of progress records in the .NET binary serialization format.
 * Records go through Write and back through Read to show that values, entry order, shared arrays
 * and dictionary counters survive. Streams the writer would not produce are put together record by
 * record with NrbfStream, then given to Read, which returns a record or an error with an offset,
 * plus the names of entries it left out. In those streams objects are tied together by number, so
 * the ids in a builder chain have to agree with each other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>

#include "support/NrbfStream.h"
#include "zv/gameprogress/ProgressStream.h"

namespace {

using ::Test::NrbfStream;
using ZV::Progress::ProgressRecord;
using ZV::Progress::ProgressStream;
using BinaryType = NrbfStream::BinaryType;
using PrimitiveType = NrbfStream::PrimitiveType;

// The pair class with an int value. The array of pairs and the first pair in it both carry this
// name, and the reader refuses a pair of another type.
const std::string INT_PAIR = NrbfStream::Generic(ProgressStream::PAIR_CLASS, "System.Int32");

// A record with every kind of value the game stores, and the awkward ones it might.
ProgressRecord RichRecord() {
  ProgressRecord record;
  record.boolValues.Set("isTutorialShown", true);
  record.boolValues.Set("rateRequestConfirmed", false);
  record.intValues.Set("hazelnuts", 730);
  record.intValues.Set("lowest", std::numeric_limits<std::int32_t>::min());
  // An empty key is legal, unlike a null one, which the reader refuses.
  record.intValues.Set("", -1);
  record.floatValues.Set("tenth", 0.1f);
  // NaN is unequal to itself under a plain float comparison, yet the round trip expects the whole
  // record to equal its copy, so the record's equality has to allow for it.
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
  // The root's six maps come in the order bool, int, float, double, string, object. Only the
  // second is set, and it points to object 3, written next.
  stream.Header().Root().Null().Reference(3).Null().Null().Null().Null();
  // Dictionary 3 has version 1, 3 buckets, comparer 4 and pair array 5. The array announces one
  // pair, which must follow it at once.
  stream.Dictionary(3, "System.Int32", 1, 3, 4, 5).Comparer(4).ClassArray(5, 1, INT_PAIR);
  // The pair has the id -6 because the format gives value types negative ids, while its key is the
  // string object 6. The end record is left to the caller, so a case can append more records
  // first.
  stream.IntPair(-6).StringObject(6, "hazelnuts").Int32(value);
  return stream;
}

TEST(ProgressStream, ReadsBackWhatTheWriterWrote) {
  const ProgressRecord record = RichRecord();
  const auto bytes = ProgressStream::Write(record);
  const auto read = ProgressStream::Read(bytes);
  ASSERT_TRUE(read.record.has_value()) << read.error << " at " << read.offset;
  EXPECT_EQ(*read.record, record);
  // -0.0f == 0.0f is true, so a lost sign would not show in a plain comparison; the sign bit is
  // checked by itself.
  EXPECT_TRUE(std::signbit(*read.record->floatValues.Find("minusZero")));
  EXPECT_TRUE(std::isnan(*read.record->floatValues.Find("nan")));

  // Entries keep the order they were stored in, as the dictionary enumerates them.
  std::vector<std::string> keys;
  for (const auto& entry : read.record->stringValues) keys.push_back(entry.first);
  EXPECT_EQ(keys, (std::vector<std::string>{"ZV.Multianguage.lang", "日本語のキー", "long"}));
}

// UTF-8 text of exactly `bytes` bytes, one character of it two bytes long.
std::string TextOfBytes(std::size_t bytes, char fill) { return std::string(bytes - 2, fill) + "é"; }

TEST(ProgressStream, StringsAtTheLengthPrefixBoundariesRoundTripWithTheirPrefixes) {
  const struct {
    std::size_t bytes;
    // The length is written in groups of seven bits, lowest first, with the top bit set while more
    // bytes follow. So 127 fits in 0x7F, 128 becomes 0x80 0x01, 16383 fills two bytes and 16384
    // needs a third. It counts bytes and not characters: the text of 128 bytes has 127 characters,
    // which would wrongly fit in one byte.
    std::vector<std::uint8_t> prefix;
  } lengths[] = {{127, {0x7F}}, {128, {0x80, 0x01}}, {16383, {0xFF, 0x7F}}, {16384, {0x80, 0x80, 0x01}}};
  for (const auto& length : lengths) {
    SCOPED_TRACE(length.bytes);
    ProgressRecord record;
    // The key and value have different fill letters, so the search below finds each of them at its
    // own place.
    const std::string key = TextOfBytes(length.bytes, 'k');
    const std::string value = TextOfBytes(length.bytes, 'v');
    record.stringValues.Set(key, value);
    const auto bytes = ProgressStream::Write(record);
    for (const std::string& text : {key, value}) {
      // The bytes of é are above 0x7F and come out negative where char is signed; without the cast
      // they would never equal the unsigned bytes of the stream.
      const auto at = std::search(bytes.begin(), bytes.end(), text.begin(), text.end(),
                                  [](std::uint8_t byte, char c) { return byte == static_cast<std::uint8_t>(c); });
      ASSERT_NE(at, bytes.end());
      // Stepping back over the prefix below is only valid if that many bytes stand before the
      // text.
      ASSERT_GE(at - bytes.begin(), static_cast<std::ptrdiff_t>(length.prefix.size()));
      EXPECT_EQ(std::vector<std::uint8_t>(at - static_cast<std::ptrdiff_t>(length.prefix.size()), at), length.prefix);
    }
    const auto read = ProgressStream::Read(bytes);
    ASSERT_TRUE(read.record.has_value()) << read.error << " at " << read.offset;
    EXPECT_EQ(*read.record, record);
  }
}

TEST(ProgressStream, AnArrayStoredUnderTwoKeysStaysOneArray) {
  ProgressRecord record;
  const auto shared = std::make_shared<std::vector<float>>(3, 1.5f);
  record.objectValues.Set("a", shared);
  record.objectValues.Set("b", shared);
  const auto read = ProgressStream::Read(ProgressStream::Write(record));
  ASSERT_TRUE(read.record.has_value()) << read.error;
  const auto& a = std::get<ProgressRecord::FloatArray>(*read.record->objectValues.Find("a"));
  const auto& b = std::get<ProgressRecord::FloatArray>(*read.record->objectValues.Find("b"));
  // These are shared pointers, so this compares addresses: both keys must lead to the same array
  // and not to two equal copies. The next line compares the contents.
  EXPECT_EQ(a, b);
  EXPECT_EQ(*a, *shared);
}

TEST(ProgressStream, KeepsTheDictionaryCountersOfTheFile) {
  ProgressRecord record;
  for (int i = 0; i < 8; ++i) record.intValues.Set("key" + std::to_string(i), i);
  // Eight stores and eight erasures make version 16. The eighth store has raised the buckets from
  // 7 to 17, and erasing does not lower them.
  for (int i = 0; i < 8; ++i) record.intValues.Erase("key" + std::to_string(i));
  record.boolValues.Set("flag", true);
  // Overwriting counts as a change as well, hence version 2 for a map with one entry.
  record.boolValues.Set("flag", false);
  const auto read = ProgressStream::Read(ProgressStream::Write(record));
  ASSERT_TRUE(read.record.has_value()) << read.error;
  EXPECT_TRUE(read.record->intValues.empty());
  EXPECT_EQ(read.record->intValues.hashSize(), 17) << "a dictionary that held 8 entries keeps its 17 buckets";
  EXPECT_EQ(read.record->intValues.version(), 16);
  EXPECT_EQ(read.record->boolValues.version(), 2);
  EXPECT_EQ(read.record->floatValues.hashSize(), 0) << "a dictionary that never held an entry has no buckets";
}

TEST(ProgressStream, AcceptsTheFormsOtherWritersUse) {
  const struct {
    const char* name;
    std::function<void(NrbfStream&)> build;
    std::int32_t hazelnuts;
  } cases[] = {
      {"the smallest stream", [](NrbfStream& s) { s = IntOnlyStream().End(); }, 5},
      {"bytes after the end record are ignored",
       [](NrbfStream& s) {
         // The end record closes the stream, so what follows may be anything, even bytes that form
         // no valid record.
         s = IntOnlyStream();
         s.End().Byte(0xFF).Int32(-1);
       },
       5},
      {"any prime bucket count, and a key shared with another object",
       [](NrbfStream& s) {
         // The fifth map, stringValues, is set here too and refers to object 9, which comes later
         // in the stream.
         s.Header().Root().Null().Reference(3).Null().Null().Reference(9).Null();
         // The version 7 and the 89 buckets do not match two stored pairs. A dictionary that has
         // shrunk looks like this, so the reader must not derive one from the other.
         s.Dictionary(3, "System.Int32", 7, 89, 4, 5).Comparer(4).ClassArray(5, 2, INT_PAIR);
         s.IntPair(-6).StringObject(6, "hazelnuts").Int32(5);
         // This pair takes its class and member types from object -6, so only its id and values
         // are written. The first pair has to come before it.
         s.ClassWithId(-7, -6).StringObject(7, "other").Int32(8);
         // stringValues maps "hazelnuts" to the string object written above, by reference.
         s.Dictionary(9, "System.String", 1, 3, 4, 10)
             .ClassArray(10, 1, NrbfStream::Generic(ProgressStream::PAIR_CLASS, "System.String"));
         // The string pair needs a description of its own, since -6 describes a pair with an int
         // value. Its key and value are references to strings 6 and 7, which the first dictionary
         // wrote.
         s.Class(-11, NrbfStream::Generic(ProgressStream::PAIR_CLASS, "System.String"),
                 {{"key", BinaryType::String}, {"value", BinaryType::String}})
             .Reference(6)
             .Reference(7)
             .End();
       },
       5},
      {"a comparer of another class, with members and a library of its own",
       [](NrbfStream& s) {
         s.Header().Root().Null().Reference(3).Null().Null().Null().Null();
         // Library 20 has to be declared before the comparer and its inner class name it.
         s.Dictionary(3, "System.Int32", 1, 3, 4, 5).Library(20, "Phone.Runtime, Version=2.0.5.0");
         // The reader has no use for these members but must step over exactly their bytes: one for
         // the Boolean, a string object, then the nested object 22. Its Int64 is filled by the two
         // Int32 writes that follow. A miscount would make the pair array after it unreadable.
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
         // The comparer and the pairs come first, then the dictionary that points back to them,
         // and the root last. References can therefore be resolved only by id and not by position.
         s.Header(1).Comparer(4).ClassArray(5, 1, INT_PAIR).IntPair(-6).StringObject(6, "hazelnuts").Int32(9);
         s.Dictionary(3, "System.Int32", 1, 3, 4, 5).Root().Null().Reference(3).Null().Null().Null().Null().End();
       },
       9},
      {"a record of an earlier version with fewer maps, and a member of a later one",
       [](NrbfStream& s) {
         // The root lists its own members, so the reader has to match maps by name: here intValues
         // is the first member and not the second, and the five other maps are absent.
         s.Header().Library(2).Class(1, ProgressStream::DATA_CLASS,
                                     {{"intValues", BinaryType::SystemClass, PrimitiveType::Int32,
                                       NrbfStream::Generic(ProgressStream::DICTIONARY_CLASS, "System.Int32")},
                                      {"addedLater", BinaryType::Primitive, PrimitiveType::Double}},
                                     2);
         // The unknown member still takes up eight bytes, which must be read past before
         // dictionary 3 begins.
         s.Reference(3).Double(1.0);
         s.Dictionary(3, "System.Int32", 1, 3, 4, 5).Comparer(4).ClassArray(5, 1, INT_PAIR);
         s.IntPair(-6).StringObject(6, "hazelnuts").Int32(5).End();
       },
       5},
  };
  for (const auto& [name, build, hazelnuts] : cases) {
    NrbfStream stream;
    build(stream);
    const auto read = ProgressStream::Read(stream.bytes);
    // The assertion stops the test at the first failing case, because the lines below dereference
    // the record.
    ASSERT_TRUE(read.record.has_value()) << name << ": " << read.error << " at " << read.offset;
    ASSERT_NE(read.record->intValues.Find("hazelnuts"), nullptr) << name;
    EXPECT_EQ(*read.record->intValues.Find("hazelnuts"), hazelnuts) << name;
  }
}

TEST(ProgressStream, RejectsStreamsThatAreNotAProgressRecord) {
  const auto withPair = [](std::function<void(NrbfStream&)> pair) {
    // The pair builder is captured by copy because the returned function runs after the parameter
    // is gone. Everything around the pair is valid, so a refusal can only come from the pair.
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
      {"another root class", [](NrbfStream& s) { s.Header().Root({1}, "ZV.Progress.GameProgress+Other").Null().End(); },
       "the root is a"},
      {"the record's class from another library",
       [](NrbfStream& s) { s.Header().Library(2, "Evil.Library").Class(1, ProgressStream::DATA_CLASS, {}, 2).End(); },
       "the root's library is Evil.Library"},
      {"a root that is a string", [](NrbfStream& s) { s.Header().StringObject(1, "text").End(); }, "not a class"},
      {"a map of another value type",
       [](NrbfStream& s) {
         s.Header().Root().Null().Reference(3).Null().Null().Null().Null();
         // With no buckets the dictionary needs no pair array, so the value type is the only thing
         // wrong with it.
         s.Dictionary(3, "System.Int64", 0, 0, 4, 0).Comparer(4).End();
       },
       "intValues is not a dictionary of System.Int32"},
      {"pairs of another value type",
       withPair([](NrbfStream& s) { s.IntPair(-6, "System.Int16").StringObject(6, "k").Int32(1); }),
       "other than its key/value pairs"},
      {"a value of another primitive type", withPair([](NrbfStream& s) {
         // The pair's name promises an int but its member description says Int64. The two Int32
         // writes below fill those eight bytes, so the stream itself stays well formed.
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
         // The second key is a reference to string 6, so both pairs hold the very same string
         // object.
         s.IntPair(-6).StringObject(6, "k").Int32(1).ClassWithId(-7, -6).Reference(6).Int32(2).End();
       },
       "the key \"k\" twice"},
      {"pairs missing from a dictionary with buckets",
       [](NrbfStream& s) {
         s.Header().Root().Null().Reference(3).Null().Null().Null().Null();
         // Three buckets promise an array of pairs, but its id is 0. The Int64 case above has the
         // same 0 with no buckets, where it is allowed.
         s.Dictionary(3, "System.Int32", 1, 3, 4, 0).Comparer(4).End();
       },
       "lacks its KeyValuePairs"},
      {"a negative bucket count",
       [](NrbfStream& s) {
         s.Header().Root().Null().Reference(3).Null().Null().Null().Null();
         // The pairs are missing here too, yet the reason must name the negative count.
         s.Dictionary(3, "System.Int32", 1, -3, 4, 0).Comparer(4).End();
       },
       "negative HashSize"},
  };
  for (const auto& [name, build, reason] : cases) {
    NrbfStream stream;
    build(stream);
    const auto read = ProgressStream::Read(stream.bytes);
    EXPECT_FALSE(read.record.has_value()) << name;
    // A search for part of the message is enough, but it must be the right part: a stream refused
    // for some other reason fails the test.
    EXPECT_NE(read.error.find(reason), std::string::npos) << name << ": " << read.error;
    EXPECT_LE(read.offset, stream.bytes.size()) << name;
  }
}

// A formatter's file can hold values the record cannot (a null string, a null or a boxed value
// among the objects): only those entries are left out, each named, and the rest loads.
TEST(ProgressStream, EntriesTheRecordCannotHoldAreLeftOutAndNamed) {
  const std::string stringPair = NrbfStream::Generic(ProgressStream::PAIR_CLASS, "System.String");
  const std::string objectPair = NrbfStream::Generic(ProgressStream::PAIR_CLASS, "System.Object");
  NrbfStream s;
  s.Header().Root().Null().Reference(3).Null().Null().Reference(10).Reference(20);
  // A healthy map stands before the damaged ones, to show that entries left out elsewhere do not
  // touch it.
  s.Dictionary(3, "System.Int32", 1, 3, 4, 5).Comparer(4).ClassArray(5, 1, INT_PAIR);
  s.IntPair(-6).StringObject(6, "hazelnuts").Int32(730);
  // The dictionaries share comparer 4, which is written once, after the first of them.
  s.Dictionary(10, "System.String", 2, 3, 4, 11).ClassArray(11, 2, stringPair);
  s.Class(-12, stringPair, {{"key", BinaryType::String}, {"value", BinaryType::String}})
      .StringObject(12, "lang")
      .Null();
  // A good entry after the null one shows that the reader goes on with the rest of the map.
  s.ClassWithId(-13, -12).StringObject(13, "kept").StringObject(14, "yes");
  s.Dictionary(20, "System.Object", 6, 7, 4, 21).ClassArray(21, 6, objectPair);
  // The value member is declared as Object, so each pair may hold a different kind of record: a
  // null, a boxed number, a string, a class or a reference to an array.
  s.Class(-22, objectPair, {{"key", BinaryType::String}, {"value", BinaryType::Object}})
      .StringObject(22, "nothing")
      .Null();
  // A boxed value carries a byte with its type ahead of the value itself, as no member description
  // gives that type.
  s.ClassWithId(-23, -22)
      .StringObject(23, "boxed")
      .Record(NrbfStream::RecordType::MemberPrimitiveTyped)
      .Byte(8)
      .Int32(1);
  s.ClassWithId(-24, -22).StringObject(24, "text").StringObject(25, "a string");
  // Array 30 is written only after all the pairs, so whether this entry can be kept is not known
  // when its pair is read. It holds Booleans, which the record has no place for.
  s.ClassWithId(-26, -22).StringObject(26, "flags").Reference(30);
  s.ClassWithId(-27, -22).StringObject(27, "thing").Class(28, "Some.Class", {});
  // This refers forward as well, to array 31, but that one holds ints and is the single object
  // entry to survive.
  s.ClassWithId(-29, -22).StringObject(29, "chapterBestLevels").Reference(31);
  s.PrimitiveArray(30, PrimitiveType::Boolean, std::vector<std::uint8_t>{1});
  s.PrimitiveArray(31, PrimitiveType::Int32, std::vector<std::int32_t>(12, 4)).End();

  const auto read = ProgressStream::Read(s.bytes);
  ASSERT_TRUE(read.record.has_value()) << read.error << " at " << read.offset;
  EXPECT_EQ(*read.record->intValues.Find("hazelnuts"), 730);
  EXPECT_EQ(read.record->stringValues.size(), 1u);
  EXPECT_EQ(*read.record->stringValues.Find("kept"), "yes");
  ASSERT_EQ(read.record->objectValues.size(), 1u);
  EXPECT_EQ(*std::get<ProgressRecord::IntArray>(*read.record->objectValues.Find("chapterBestLevels")),
            std::vector<std::int32_t>(12, 4));
  // The names come in the order of the maps and, within a map, in the order of its pairs, so the
  // string entry stands first.
  EXPECT_EQ(read.skipped, (std::vector<std::string>{
                              "the stringValues entry \"lang\" is null",
                              "the objectValues entry \"nothing\" is null",
                              "the objectValues entry \"boxed\" is not an int or float array",
                              "the objectValues entry \"text\" is not an int or float array",
                              "the objectValues entry \"flags\" is not an int or float array",
                              "the objectValues entry \"thing\" is not an int or float array",
                          }));
  EXPECT_EQ(read.record->stringValues.version(), 2) << "the counters are the file's";

  // What loaded writes and reads back as it is.
  const auto again = ProgressStream::Read(ProgressStream::Write(*read.record));
  ASSERT_TRUE(again.record.has_value()) << again.error;
  // Equality here shows that the skipped entries left no trace in the record that would make the
  // second file differ.
  EXPECT_EQ(*again.record, *read.record);
  EXPECT_TRUE(again.skipped.empty());
}

TEST(ProgressStream, TheWriterRefusesARecordItsReaderWouldRefuse) {
  for (const bool inKey : {false, true}) {
    ProgressRecord record = RichRecord();
    if (inKey)
      record.intValues.Set("bad \xFF key", 1);
    else
      record.stringValues.Set("ZV.Multianguage.lang", "\xC3");
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(ProgressStream::Write(record, bytes, &error)) << inKey;
    EXPECT_NE(error.find("is not UTF-8"), std::string::npos) << error;
    // This form has no error to hand back, so an empty result is how a caller learns of the
    // refusal.
    EXPECT_TRUE(ProgressStream::Write(record).empty());
  }
}

TEST(ProgressStream, EveryTruncatedStreamFailsWithAReason) {
  const auto bytes = ProgressStream::Write(RichRecord());
  // The loop starts with an empty stream and stops one byte short of the whole one. In that
  // longest prefix all the data is there and only the end record is missing, which must still be a
  // failure.
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    const auto read = ProgressStream::Read(std::span(bytes.data(), length));
    ASSERT_FALSE(read.record.has_value()) << "a prefix of " << length << " bytes";
    ASSERT_FALSE(read.error.empty()) << length;
  }
}

}  // namespace
