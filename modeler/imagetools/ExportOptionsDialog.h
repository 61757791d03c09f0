#pragma once

#include <cstdint>
#include <string>

// The values of the image-export options dialog: what the caller presets
// before a run and reads back after acceptance.
struct ExportImageOptions
{
    int nWidth = 512;
    int nHeight = 512;
    bool bKeepAspect = false;
    bool bAntialiasing = false;
    bool bAlpha = false;
    bool bStreak = false;
    bool bGround = false;
    // Red, green, blue.
    uint8_t auiBackground[3] = {160, 160, 164};
    double dTransmissionScalar = 1.0;
    bool bWind = false;
    double dFrameRate = 30.0;
    double dLength = 0.0;
    unsigned nFrames = 0;
    // The dialog was closed with "To clipboard".
    bool bToClipboard = false;
};

// The export-options dialog as the image exports drive it (the tree window's
// screenshots, sequences and material exports). One instance serves a whole
// run of the program; tests script it.
class ExportOptionsDialog
{
public:
    virtual ~ExportOptionsDialog() = default;

    virtual void SetOptions(const ExportImageOptions& options) = 0;
    virtual ExportImageOptions GetOptions() const = 0;
    // The window title, material mode, and the sequence box: shown with that
    // fixed frame count when nSequenceFrames > 0, hidden otherwise.
    virtual void Prepare(const std::string& strTitle, bool bMaterialMode, unsigned nSequenceFrames) = 0;
    // Runs the dialog modally; false when it was cancelled.
    virtual bool Run() = 0;
};
