#pragma once

#include "assets/SMeshAsset.h"
#include "imagetools/ShotMakerOwner.h"
#include "imagetools/SimplifyShotRenderer.h"
#include "imagetools/ui/COpenGLShotMaker.h"

#include <functional>

class CTreeDocument;

// The shot maker as the simplify dialog drives it: the dialog takes the
// widget over and talks to it through its shot-view interface.
class CSimplifyShotView : public COpenGLShotMaker, public SimplifyShotRenderer, private ShotMakerOwner
{
public:
    explicit CSimplifyShotView(CTreeDocument* pDocument, QWidget* pParent = nullptr);

    // The document's model is what the view draws.
    void SetModel(CTreeModel* pModel) override { (void)pModel; }
    void SetShotStoredCallback(std::function<void()> fnStored) override { m_fnStored = std::move(fnStored); }
    void SetSubject(const ZelVector3& vBase, const ZelMatrix3& matFrame, const ZelBox& bounds) override
    {
        COpenGLShotMaker::SetSubject(vBase, matFrame, bounds);
    }
    void ApplyViewState(const ShotViewState& state) override { COpenGLShotMaker::ApplyViewState(state); }
    ShotViewState GetViewState() const override { return COpenGLShotMaker::GetViewState(); }
    void SetCutoutSettings(bool bGenerateMesh, const CutoutSettings& settings) override
    {
        COpenGLShotMaker::SetCutoutSettings(bGenerateMesh, settings);
    }
    const SMeshAsset& GetCutoutMesh() const override;
    void Redraw() override { update(); }
    void SetResolution(int nPixels) override { COpenGLShotMaker::SetResolution(nPixels); }
    void SetNormalIntensity(float fIntensity) override { COpenGLShotMaker::SetNormalIntensity(fIntensity); }
    void SetBusy(bool bBusy) override { COpenGLShotMaker::SetBusy(bBusy); }
    bool RenderShot(const std::string& strPath, Channel eChannel) override
    {
        return COpenGLShotMaker::RenderShot(strPath, static_cast<int>(eChannel));
    }

private:
    void StoreCurrentShot() override;

    std::function<void()> m_fnStored;
    // The fitted card's levels, copied when asked for.
    mutable SMeshAsset m_cutoutMesh;
};
