#include "app/BannerStrip.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ads/SimulatedAdNetwork.h"

using namespace Engine;

void BannerStrip::Start() { Apply(); }

void BannerStrip::Update() { Apply(); }

void BannerStrip::Apply() {
  // The ads' controller places the banner at the top centre of the safe area; a network that cannot
  // show one (unsupported, or banners switched off in the simulation) leaves the whole area.
  const SimulatedAdNetwork* ads = network.get();
  const bool banners = ads && ads->isSupported() && ads->simulation.banner;
  const float depth = banners ? SimulatedAdNetwork::BANNER_SIZE.y : 0;
  if (depth == _depth) return;
  _depth = depth;
  rectTransform()->Stretch(0, 0, 0, depth);
}
