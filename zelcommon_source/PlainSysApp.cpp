/*
 * Refuses file copies and image work by returning the failure value at once, without reading the
 * arguments.
 */
#include "PlainSysApp.h"

bool PlainSysApp::CopyFile(const char* pSource, const char* pDestination)
{
    (void)pSource;
    (void)pDestination;
    return false;
}

bool PlainSysApp::LoadImage(const char* pPath, bool bPadRows, int& nWidth, int& nHeight, int& nChannels,
                            unsigned char*& pPixels)
{
    (void)pPath;
    (void)bPadRows;
    (void)nWidth;
    (void)nHeight;
    (void)nChannels;
    (void)pPixels;
    // The size, channel and pixel outputs keep whatever the caller put in them, so they mean
    // nothing after false.
    return false;
}

unsigned char* PlainSysApp::ScaleImage(int nWidth, int nHeight, int nChannels, const unsigned char* pPixels,
                                       int nNewWidth, int nNewHeight)
{
    (void)nWidth;
    (void)nHeight;
    (void)nChannels;
    (void)pPixels;
    (void)nNewWidth;
    (void)nNewHeight;
    // No buffer is allocated, so the caller has nothing to free.
    return nullptr;
}
