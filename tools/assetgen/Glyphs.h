#pragma once

#include "Sdf.h"

namespace AssetGen {

// The pictograms of the buttons and small icons, drawn in one stroke weight. Each is designed in a
// box of 100 x 100 units around its centre and scaled to `size` pixels around `centre`.
namespace Glyphs {

Shape Speaker(Point centre, float size);
Shape SoundWaves(Point centre, float size);
Shape MuteCross(Point centre, float size);
// Two beamed eighth notes, and the same struck through for music that is off.
Shape MusicNotes(Point centre, float size);
Shape MusicNotesOff(Point centre, float size);
Shape ForwardArrow(Point centre, float size);
Shape RetryArrow(Point centre, float size);
Shape Video(Point centre, float size);
Shape Star(Point centre, float size);
Shape Grid(Point centre, float size);
Shape Cross(Point centre, float size);
Shape Lock(Point centre, float size);
Shape Clock(Point centre, float size);
Shape Check(Point centre, float size);

}  // namespace Glyphs

}  // namespace AssetGen
