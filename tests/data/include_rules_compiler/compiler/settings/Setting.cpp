// Broken: the settings reach up to the window.
#include "app/Window.h"
