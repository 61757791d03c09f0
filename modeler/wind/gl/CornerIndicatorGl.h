#pragma once

// Ends the drawing of a corner indicator (the wind fan's, the axis gizmo's):
// pops the attributes pushed for its own drawing and its projection and
// modelview matrices, and gives back the full depth range.
void EndCornerIndicator();
