#pragma once

// The mouse navigation scheme of the host's 3D views and generation editor.
class HostNavigationScheme
{
public:
    virtual ~HostNavigationScheme() = default;
    // The scheme: 0, 1 or 2.
    virtual int GetControlScheme() = 0;
    virtual bool IsRotateInput() = 0;
    virtual bool IsPanInput(bool bAlsoPlainMiddle) = 0;
    virtual bool IsZoomInput(bool bAlsoPlain) = 0;
    // Scheme 1 with Alt held.
    virtual bool IsAltNavigation() = 0;
    // Scheme 1 or 2 (the wheel direction is reversed).
    virtual bool UsesAlternateScheme() = 0;
    // Scheme 2 (the drag-zoom direction is reversed).
    virtual bool IsReversedScheme() = 0;
};
