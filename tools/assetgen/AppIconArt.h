#pragma once

#include "AssetWriter.h"

namespace AssetGen {

// The icon a phone shows on its home screen for the installed page: Tolvi's face on the cream of the
// hazelnut's cap. "icon-N" is a rounded square of its own, for
// places that show an icon as it is; "maskable-512" fills the whole square so that the phone's own
// mask (a circle, a rounded square) can cut it.
class AppIconArt {
 public:
  static constexpr int SIZES[2] = {192, 512};
  static constexpr int MASKABLE_SIZE = 512;

  static void Generate(AssetWriter& writer);
};

}  // namespace AssetGen
