#pragma once

#include <string>

// What a tree window asks of the main window that hosts it, beyond what the
// application object offers every scene object. The Modeler's main window
// implements it; a window without a shell asks nothing.
class CTreeWindowShell
{
public:
    virtual ~CTreeWindowShell() = default;
    // The property bar shows no object (a window going away must not stay in it).
    virtual void ResetPropertyBar() = 0;
    // The open-file dialog starting in the folder last used with the filter;
    // empty when the user cancels.
    virtual std::string GetOpenFileName(const std::string& strCaption, const std::string& strFilter) = 0;
    // Runs the application's ambient occlusion computation; nothing by default.
    virtual void ComputeAmbientOcclusion() {}
    // The save-file dialog starting at strStart (in the folder last used
    // with the filter when strStart has none); empty when cancelled or by default.
    virtual std::string GetSaveFileName(const std::string& strCaption, const std::string& strFilter,
                                        const std::string& strStart)
    {
        (void)strCaption;
        (void)strFilter;
        (void)strStart;
        return std::string();
    }
};
