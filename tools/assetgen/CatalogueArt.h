#pragma once

#include "AssetWriter.h"

namespace AssetGen {

// Pictures of the invented games that the local stand-in of the catalogue service serves:
// "ServiceSample/<id>_<lang>.png", one per game and language it has a picture in.
struct CatalogueArt {
  static constexpr int WIDTH = 480;
  static constexpr int HEIGHT = 270;
  static void Generate(AssetWriter& writer);
};

}  // namespace AssetGen
