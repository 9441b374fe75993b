/*
 * Checks which video file is chosen for a language code: the language's own if it exists as a
 * regular file among the assets, the English one otherwise.
 */
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "game/screens/HelpVideo.h"
#include "support/Files.h"
#include "support/RunConfig.h"
#include "support/TempDir.h"

TEST(HelpVideo, EachLanguageGetsItsOwnVideoWhereTheBuildMadeOneAndTheEnglishOneOtherwise) {
  const ::Test::TempDir assets;
  Engine::HeadlessBackend backend;
  Engine::Application app(backend, ::Test::RunWithAssets(assets.path()));
  ::Test::WriteBytes(assets / "ChimpTolvi.mp4", {1});
  ::Test::WriteBytes(assets / "ChimpTolvi_fr.mp4", {1});
  // A folder of the right name, so a check for mere existence would wrongly choose it.
  std::filesystem::create_directories(assets / "ChimpTolvi_it.mp4");
  // A code is part of the file's name, never a way into another folder.
  ::Test::WriteBytes(assets / "ChimpTolvi_.." / "fr.mp4", {1});
  // For "../fr" the plain joined path would be "ChimpTolvi_../fr.mp4", which exists above, so the
  // code itself must be refused.
  const std::pair<std::string, std::string> cases[] = {
      {"fr", "ChimpTolvi_fr.mp4"}, {"en", "ChimpTolvi.mp4"},    {"tr", "ChimpTolvi.mp4"},  // not made
      {"it", "ChimpTolvi.mp4"},                                                            // not a file
      {"", "ChimpTolvi.mp4"},      {"../fr", "ChimpTolvi.mp4"},
  };
  for (const auto& [code, file] : cases) EXPECT_EQ(HelpVideo::FileFor(code), file) << code;
}
