/*
 * Checks that progress files can be exchanged with .NET's BinaryFormatter, run by a helper program
 * under Mono. A scenario applies each operation to a record here and describes it in JSON for the
 * helper, so both sides build the same data independently. Files then go both ways: written there
 * and read here, or written here and dumped there as JSON. Values are compared together with the
 * dictionaries' internal counters, and one test edits a written file byte by byte. Without the
 * helper the tests are skipped.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

#include "support/Files.h"
#include "support/TempDir.h"
#include "zv/gameprogress/ProgressStream.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using ZV::Progress::ProgressRecord;
using ZV::Progress::ProgressStream;

// Floating-point values travel to and from the helper as the hex digits of their bits.
json Bits(float value) { return fmt::format("0x{:08x}", std::bit_cast<std::uint32_t>(value)); }
// JSON numbers have no NaN or infinity, and a decimal form could lose the sign of zero or a NaN's
// payload; the bits keep them all.
json Bits(double value) { return fmt::format("0x{:016x}", std::bit_cast<std::uint64_t>(value)); }

// The same operations applied to a record here and described for the helper to apply there.
class Scenario {
 public:
  // The type of the value picks the overload and with it the map. A string has to be passed as
  // std::string: a bare literal would convert to bool more readily and end up in boolValues.
  Scenario& Set(bool value, const std::string& key) {
    return Op("set", "bool", key, value, [&] { record.boolValues.Set(key, value); });
  }
  Scenario& Set(std::int32_t value, const std::string& key) {
    return Op("set", "int", key, value, [&] { record.intValues.Set(key, value); });
  }
  Scenario& Set(float value, const std::string& key) {
    return Op("set", "float", key, Bits(value), [&] { record.floatValues.Set(key, value); });
  }
  Scenario& Set(double value, const std::string& key) {
    return Op("set", "double", key, Bits(value), [&] { record.doubleValues.Set(key, value); });
  }
  Scenario& Set(const std::string& value, const std::string& key) {
    return Op("set", "string", key, value, [&] { record.stringValues.Set(key, value); });
  }
  // The value is wrapped in an object that names its element type, since a JSON array alone, above
  // all an empty one, would not tell int[] from float[].
  Scenario& Set(std::vector<std::int32_t> value, const std::string& key) {
    return Op("set", "object", key, {{"int[]", value}},
              [&] { record.objectValues.Set(key, std::make_shared<std::vector<std::int32_t>>(value)); });
  }
  Scenario& Set(std::vector<float> value, const std::string& key) {
    json bits = json::array();
    for (const float element : value) bits.push_back(Bits(element));
    return Op("set", "object", key, {{"float[]", bits}},
              [&] { record.objectValues.Set(key, std::make_shared<std::vector<float>>(value)); });
  }
  // Needs a map name, as there is no value whose type could choose the map. The generic lambda
  // lets one call serve maps of different types.
  Scenario& Remove(const std::string& map, const std::string& key) {
    description["ops"].push_back({"remove", map, key});
    ForMap(map, [&](auto& values) { values.Erase(key); });
    return *this;
  }
  Scenario& Clear(const std::string& map) {
    description["ops"].push_back({"clear", map});
    ForMap(map, [&](auto& values) { values.Clear(); });
    return *this;
  }

  // The two halves of the scenario, changed together by the methods above. Tests that add to the
  // description alone do so to make the helper write something the record is not expected to hold.
  json description = {{"ops", json::array()}};
  ProgressRecord record;

 private:
  // Adds one entry such as ["set", "int", "hazelnuts", 730] and applies the same change to the
  // record. Moving value is harmless to apply, which refers to the caller's own variable, not to
  // this JSON copy, and runs before the caller returns.
  template <class Apply>
  Scenario& Op(const char* verb, const char* map, const std::string& key, json value, Apply apply) {
    description["ops"].push_back({verb, map, key, std::move(value)});
    apply();
    return *this;
  }
  template <class Visit>
  void ForMap(const std::string& map, Visit visit) {
    // A name that matches none of these changes nothing in the record, though the description
    // already has the operation, so the two sides would drift apart.
    if (map == "bool") visit(record.boolValues);
    if (map == "int") visit(record.intValues);
    if (map == "float") visit(record.floatValues);
    if (map == "double") visit(record.doubleValues);
    if (map == "string") visit(record.stringValues);
    if (map == "object") visit(record.objectValues);
  }
};

// Every kind of value, keys and strings beyond ASCII, both array kinds, and maps that lost entries.
Scenario RichScenario() {
  // The order of the calls matters, since removals and clears leave traces in the dictionaries'
  // counters. In the length loop "é" takes two bytes, so the strings are exactly 127, 128, 16383
  // and 16384 bytes long, with prefixes of one, two, two and three bytes.
  Scenario scenario;
  scenario.Set(true, "isTutorialShown").Set(false, "rateRequestConfirmed").Set(true, "gone");
  scenario.Set(730, "hazelnuts").Set(std::numeric_limits<std::int32_t>::min(), "lowest").Set(-1, "");
  scenario.Set(0.1f, "tenth").Set(-0.0f, "minusZero").Set(std::bit_cast<float>(0x7FC00001u), "nanWithPayload");
  scenario.Set(std::numeric_limits<float>::denorm_min(), "denormal")
      .Set(std::numeric_limits<float>::infinity(), "infinity");
  scenario.Set(1.0 / 3.0, "third").Set(-1e308, "huge");
  scenario.Set(std::string("en"), "ZV.Multianguage.lang").Set(std::string("Ünïcödé ✓ 𝄞 中文"), "日本語のキー");
  scenario.Set(std::string(""), "empty").Set(std::string(5000, 'x'), "long");
  // Lengths in UTF-8 bytes on either side of where the length prefix takes another byte.
  for (const std::size_t bytes : {127, 128, 16383, 16384})
    scenario.Set(std::string(bytes - 2, 'v') + "é", std::string(bytes - 2, 'k') + "é");
  scenario.Set(std::vector<std::int32_t>(12, 19), "chapterBestLevels");
  scenario.Set(std::vector<float>{12.345f, 0.0f, 1e-3f}, "chapterBestScores");
  scenario.Set(std::vector<std::int32_t>{}, "emptyArray");
  // Adds an entry to a map that has just lost one, so the freed place comes into play.
  scenario.Remove("bool", "gone").Set(true, "after removal");
  for (int i = 0; i < 20; ++i) scenario.Set(i, "key" + std::to_string(i));
  // Removes key0, key3 and so on up to key18, leaving gaps among entries that stay.
  for (int i = 0; i < 20; i += 3) scenario.Remove("int", "key" + std::to_string(i));
  // Clearing also drops "third" and "huge" from above, so "after clear" is the one double left at
  // the end.
  scenario.Set(1.5, "cleared").Clear("double").Set(2.5, "after clear");
  // The same key with another array type: the later int array must replace the float array.
  scenario.Set(std::vector<float>{1.0f}, "overwritten").Set(std::vector<std::int32_t>{7}, "overwritten");
  return scenario;
}

class BinaryFormatter : public testing::Test {
 protected:
  void SetUp() override {
#ifndef TOLVU_PROGRESS_INTEROP_HELPER
    // Skipping in SetUp() keeps the test body from running, so no test reaches Helper() in such a
    // build.
    GTEST_SKIP() << "mono or mcs is not installed (Debian packages mono-runtime and mono-mcs)";
#endif
  }

  // Runs the helper; false with its output in the failure message when it fails.
  testing::AssertionResult Helper(const std::string& arguments) {
#ifdef TOLVU_PROGRESS_INTEROP_HELPER
    // Each run overwrites this log; errors go to it as well as normal output, so a failure message
    // shows both.
    const fs::path log = dir / "helper.log";
    const std::string command =
        "'" TOLVU_MONO "' '" TOLVU_PROGRESS_INTEROP_HELPER "' " + arguments + " >'" + log.string() + "' 2>&1";
    if (std::system(command.c_str()) == 0) return testing::AssertionSuccess();
    std::ifstream in(log);
    return testing::AssertionFailure() << command << "\n" << std::string(std::istreambuf_iterator<char>(in), {});
#else
    // Lets the fixture compile without the helper; the skip in SetUp() comes first.
    return testing::AssertionFailure() << arguments;
#endif
  }

  // Asks the helper to write the scenario's file and reads it here.
  ProgressStream::ReadResult WrittenThere(const json& description) {
    // The temporary stream closes at the end of the statement, so the description is completely on
    // disk before the helper opens it.
    std::ofstream(dir / "description.json") << description.dump();
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be used
    // in a function that returns a result.
    EXPECT_TRUE(Helper("write '" + (dir / "description.json").string() + "' '" + (dir / "there.dat").string() + "'"));
    return ProgressStream::Read(::Test::ReadBytes(dir / "there.dat"));
  }

  // Writes the record here and asks the helper to deserialize it and dump what it got.
  json ReadThere(const ProgressRecord& record) {
    ::Test::WriteBytes(dir / "here.dat", ProgressStream::Write(record));
    EXPECT_TRUE(Helper("dump '" + (dir / "here.dat").string() + "' '" + (dir / "dump.json").string() + "'"));
    std::ifstream in(dir / "dump.json");
    // Exceptions are turned off, so unreadable JSON comes back as a discarded value, which a test
    // can check with is_discarded().
    return json::parse(in, nullptr, false);
  }

  // The helper's dump format for a record: each map's pairs sorted by key (the two runtimes may
  // enumerate a dictionary that lost entries in different orders) and its two counters.
  static json DumpOf(const ProgressRecord& record) {
    json dump;
    // Adds one map's pairs and counters under its name. The value function turns an element into
    // the form the helper uses, such as bits for floats.
    const auto add = [&](const char* name, const auto& map, auto value) {
      json pairs = json::array();
      for (const auto& [key, element] : map) pairs.push_back({key, value(element)});
      dump[name] = pairs;
      dump["counters"][name] = {map.version(), map.hashSize()};
    };
    add("boolValues", record.boolValues, [](bool value) { return json(value); });
    add("intValues", record.intValues, [](std::int32_t value) { return json(value); });
    add("floatValues", record.floatValues, [](float value) { return Bits(value); });
    add("doubleValues", record.doubleValues, [](double value) { return Bits(value); });
    add("stringValues", record.stringValues, [](const std::string& value) { return json(value); });
    add("objectValues", record.objectValues, [](const ProgressRecord::ObjectValue& value) {
      // Ints are tried first; otherwise the value must be a float array, or std::get would throw.
      if (const auto* ints = std::get_if<ProgressRecord::IntArray>(&value)) return json{{"int[]", **ints}};
      json bits = json::array();
      for (const float element : *std::get<ProgressRecord::FloatArray>(value)) bits.push_back(Bits(element));
      return json{{"float[]", bits}};
    });
    return Sorted(dump);
  }
  static json Sorted(json dump) {
    // Pairs compare by key first, and keys are unique within a map, so values do not affect the
    // order. The counters are left alone.
    for (auto& [name, pairs] : dump.items())
      if (name != "counters" && pairs.is_array()) std::sort(pairs.begin(), pairs.end());
    return dump;
  }

  ::Test::TempDir dir;
};

TEST_F(BinaryFormatter, ItsFilesLoadWithTheSameValuesAndCounters) {
  const Scenario scenario = RichScenario();
  const auto read = WrittenThere(scenario.description);
  // Stops before the record is dereferenced, and tells what the reader disliked and where.
  ASSERT_TRUE(read.record.has_value()) << read.error << " at " << read.offset;
  // The scenario includes a NaN, which plain == on floats would call unequal to itself, so the
  // record's comparison has to look deeper than that.
  EXPECT_EQ(*read.record, scenario.record);
  // The counters follow the runtime's dictionary, so a file saved back carries what it expects.
  EXPECT_EQ(DumpOf(*read.record), DumpOf(scenario.record));
}

TEST_F(BinaryFormatter, OurFilesDeserializeThereWithTheSameValues) {
  const Scenario scenario = RichScenario();
  const json dump = ReadThere(scenario.record);
  ASSERT_FALSE(dump.is_discarded());
  // The dump is sorted here too, so the order in which the helper lists the entries does not
  // matter.
  EXPECT_EQ(Sorted(dump), DumpOf(scenario.record));

  // A first start's record: six dictionaries that never held an entry, written without pairs.
  const json empty = ReadThere(ProgressRecord());
  ASSERT_FALSE(empty.is_discarded());
  EXPECT_EQ(Sorted(empty), DumpOf(ProgressRecord()));
}

TEST_F(BinaryFormatter, AFileReadHereAndSavedAgainStillLoadsThere) {
  Scenario scenario = RichScenario();
  // Adds 300 floats in steps of 0.5, to make a file with far more pairs than the rich scenario
  // alone.
  for (int i = 0; i < 300; ++i)
    scenario.Set(i * 0.5f, "chapter score " + std::to_string(i));  // many pairs of one class
  const auto read = WrittenThere(scenario.description);
  ASSERT_TRUE(read.record.has_value()) << read.error;
  // A full round trip: written there, read and written again here, read there. The result is
  // compared with the original scenario, so a loss at any step shows.
  EXPECT_EQ(Sorted(ReadThere(*read.record)), DumpOf(scenario.record));
}

TEST_F(BinaryFormatter, MapsThatAreNullOrNeverUsedLoadEmpty) {
  Scenario scenario;
  scenario.Set(5, "hazelnuts");
  // Goes into the description alone: the helper writes these two maps as null, while the expected
  // record simply has them empty.
  scenario.description["nullMaps"] = {"boolValues", "objectValues"};
  const auto read = WrittenThere(scenario.description);
  ASSERT_TRUE(read.record.has_value()) << read.error;
  EXPECT_EQ(*read.record, scenario.record);
  // A map that never held an entry has no hash table yet, and loading must not give it one.
  EXPECT_EQ(read.record->floatValues.hashSize(), 0);
}

TEST_F(BinaryFormatter, AComparerOfAnotherClassIsSkipped) {
  Scenario scenario = RichScenario();
  // A comparer class of the test's own, with members and a library of its own.
  scenario.description["comparer"] = "custom";
  auto read = WrittenThere(scenario.description);
  ASSERT_TRUE(read.record.has_value()) << read.error;
  EXPECT_EQ(*read.record, scenario.record);

  // A system comparer of another name, as other runtimes write: the desktop name is replaced,
  // length prefix and all, in a file the formatter wrote.
  scenario.description.erase("comparer");
  // Called for the file it leaves behind: there.dat, now with the normal comparer, is edited
  // below.
  ASSERT_TRUE(WrittenThere(scenario.description).record.has_value());
  std::vector<std::uint8_t> bytes = ::Test::ReadBytes(dir / "there.dat");
  const std::string desktop = std::string(ProgressStream::COMPARER_CLASS) + "[[System.String" +
                              std::string(ProgressStream::SYSTEM_LIBRARY_SUFFIX) + "]]";
  const std::string other = "System.Collections.Generic.NonRandomizedStringEqualityComparer";
  // Puts the length before the name, seven bits to a byte, lowest first, with the high bit set
  // while more follow. A length of 300 gives AC 02; the 62 characters of the other name need a
  // single byte.
  const auto prefixed = [](const std::string& name) {
    std::string text;
    for (auto length = static_cast<std::uint32_t>(name.size());; length >>= 7) {
      text += static_cast<char>(length >= 0x80 ? (length & 0x7F) | 0x80 : length);
      if (length < 0x80) break;
    }
    return text + name;
  };
  std::string stream(bytes.begin(), bytes.end());
  int replaced = 0;
  // Prefix and name are replaced together, since a reader takes the length from the prefix.
  // Searching from the start again ends because the new text does not contain the old one.
  for (auto at = stream.find(prefixed(desktop)); at != std::string::npos;
       at = stream.find(prefixed(desktop)), ++replaced)
    stream.replace(at, prefixed(desktop).size(), prefixed(other));
  // Guards the test itself: if the names were not found, the file would be unchanged and would
  // load for the wrong reason.
  ASSERT_GE(replaced, 2) << "the comparer's class and its member type should both name it";
  read = ProgressStream::Read(std::span(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size()));
  ASSERT_TRUE(read.record.has_value()) << read.error << " at " << read.offset;
  EXPECT_EQ(*read.record, scenario.record);
}

// The formatter writes a null string, a null object and boxed values as the managed game could
// store them: the record loads without those entries, each named.
TEST_F(BinaryFormatter, ItsNullAndBoxedValuesAreLeftOutAndTheRestLoads) {
  Scenario scenario;
  scenario.Set(730, "hazelnuts").Set(std::string("en"), "ZV.Multianguage.lang");
  scenario.Set(std::vector<std::int32_t>(12, 3), "chapterBestLevels");
  // From here on the entries go into the description alone, so the record holds just what should
  // be left after loading.
  scenario.description["ops"].push_back({"set", "string", "nullString", nullptr});
  scenario.description["ops"].push_back({"set", "object", "nullObject", nullptr});
  scenario.description["ops"].push_back({"set", "object", "boxedInt", {{"boxed int", 5}}});
  scenario.description["ops"].push_back({"set", "object", "aString", {{"string", "text"}}});
  scenario.description["ops"].push_back({"set", "object", "boolArray", {{"bool[]", {true, false}}}});
  const auto read = WrittenThere(scenario.description);
  ASSERT_TRUE(read.record.has_value()) << read.error << " at " << read.offset;
  EXPECT_EQ(*read.record, scenario.record);
  // The messages are compared in order: the string map's entry, then the object map's entries as
  // they were added.
  EXPECT_EQ(read.skipped, (std::vector<std::string>{
                              "the stringValues entry \"nullString\" is null",
                              "the objectValues entry \"nullObject\" is null",
                              "the objectValues entry \"boxedInt\" is not an int or float array",
                              "the objectValues entry \"aString\" is not an int or float array",
                              "the objectValues entry \"boolArray\" is not an int or float array",
                          }));
}

}  // namespace
