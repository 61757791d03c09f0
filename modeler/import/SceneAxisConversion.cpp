/*
 * Expresses a file's axis declaration as a signed permutation matrix and puts it in front of the
 * root's transform, so the nodes below inherit the change and no point is rewritten.
 */
#include "import/SceneAxisConversion.h"

#include "import/SImportedScene.h"

#include <cmath>

namespace
{
bool ValidAxis(int nAxis, int nSign)
{
    return nAxis >= 0 && nAxis <= 2 && (nSign == 1 || nSign == -1);
}

bool IsIdentity(const ZelMatrix4& m)
{
    for (int i = 0; i < 16; ++i)
    {
        // In a 4x4 array the diagonal sits at 0, 5, 10 and 15, the multiples of 5.
        if (m[i] != ((i % 5 == 0) ? 1.0f : 0.0f))
            return false;
    }
    return true;
}
} // namespace

bool AreSceneAxesValid(const SSceneAxes& axes)
{
    return ValidAxis(axes.UpAxis, axes.UpSign) && ValidAxis(axes.FrontAxis, axes.FrontSign) &&
           ValidAxis(axes.CoordAxis, axes.CoordSign) && axes.UpAxis != axes.FrontAxis &&
           axes.UpAxis != axes.CoordAxis && axes.FrontAxis != axes.CoordAxis;
}

ZelMatrix4 SceneAxisConversionMatrix(const SSceneAxes& axes)
{
    ZelMatrix4 m;
    if (!AreSceneAxesValid(axes))
        return m;
    for (int i = 0; i < 16; ++i)
        m[i] = 0.0f;
    m[15] = 1.0f;
    // A Y-up file with front +Z and right +X maps (x, y, z) to (x, -z, y).
    m.At(0, axes.CoordAxis) = static_cast<float>(axes.CoordSign);
    m.At(1, axes.FrontAxis) = static_cast<float>(-axes.FrontSign);
    m.At(2, axes.UpAxis) = static_cast<float>(axes.UpSign);
    return m;
}

bool ConvertSceneToZUp(SImportedScene& scene)
{
    const ZelMatrix4 conversion = SceneAxisConversionMatrix(scene.Axes);
    if (IsIdentity(conversion) || scene.Nodes.empty())
        return false;
    SSceneNode& root = scene.Nodes.front();
    root.Steps.insert(root.Steps.begin(), SSceneTransformStep{std::string(), conversion});
    for (std::vector<SSceneChannel>& channels : root.StackChannels)
    {
        // The insertion moved each root step up by one, so channels must follow or they would
        // drive the wrong step.
        for (SSceneChannel& channel : channels)
            ++channel.Step;
    }
    const double dUnitScale = scene.Axes.UnitScale;
    scene.Axes = SSceneAxes();
    // With the axes reset, a second call finds an identity conversion and changes nothing.
    scene.Axes.UnitScale = dUnitScale;
    return true;
}
