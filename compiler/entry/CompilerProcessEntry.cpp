#include "PassiveThreadWait.h"
#include "app/CompilerMain.h"
#include "app/CompilerSwitches.h"

int main(int nArgc, char** apArgv)
{
    // A batch compile draws between its parallel loops; idle workers must
    // sleep, not spin beside the GL driver.
    if (ParseCompilerSwitches(nArgc, apArgv).IsBatch())
        RestartWithPassiveThreadWait(OwnProgramFile(), apArgv);
    return CompilerMain(nArgc, apArgv);
}
