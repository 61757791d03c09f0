#include "import/SceneFileReading.h"

#include <unistd.h>

int main(int nArgc, char** apArgv)
{
    // Leaves without running exit handlers: the process exists for this one
    // reading, and the scene library leaks on some refused files, which a
    // leak check at exit would turn into a failed reading.
    _exit(RunSceneReaderProcess(nArgc, apArgv));
}
