// Broken: the batch run reaches up to the window.
#include "app/Window.h"
