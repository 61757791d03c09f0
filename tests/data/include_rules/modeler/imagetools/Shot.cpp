#include "assetpanes/Pane.h" // broken: imagetools includes assetpanes of its own layer
