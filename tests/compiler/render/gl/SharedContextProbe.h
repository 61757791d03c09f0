#pragma once

// Whether a texture name of the render context is a texture in another
// context that shares through Qt's global share context, as the atlas view's
// does. Kept apart from glew.h, which cannot share a translation unit with
// Qt's GL headers.
bool IsTextureSeenByAnotherContext(unsigned int uiTexture);
