/*
 * Process entry point; the launcher's result becomes the exit code.
 */
#include "ConsoleLauncherMain.h"

int main(int nArgc, char** apArgv)
{
    return ConsoleLauncherMain(nArgc, apArgv);
}
