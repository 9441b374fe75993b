/*
 * Paints two white marks, a ring over a soft shadow and a plain square frame, and gives the frame
 * its slice borders.
 */
#include "FeedbackArt.h"

namespace AssetGen {

void FeedbackArt::Generate(AssetWriter& writer) {
  {
    const float half = static_cast<float>(RING_SIZE) / 2.0f;
    Canvas canvas(RING_SIZE, RING_SIZE);
    // At 256 pixels the radius is 102.4 and the half width 8.96, so about 16 pixels stay free
    // outside the ring for its shadow.
    const Shape ring =
        Sdf::Ring({half, half}, 0.4f * static_cast<float>(RING_SIZE), 0.035f * static_cast<float>(RING_SIZE));
    const Mask coverage = Mask::FromShape(RING_SIZE, RING_SIZE, ring);
    canvas.Shadow(coverage, 0, 4, 4.0f, 0.35f);
    canvas.Paint(coverage, Palette::WHITE);
    writer.Image("Images/ring_mark", canvas);
  }
  {
    // A frame 6 pixels wide with corners of 10: the slices keep both at one canvas unit a pixel.
    const float half = static_cast<float>(OUTLINE_SIZE) / 2.0f;
    Canvas canvas(OUTLINE_SIZE, OUTLINE_SIZE);
    const Shape outer = Sdf::RoundedBox({half, half}, half, half, 10.0f);
    const Shape inner = Sdf::RoundedBox({half, half}, half - 6.0f, half - 6.0f, 5.0f);
    canvas.Paint(Sdf::Subtract(outer, inner), Palette::WHITE);
    writer.Image("Images/outline", canvas);
    // Borders of 16 enclose the corners of 10 whole, leaving 32 of the 64 pixels to stretch.
    writer.SliceBorders("Images/outline", 16, 16, 16, 16);
  }
}

}  // namespace AssetGen
