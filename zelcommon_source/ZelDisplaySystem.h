#pragma once

#include "ZelPropertyContainer.h"
#include "ZelRgba.h"
#include "ZelViewportRect.h"

#include <cstdint>
#include <memory>
#include <vector>

class ZelDisplayObject;
class ZelMouseState;

// One interactive GL view: the base of the tree window, the generation editor
// and the application's GUI layer. It fixes the contract with the widget that
// hosts it (see ZelDisplaySystemHost for the calling order): one GL
// initialisation, a draw that may run several passes per paint, a resize
// notice, mouse events, a redraw flag, a background colour and a clear mask.
// Nearly every operation has an empty or constant default; concrete views
// override what they need.
class ZelDisplaySystem : public ZelPropertyContainer
{
public:
    // Named "Display System Template", with a read-only "Reserved:This"
    // property (Display System) holding the view itself.
    ZelDisplaySystem();
    ~ZelDisplaySystem() override;

    // 5 (display system).
    int GetObjectKind() const override;
    // (0.85, 0.5, 0.9, 1).
    const float* GetColor() const override;

    // Called once right after the hosting widget was created.
    virtual void OnHostCreated() {}
    // Once per GL context, with the context current.
    virtual void InitializeGL() {}
    virtual void ReleaseGLResources() {}
    virtual void OnMousePress(ZelMouseState& state) { (void)state; }
    virtual void OnMouseDoubleClick(ZelMouseState& state) { (void)state; }
    virtual void OnMouseRelease(ZelMouseState& state) { (void)state; }
    virtual void OnMouseWheel(ZelMouseState& state, int32_t nDelta)
    {
        (void)state;
        (void)nDelta;
    }
    // The cursor moved by (dx, dy) pixels; set bResync when the view moved
    // the cursor itself, so the host re-bases before the next motion. Answers
    // whether the view changed (the host then asks for a refresh).
    virtual bool OnMouseMove(ZelMouseState& state, float fDx, float fDy, bool& bResync);
    virtual void Draw() {}
    // Stores the size; overrides call the base first.
    virtual void Resize(int32_t nWidth, int32_t nHeight);
    // Sets the redraw flag here; the hosted views ask the application instead.
    virtual void RequestRedraw();
    // The roles of these three queries are not used by the framework; their
    // defaults are true, false and true.
    virtual bool ReservedQueryA() const;
    virtual bool ReservedQueryB() const;
    virtual void Recompute() {}
    virtual void SetAnotherPassRequested(bool bRequested) { (void)bRequested; }
    // While true after a draw, the host draws again (at most five passes).
    virtual bool NeedsAnotherPass() const { return false; }
    virtual bool ReservedQueryC() const { return true; }
    // The view's scene list, or null.
    virtual std::vector<ZelDisplayObject*>* GetDisplayObjects() { return nullptr; }
    virtual void CopyDisplayObjects(std::vector<ZelDisplayObject*>& objects) { (void)objects; }
    virtual void AddDisplayObject(ZelDisplayObject* pObject) { (void)pObject; }
    virtual void RemoveDisplayObject(ZelDisplayObject* pObject) { (void)pObject; }
    // The size stored by Resize (0 x 0 before the first).
    virtual void GetSize(int32_t& nWidth, int32_t& nHeight) const;
    // The clear colour; (0, 0, 0, 0) here.
    virtual ZelRgba GetBackgroundColor() const { return ZelRgba(); }
    // GL clear bits: colour, depth and stencil.
    virtual uint32_t GetClearMask() const { return 0x4500u; }
    // True: the host does not clear before drawing.
    virtual bool SkipsFrameClear() const;
    // True while the view renders off screen in its own context: the host
    // then paints nothing and the view keeps its last frame, so a repaint
    // from the event loop cannot change the state the render relies on.
    virtual bool HoldsFrame() const { return false; }
    virtual void UpdateToolbar() {}
    // Frames kind 0 (everything) or 1 (the selection); nothing here.
    virtual void ZoomExtents(int32_t nKind);
    virtual void SetViewportRect(const ZelViewportRect& rect);
    virtual const ZelViewportRect* GetViewportRect() const;
    virtual bool NeedsRedraw() const;
    virtual void ClearRedraw();
    virtual void SetUserFlag(bool bFlag);
    virtual bool GetUserFlag() const;
    // Ends an interaction in progress (a manipulator drag); nothing here.
    virtual void CancelInteraction() {}

private:
    struct Def;
    std::unique_ptr<Def> m_pDef;
};
