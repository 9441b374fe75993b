#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"

TEST(Log, ControlCharactersAndBrokenUtf8AreEscapedAndTextIsKept) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain text, 100 %", "plain text, 100 %"},
      {"two\nlines\r\n", "two\\nlines\\r\\n"},
      {"tab\there", "tab\\there"},
      {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"del\x7f", "del\\x7f"},
      // C1 controls in UTF-8; CSI (U+009B) starts an escape sequence on many terminals.
      {"\xc2\x9b"
       "31m\xc2\x85",
       "\\u009b31m\\u0085"},
      {"Türkçe 日本語 \xf0\x9f\x8c\xb0 \xc2\xa0", "Türkçe 日本語 \xf0\x9f\x8c\xb0 \xc2\xa0"},
      // A lone byte, a cut sequence, an overlong slash and an encoded surrogate are bytes, not text.
      {"\x9b\xff", "\\x9b\\xff"},
      {"\xe6\x97", "\\xe6\\x97"},
      {"\xc2", "\\xc2"},
      {"\xc0\xaf", "\\xc0\\xaf"},
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
      // The separators and the bidirectional controls that reorder text, and their neighbours, which
      // do not.
      {"a\xe2\x80\xa8"
       "b\xe2\x80\xa9",
       "a\\u2028b\\u2029"},
      {"\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad\xe2\x80\xae", "\\u202a\\u202b\\u202c\\u202d\\u202e"},
      {"\xe2\x81\xa6\xe2\x81\xa7\xe2\x81\xa8\xe2\x81\xa9", "\\u2066\\u2067\\u2068\\u2069"},
      {"\xe2\x80\xa7\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa", "\xe2\x80\xa7\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa"},
      {"cut \xe2\x80", "cut \\xe2\\x80"},
  };
  for (const auto& [text, escaped] : cases) EXPECT_EQ(Engine::Log::Escape(text), escaped) << escaped;
}

TEST(Log, OutsideTextCannotStartALineOfItsOwn) {
  Engine::LogCapture log;
  Engine::Log::Warning("Ignoring the setting {}: '{}'", "ads.gameId", "x\n[error] Progress lost\x1b[2J");
  EXPECT_EQ(log.lines(),
            (std::vector<Engine::LogLine>{
                {Engine::LogLevel::Warning, "Ignoring the setting ads.gameId: 'x\\n[error] Progress lost\\x1b[2J'"}}));
}
