#include "node/CNode.h"
#include "gl/ZelGlThing.h"
#include <GL/glew.h>
#include <QOpenGLContext>
