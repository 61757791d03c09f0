#include "app/CompilerMain.h"

int main(int nArgc, char** apArgv)
{
    return CompilerMain(nArgc, apArgv);
}
