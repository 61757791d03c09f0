#pragma once

#include <cstdint>

// What the tree window's pointer handling asks of the window around it.
class TreeWindowPointerHost
{
public:
    virtual ~TreeWindowPointerHost() = default;
    // Right clicks on the slider, the wind column, the light corner and
    // elsewhere in the view.
    virtual void ShowLodMenu() = 0;
    virtual void ShowWindMenu() = 0;
    virtual void ShowLightClipboardMenu() = 0;
    virtual void ShowViewportContextMenu() = 0;
    // The slider's value (1 at the top) for the model's manual level of detail.
    virtual void SetManualLod(float fValue) = 0;
    virtual uint32_t GetViewWidth() const = 0;
    virtual uint32_t GetViewHeight() const = 0;
    virtual void SetAnotherPassRequested(bool bRequested) = 0;
    virtual bool IsSpaceBarNavigation() const = 0;
};
