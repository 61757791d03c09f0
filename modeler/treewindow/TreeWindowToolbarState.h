#pragma once

// Whether the window's ribbon is refreshing its check states: the toggle
// slots its buttons reach then return at once.
class TreeWindowToolbarState
{
public:
    virtual ~TreeWindowToolbarState() = default;
    virtual bool IsUpdatingToolbar() const = 0;
};
