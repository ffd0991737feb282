#pragma once
// Anti-aliased lines drawn by blending the line colour into the pixels
// already on a surface, and the rounding the chart painters share.
#include <cstdint>

#include "controls/canvas.h"

namespace luvaro {

// v to the nearest integer, halves to the even neighbour.
std::int32_t nearest(double v);

// Per channel nearest(a * f + b * (1 - f)); a and b plain RGB values.
colour_t blend_colour(colour_t a, colour_t b, float f);

// An anti-aliased line from (x1, y1) towards (x2, y2): one step per whole
// pixel along the major axis, starting at the first pixel boundary after
// (x1, y1); each step splits the colour between the two pixels across the
// line. A line shorter than one pixel along its major axis, and a line with a
// coordinate that is not a finite number, draws nothing; pixels off the
// surface are skipped.
void draw_aa_line(colour_t colour, canvas& target, float x1, float y1, float x2, float y2);

}  // namespace luvaro
