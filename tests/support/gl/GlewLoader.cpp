#include "gl/GlewLoader.h"

#include <GL/glew.h>

bool LoadGlewOnCurrentContext(std::string& strError)
{
    glewExperimental = GL_TRUE;
    GLenum eGlew = glewInit();
    if (eGlew != GLEW_OK)
    {
        strError = std::string("glewInit: ") + reinterpret_cast<const char*>(glewGetErrorString(eGlew));
        return false;
    }
    glGetError(); // glewInit may leave GL_INVALID_ENUM behind on some drivers
    return true;
}
