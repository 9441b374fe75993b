#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "game/screens/PanelAbout.h"
#include "support/TempDir.h"

TEST(PanelAbout, WrapKeepsEveryCharacterBreaksAtSpacesAndNeverSplitsACharacter) {
  struct Case {
    std::string text;
    std::size_t columns;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"short", 10, {"short"}},
      {"one two three four", 9, {"one two", "three", "four"}},
      // A word longer than a line is cut where the line ends.
      {"abcdefghijkl", 5, {"abcde", "fghij", "kl"}},
      // Blank lines and the file's own breaks stay; a Windows line end loses its carriage return.
      {"a\n\nb\r\nc", 5, {"a", "", "b", "c"}},
      // Counted in characters, not bytes: five two-byte letters fit a line of five.
      {"ǝǝǝǝǝǝ", 5, {"ǝǝǝǝǝ", "ǝ"}},
      {"汉字汉字汉字", 4, {"汉字汉字", "汉字"}},
  };
  for (const Case& c : cases) EXPECT_EQ(PanelAbout::Wrap(c.text, c.columns), c.lines) << c.text;
}

TEST(PanelAbout, TheIndexKeepsWellFormedRowsOnlyAndNamesNoFileOutsideItsFolder) {
  const ::Test::TempDir folder;
  std::ofstream(folder.path() / "index.txt") << "sdl2.txt\tSDL2\tzlib\n"
                                                "\n"
                                                "../secret.txt\tSecret\tnone\n"
                                                "/etc/passwd\tPasswords\tnone\n"
                                                "missing-fields.txt\tName only\n"
                                                "fmt.txt\t{fmt}\tMIT\n";
  Engine::LogCapture log;
  const std::vector<PanelAbout::Library> libraries = PanelAbout::ReadIndex(folder.path());
  ASSERT_EQ(libraries.size(), 2u);
  EXPECT_EQ(libraries[0].file, "sdl2.txt");
  EXPECT_EQ(libraries[0].name, "SDL2");
  EXPECT_EQ(libraries[0].licence, "zlib");
  EXPECT_EQ(libraries[1].name, "{fmt}");
  EXPECT_EQ(log.Count("left out"), 3) << "one warning for each row left out";
}
