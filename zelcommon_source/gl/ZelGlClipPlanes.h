#pragma once

// glDisable of GL_CLIP_PLANE0 to GL_CLIP_PLANE5; needs a current GL context.
void ZelDisableClipPlanes();
