#pragma once

class CCompileRenderer;
class CSettingsAtlas;

// What an interactive compile asks of the window's atlas view: the atlas it
// shows, whose trees stay loaded when hidden data is unloaded, and the
// renderer in the view's render context, which the compile renders in so
// that the textures it loads are the view's and no compile makes a context.
class CCompileView
{
public:
    virtual ~CCompileView() = default;

    // The shown atlas, or none.
    virtual const CSettingsAtlas* GetShownAtlas() const = 0;
    // Lives as long as the view; none when no GL context could be made.
    virtual CCompileRenderer* GetRenderer() = 0;
};
