#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "engine/services/Base64.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Of(std::string_view text) { return Bytes(text.begin(), text.end()); }

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
  const struct {
    Bytes bytes;
    std::string text;
  } cases[] = {
      {Of(""), ""},
      {Of("f"), "Zg=="},
      {Of("fo"), "Zm8="},
      {Of("foo"), "Zm9v"},
      {Of("foob"), "Zm9vYg=="},
      {Of("fooba"), "Zm9vYmE="},
      {Of("foobar"), "Zm9vYmFy"},
      // The legacy flag array true, false, true.
      {{0x02, 0x03, 0x00, 0x00, 0x00, 0x05}, "AgMAAAAF"},
      {{0xFB, 0xFF, 0xBF}, "+/+/"},
  };
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(Engine::Base64::Encode(bytes), text);
    EXPECT_EQ(Engine::Base64::Decode(text), bytes) << text;
  }
}

TEST(Base64, EveryByteValueRoundTripsAtEveryPaddingLength) {
  Bytes all(256);
  std::iota(all.begin(), all.end(), 0);
  for (std::size_t length : {254, 255, 256}) {
    const Bytes bytes(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_EQ(Engine::Base64::Decode(Engine::Base64::Encode(bytes)), bytes);
  }
}

TEST(Base64, RejectsAnythingButPaddedStandardText) {
  const char* cases[] = {
      "Zg",        // no padding
      "Zg=",       // length not a multiple of four
      "Zm9v\n",    // whitespace
      " Zm9v",     //
      "Zm-v",      // URL-safe alphabet
      "Zm9_",      //
      "Zm9v*A==",  // outside the alphabet
      "====",      // padding only
      "Z===",      // three padding characters
      "Zg==Zg==",  // padding before the end
      "Z=g=",      //
      "Zh==",      // stray bits after the last byte
      "Zm9=",      //
      "Zm9vYg=A",  //
  };
  for (const char* text : cases) EXPECT_FALSE(Engine::Base64::Decode(text).has_value()) << '"' << text << '"';
  EXPECT_FALSE(Engine::Base64::Decode(std::string_view("Zm\0v", 4)).has_value()) << "a NUL inside";
}

}  // namespace
