/*
 * Adapts the OpenGL shot maker to the interface the simplify dialog drives, filling a mesh asset
 * with cutout levels on request and passing store requests to a callback.
 */
#include "imagetools/ui/CSimplifyShotView.h"

#include <algorithm>

CSimplifyShotView::CSimplifyShotView(CTreeDocument* pDocument, QWidget* pParent) : COpenGLShotMaker(pParent)
{
    SetTreeWindow(pDocument);
    SetOwner(this);
}

const SMeshAsset& CSimplifyShotView::GetCutoutMesh() const
{
    // Starting from an empty asset keeps levels of an earlier, longer result from surviving.
    m_cutoutMesh = SMeshAsset();
    const std::vector<SMeshLod>& vLevels = GetCutoutGeometry().GetMesh();
    const size_t nLevels = std::min(vLevels.size(), static_cast<size_t>(SMeshAsset::kLodCount));
    std::copy_n(vLevels.begin(), nLevels, m_cutoutMesh.Lods);
    return m_cutoutMesh;
}

void CSimplifyShotView::StoreCurrentShot()
{
    if (m_fnStored)
        m_fnStored();
}
