#pragma once

#include <atomic>
#include <string>
#include <sys/types.h>
#include <thread>

// The launcher's end of the console pipe: a FIFO named for the child's
// process id (ConsolePipeName), readable by its owner alone, and the relay
// thread that copies what arrives to an output file descriptor in reads of
// up to 1,024 bytes, each written at once.
//
// The read end is opened before the child runs, so the child's writing open
// never waits for a reader; end of writing is no reason to stop, the
// launcher's word that the child has ended is: the relay then reads what is
// left and returns. A child that never opens the pipe therefore holds
// nothing up.
class CConsolePipe
{
public:
    static constexpr size_t kRelayBytes = 1024;

    explicit CConsolePipe(int nOutputFd) : m_nOutputFd(nOutputFd) {}
    // Stops the relay and removes the FIFO when still there.
    ~CConsolePipe();
    CConsolePipe(const CConsolePipe&) = delete;
    CConsolePipe& operator=(const CConsolePipe&) = delete;

    // Makes the FIFO with mode 0600 and opens its read end; false when
    // either fails (nothing is left behind then). A FIFO of the same name
    // left by an earlier run of this user is replaced; any other file there
    // makes it fail.
    bool Create(pid_t nChildId);
    const std::string& GetPath() const { return m_strPath; }
    // Starts the relay thread; false when no thread can be made.
    bool StartRelay();
    // Tells the relay that the child has ended, waits until it has copied
    // what is still in the pipe and joins it.
    void FinishRelay();
    // Closes the read end and removes the FIFO.
    void Close();

private:
    void Relay();
    // Writes all bytes unless the output has failed before; then discards.
    void Output(const char* pBytes, size_t nBytes);

    const int m_nOutputFd;
    bool m_bOutputBroken = false;
    std::string m_strPath;
    int m_nReadFd = -1;
    int m_anWake[2] = {-1, -1};
    std::atomic<bool> m_bChildEnded{false};
    std::thread m_relay;
};
