#pragma once

// True while some GL context is current on this thread: objects destroyed
// outside drawing (a model closed after its view) free GL objects only then.
bool ZelIsGlContextCurrent();
