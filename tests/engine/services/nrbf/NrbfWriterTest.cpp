/*
 * Checks NrbfWriter by reading its output back with NrbfReader and by offering it text it must
 * refuse. Calls append records to the caller's byte vector in stream order, with the values of a
 * class following its description. Failure is not reported by the single calls; it is kept in the
 * writer and asked for through ok() and error() at the end.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/services/nrbf/NrbfReader.h"
#include "engine/services/nrbf/NrbfWriter.h"

namespace {

using Engine::NrbfGraph;
using Engine::NrbfReader;
using Engine::NrbfWriter;
using Engine::Nrbf::BinaryType;
using Engine::Nrbf::PrimitiveType;

TEST(NrbfWriter, WritesWhatTheReaderReadsBack) {
  std::vector<std::uint8_t> bytes = {0xEE};  // replaced, not appended to
  NrbfWriter writer(bytes);
  const std::string_view members[] = {"id", "label", "values"};
  // Runs parallel to the member names above, so both lists must have the same length and order.
  // The primitive type is given only where the binary type needs one.
  const NrbfWriter::MemberType types[] = {{BinaryType::Primitive, PrimitiveType::Int32},
                                          {BinaryType::String},
                                          {BinaryType::PrimitiveArray, PrimitiveType::Int32}};
  writer.Header(1);
  writer.Library(2, "Lib");
  writer.Class(1, "Lib.Thing", members, types, 2);
  // From here the calls supply the three member values in order: the id, the label as a string
  // object, and a reference to array 4, which is written afterwards.
  writer.Int32(-5);
  writer.StringObject(3, "Ünïcödé 𝄞");
  writer.Reference(4);
  writer.PrimitiveArray(4, std::vector<std::int32_t>{1, 2, 3});
  writer.End();
  ASSERT_TRUE(writer.ok()) << writer.error();

  NrbfGraph graph;
  const auto read = NrbfReader::Read(bytes, graph);
  ASSERT_TRUE(read.ok) << read.error << " at " << read.offset;
  const NrbfGraph::Object& root = *graph.root();
  EXPECT_EQ(graph.ClassName(root), "Lib.Thing");
  EXPECT_EQ(graph.LibraryName(root), "Lib");
  // The reader keeps a value as unsigned bits, so the cast to a signed 32-bit integer is needed to
  // get -5 back.
  EXPECT_EQ(static_cast<std::int32_t>(graph.Member(root, "id")->bits), -5);
  EXPECT_EQ(graph.Text(*graph.Referenced(*graph.Member(root, "label"))), "Ünïcödé 𝄞");
  const NrbfGraph::Object& values = *graph.Referenced(*graph.Member(root, "values"));
  EXPECT_EQ(values.count, 3u);
  EXPECT_EQ(values.elementType, PrimitiveType::Int32);
}

// The reader refuses strings that are not UTF-8, so the writer must never write one.
TEST(NrbfWriter, RefusesStringsThatAreNotUtf8) {
  // In order: an overlong form of the slash, a byte that UTF-8 never uses, an encoded surrogate
  // (U+D800), a value just above the last code point (U+110000), and a three-byte character cut
  // after two bytes.
  const std::string refused[] = {"\xC0\xAF", "ab\xFF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "cut \xE2\x82"};
  const std::function<void(NrbfWriter&, const std::string&)> places[] = {
      [](NrbfWriter& writer, const std::string& text) { writer.StringObject(1, text); },
      [](NrbfWriter& writer, const std::string& text) { writer.Library(2, text); },
      [](NrbfWriter& writer, const std::string& text) { writer.Class(3, text, {}, {}); },
  };
  for (const std::string& text : refused) {
    for (const auto& place : places) {
      std::vector<std::uint8_t> bytes;
      NrbfWriter writer(bytes);
      writer.Header(1);
      writer.StringObject(5, "fine before");
      place(writer, text);
      // A valid write after the bad one must not clear the error, since callers look at ok() only
      // when they have finished.
      writer.StringObject(6, "fine after");
      writer.End();
      EXPECT_FALSE(writer.ok());
      EXPECT_NE(writer.error().find("is not UTF-8"), std::string::npos) << writer.error();
      EXPECT_EQ(writer.error().find(text), std::string::npos) << "the bytes are shown escaped: " << writer.error();
    }
  }
  std::vector<std::uint8_t> bytes;
  NrbfWriter accepted(bytes);
  accepted.StringObject(1, "");
  // 7F is a control character but valid one-byte UTF-8, so it is accepted, as is the empty string
  // above.
  accepted.StringObject(2, "中文 ✓ \x7F");
  EXPECT_TRUE(accepted.ok()) << accepted.error();
}

}  // namespace
