#include "shell/ui/ModelerMain.h"
#include "treewindow/ui/CTreeWindowMaker.h"

int main(int nArgc, char** apArgv)
{
    // The main window shows its documents in the tree windows made here.
    CTreeWindowMaker maker;
    return ModelerMain(nArgc, apArgv, &maker);
}
