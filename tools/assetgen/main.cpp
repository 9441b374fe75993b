// Writes the game's generated art and sounds: tolvu-assetgen OUTDIR [--font FILE]

#include <fmt/format.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "AppIconArt.h"
#include "AssetWriter.h"
#include "BackgroundArt.h"
#include "ButtonArt.h"
#include "CatalogueArt.h"
#include "ChapterIconArt.h"
#include "FeedbackArt.h"
#include "FlagArt.h"
#include "GlyphFont.h"
#include "HazelnutArt.h"
#include "MascotArt.h"
#include "MusicSet.h"
#include "NumberArt.h"
#include "SoundSet.h"

// Turns a command line into a set of generated resources: the arguments give the output folder and
// perhaps a font file, and one AssetWriter, handed to each generator in turn, collects what they
// produce. The arguments and the font are checked before the writer is made, so a bad call ends
// before any generator runs. Exit code 2 means a wrong command line, 1 a font or writer failure.
int main(int argc, char** argv) {
  using namespace AssetGen;
  std::optional<std::string> outputFolder;
  std::optional<std::string> fontPath;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--font" && i + 1 < argc) {
      fontPath = argv[++i];
    } else if (!argument.starts_with("-") && !outputFolder) {
      outputFolder = std::string(argument);
    } else {
      // A second folder, an unknown option or `--font` as the last argument ends up here; dropping
      // the folder makes the check after the loop print the usage.
      outputFolder.reset();
      break;
    }
  }
  if (!outputFolder) {
    fmt::print(stderr, "usage: tolvu-assetgen OUTDIR [--font FILE]\n");
    return 2;
  }
  if (!fontPath) fontPath = GlyphFont::FindBoldSans();
  if (!fontPath) {
    fmt::print(stderr, "tolvu-assetgen: DejaVu Sans Bold not found through fontconfig (package fonts-dejavu-core)\n");
    return 1;
  }
  std::optional<GlyphFont> font = GlyphFont::Load(*fontPath);
  if (!font || !font->Has('9') || !font->Has('?')) {
    fmt::print(stderr, "tolvu-assetgen: {} is not a usable TrueType font\n", *fontPath);
    return 1;
  }

  AssetWriter writer(*outputFolder);
  NumberArt::Generate(writer, *font);
  ChapterIconArt::Generate(writer);
  ButtonArt::Generate(writer, *font);
  BackgroundArt::Generate(writer);
  FeedbackArt::Generate(writer);
  HazelnutArt::Generate(writer);
  MascotArt::Generate(writer, *font);
  FlagArt::Generate(writer);
  SoundSet::Generate(writer);
  MusicSet::Generate(writer);
  CatalogueArt::Generate(writer);
  AppIconArt::Generate(writer);
  writer.WritePictureList();
  // Nothing is returned by the generators; their failures are read once, from the writer they
  // share.
  if (writer.failed()) return 1;
  fmt::print("tolvu-assetgen: {} resources written to {}\n", writer.written(), *outputFolder);
  return 0;
}
