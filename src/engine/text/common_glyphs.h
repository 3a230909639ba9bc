// A glyph's picture is made when it is first drawn, so a screen full of new letters would hold up its first frame.
#pragma once

namespace tidemates {

// Makes the pictures of the next few common letters. Called once a frame, it is done before the launch is, and gives
// false from then on.
bool PrepareCommonGlyphs();

}  // namespace tidemates
