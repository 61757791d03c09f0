#pragma once

#include "assets/SMeshAsset.h"
#include "geometry/CutoutSettings.h"
#include "imagetools/ShotViewState.h"

#include <functional>
#include <string>

class CTreeModel;
class ZelBox;
class ZelMatrix3;
struct ZelVector3;

// What the simplify tool asks of the view that shows one isolated node and
// renders it into image files. The tool holds it through this interface so
// that it is built and tested without GL.
class SimplifyShotRenderer
{
public:
    // Image channels of RenderShot.
    enum Channel
    {
        kDiffuse = 1,    // 32-bit with alpha
        kNormal = 2,     // 24-bit, normal intensity applied
        kSpecular = 3,   // kept in memory for the back-lit render
        kBackLitAlpha = 4 // writes the kept specular colours with a back-lit alpha, 32-bit
    };

    virtual ~SimplifyShotRenderer() = default;

    virtual void SetModel(CTreeModel* pModel) = 0;
    // Called after every repaint, so the current shot always holds what the view shows.
    virtual void SetShotStoredCallback(std::function<void()> fnStored) = 0;
    // The node's base point, its frame and its bounds; the view is fitted at the next redraw.
    virtual void SetSubject(const ZelVector3& vBase, const ZelMatrix3& matFrame, const ZelBox& bounds) = 0;
    virtual void ApplyViewState(const ShotViewState& state) = 0;
    virtual ShotViewState GetViewState() const = 0;
    // Stored, then a redraw.
    virtual void SetCutoutSettings(bool bGenerateMesh, const CutoutSettings& settings) = 0;
    // The mesh last fitted to what the view shows (no level when none).
    virtual const SMeshAsset& GetCutoutMesh() const = 0;
    virtual void Redraw() = 0;

    // Shot size in pixels, set before each shot.
    virtual void SetResolution(int nPixels) = 0;
    // Set only around the normal render; 1 keeps the normals.
    virtual void SetNormalIntensity(float fIntensity) = 0;
    // While busy, repaints do nothing.
    virtual void SetBusy(bool bBusy) = 0;
    // False, with the cause reported, when the render or the file write failed.
    virtual bool RenderShot(const std::string& strPath, Channel eChannel) = 0;
};
