#pragma once
#include <GL/glew.h>
#include "ZelBox.h"
