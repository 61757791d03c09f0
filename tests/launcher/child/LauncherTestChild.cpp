// A program for the launcher's tests to start in place of the Compiler. It
// joins the console pipe exactly as the Compiler does, then acts on its
// first argument:
//   args ...      prints each further argument as "[argument]" on a line
//   exit N        prints "bye" and ends with N
//   flood N       writes N bytes in one write, then "END\n" in a write of
//                 its own at the very end, and leaves without any clean-up
//   kill          prints "dying" and ends by SIGKILL
//   silent        does not join the pipe, sleeps 200 ms, ends with 5
//   stat          prints the pipe's permission bits and whether it is ours
//   touch PATH    makes the file (the run reached the program at all)
#include "app/ConsolePipeClient.h"
#include "Formats/ConsolePipeName.h"
#include "FloodText.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
void WriteAll(const std::string& strText)
{
    size_t nDone = 0;
    while (nDone < strText.size())
    {
        const ssize_t nWritten = write(STDOUT_FILENO, strText.data() + nDone, strText.size() - nDone);
        if (nWritten <= 0)
            _exit(99);
        nDone += static_cast<size_t>(nWritten);
    }
}
} // namespace

int main(int nArgc, char** apArgv)
{
    const std::string strMode = nArgc > 1 ? apArgv[1] : "";
    if (strMode == "silent")
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return 5;
    }
    if (strMode == "touch" && nArgc > 2)
    {
        std::ofstream(apArgv[2]) << "ran\n";
        return 0;
    }
    if (!ConnectStandardOutputToConsolePipe())
        return 98;
    if (strMode == "args")
    {
        for (int nArgument = 2; nArgument < nArgc; ++nArgument)
            WriteAll(std::string("[") + apArgv[nArgument] + "]\n");
        return 0;
    }
    if (strMode == "exit" && nArgc > 2)
    {
        WriteAll("bye\n");
        return std::atoi(apArgv[2]);
    }
    if (strMode == "flood" && nArgc > 2)
    {
        WriteAll(FloodText(static_cast<size_t>(std::atol(apArgv[2]))));
        WriteAll("END\n");
        _exit(0);
    }
    if (strMode == "kill")
    {
        WriteAll("dying\n");
        raise(SIGKILL);
    }
    if (strMode == "stat")
    {
        struct stat info;
        if (lstat(ConsolePipeName(getpid()).c_str(), &info) != 0)
            return 97;
        char acLine[64];
        std::snprintf(acLine, sizeof(acLine), "mode %o own %d\n", static_cast<unsigned>(info.st_mode & 07777),
                      info.st_uid == geteuid() ? 1 : 0);
        WriteAll(acLine);
        return 0;
    }
    return 96;
}
