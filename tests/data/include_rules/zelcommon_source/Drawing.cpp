#include "ZelBox.h"
#include <GL/gl.h> // broken: GL header in zel
#include <vector>
