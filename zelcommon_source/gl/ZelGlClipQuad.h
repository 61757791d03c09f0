#pragma once

// Draws one quad over the whole of clip space (-1 to 1 in x and y) with
// texture coordinates 0 to 1, in immediate mode with the current matrices
// and colour: a texture copied, scaled or blended over a whole target.
void DrawTexturedClipQuad();
