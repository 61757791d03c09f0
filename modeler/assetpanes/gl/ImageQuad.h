#pragma once

// The square (-1, -1)..(1, 1) with texture coordinates 0..1, drawn in
// immediate mode: the image of every asset preview.
void DrawImageQuad();
