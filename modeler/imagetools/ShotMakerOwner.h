#pragma once

// What the shot maker asks of the tool that hosts it (the simplify dialog):
// after every repaint the host stores the current view into its shot.
class ShotMakerOwner
{
public:
    virtual ~ShotMakerOwner() = default;
    virtual void StoreCurrentShot() = 0;
};
