#pragma once

// The GL queries of the shot surface, kept apart from its Qt context code
// (Qt's GL headers and GLEW's cannot meet in one file).
namespace ShotSurfaceGl
{
// The largest side the current context renders off-screen.
int MaximumSide();
int CurrentFramebuffer();
void BindFramebuffer(int nFramebuffer);
} // namespace ShotSurfaceGl
