#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace {

std::map<std::string, std::vector<std::uint8_t>> Generate(const std::filesystem::path& folder) {
  const auto result = ::Test::ChildProcess::Run({std::string(TOLVU_BIN_DIR) + "/tolvu-assetgen", folder.string()});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  std::map<std::string, std::vector<std::uint8_t>> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file())
      files[std::filesystem::relative(entry.path(), folder).string()] = ::Test::ReadBytes(entry.path());
  }
  return files;
}

// The art and sounds are made at build time from their recipe: two runs give the same bytes, so a
// build, the help video and the screenshots made from it never depend on when or where they ran.
TEST(AssetGenerator, WritesTheSameBytesOnEveryRun) {
  ::Test::TempDir folder{"tolvu-assetgen"};
  const auto first = Generate(folder / "first");
  const auto second = Generate(folder / "second");
  ASSERT_FALSE(first.empty());
  for (const char* made : {"Images/mascot.png", "Images/mascot_cheer.png", "Images/wordmark.png",
                           "Icons/menu_icon_11_locked.png", "AppIcon/icon-192.png", "Images/slot_back.png"})
    EXPECT_TRUE(first.contains(made)) << made;
  ASSERT_EQ(first.size(), second.size());
  for (const auto& [name, bytes] : first) {
    const auto other = second.find(name);
    ASSERT_NE(other, second.end()) << name;
    EXPECT_TRUE(bytes == other->second) << name << " differs between two runs";
  }
}

}  // namespace
