#include "PassiveThreadWait.h"
#include "shell/ModelerCommandLine.h"
#include "shell/ui/ModelerMain.h"
#include "treewindow/ui/CTreeWindowMaker.h"

int main(int nArgc, char** apArgv)
{
    // The batch jobs draw between their parallel loops; idle workers must
    // sleep, not spin beside the GL driver. The window keeps spinning workers
    // for the quickest recompute.
    const SModelerCommandLine commandLine = ParseModelerCommandLine(nArgc, apArgv);
    if (!commandLine.m_bExit &&
        (!commandLine.m_bShowWindow || commandLine.m_bStoreProcess || commandLine.m_bDatabaseImages))
        RestartWithPassiveThreadWait(OwnProgramFile(), apArgv);
    // The main window shows its documents in the tree windows made here.
    CTreeWindowMaker maker;
    return ModelerMain(nArgc, apArgv, &maker);
}
