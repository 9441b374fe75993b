#pragma once

namespace ZV::Utility {

// What the safe area asks of the game about the ad banner's strip.
class SafeAreaDelegate {
 public:
  virtual ~SafeAreaDelegate() = default;
  virtual bool IsAdAvailable() = 0;
  // Height of the strip kept free for the banner, in screen pixels.
  virtual float GetAdHeight() = 0;
  // True: the strip is at the top edge; false: at the bottom edge.
  virtual bool IsBannerTop() = 0;
};

}  // namespace ZV::Utility
