#pragma once

#include <cstdint>

namespace Verdaxion
{

// File access of the core library. One default instance exists for the whole
// process; a host may put its own implementation in its place (SetFileSystem).
class CFileSystem
{
public:
    // Heap flags of LoadFile.
    static const int        c_nSharedBlock = 0;     // a shared temporary block (CSharedHeapBlock)
    static const int        c_nCoreHeap = 1;        // the accounted core heap

    virtual                 ~CFileSystem();

    // True when the file opens for reading.
    virtual bool            FileExists(const char* pPath);
    // Size in bytes; 0 when the file does not open. Files of 2 GiB or more
    // are refused (0, with a message): sizes are signed 32-bit counts.
    virtual int32_t         FileSize(const char* pPath);
    // The whole file in a buffer of exactly its size, or null (with a message).
    virtual unsigned char*  LoadFile(const char* pPath, int nHeapFlag);
    // Gives back a buffer from LoadFile; nothing for null.
    virtual void            Release(unsigned char* pBuffer);
    // 3 when either time cannot be read, 1 when A is older, 2 when B is older, 0 when equal.
    virtual int             CompareFileTimes(const char* pPathA, const char* pPathB);
};

// The instance that exists from start-up.
CFileSystem&                DefaultFileSystem();
// The file system in use.
CFileSystem*                GetFileSystem();
// Puts a host's file system in use; null goes back to the default instance.
void                        SetFileSystem(CFileSystem* pFileSystem);

} // namespace Verdaxion
