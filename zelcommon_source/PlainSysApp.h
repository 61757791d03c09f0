#pragma once

#include "PlainHostServices.h"
#include "ZelSysApp.h"

// The application of a program without a window (the model tools, the
// benchmarks, tests): it is its own tree-model host and answers as plain
// host services do; it copies no files and decodes no images. A subclass
// gives the identifiers and overrides what it serves.
class PlainSysApp : public ZelSysApp, public PlainHostServices
{
public:
    HostServices* GetTreeModelHost() override { return this; }
    bool CopyFile(const char* pSource, const char* pDestination) override;
    bool LoadImage(const char* pPath, bool bPadRows, int& nWidth, int& nHeight, int& nChannels,
                   unsigned char*& pPixels) override;
    unsigned char* ScaleImage(int nWidth, int nHeight, int nChannels, const unsigned char* pPixels, int nNewWidth,
                              int nNewHeight) override;
};
