#pragma once

#include <string>

// Initialises GLEW on the current context. Kept apart from the Qt GL headers,
// which cannot share a translation unit with glew.h.
bool LoadGlewOnCurrentContext(std::string& strError);
