#include "shell/ui/ModelerMain.h"

int main(int nArgc, char** apArgv)
{
    return ModelerMain(nArgc, apArgv);
}
