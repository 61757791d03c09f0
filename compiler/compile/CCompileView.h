#pragma once

class CSettingsAtlas;

// What an interactive compile asks of the window's atlas view: the atlas it
// shows, whose trees stay loaded when hidden data is unloaded.
class CCompileView
{
public:
    virtual ~CCompileView() = default;

    // The shown atlas, or none.
    virtual const CSettingsAtlas* GetShownAtlas() const = 0;
};
