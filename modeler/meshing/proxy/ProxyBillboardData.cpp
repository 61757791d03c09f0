/*
 * Reads the billboard part of a run-time tree model into a plain view that borrows the model's
 * arrays, and answers which images can be drawn from it. FromMesh fills the view; IsUsable then
 * tests image 0 and the quarter-turn image through HasRectangle, so callers should ask it before
 * they index the rectangles.
 */
#include "meshing/proxy/ProxyBillboardData.h"

#include "Core/Core.h"
#include "assets/SMeshAsset.h"

int32_t ProxyBillboardData::QuarterTurnImage() const
{
    const int32_t nImage = m_nImageCount / 4;
    // With 8 images this gives 2, with 1 it gives 0. With none the cap gives -1, which
    // HasRectangle refuses.
    return nImage < m_nImageCount - 1 ? nImage : m_nImageCount - 1;
}

bool ProxyBillboardData::HasRectangle(int32_t nImage) const
{
    return nImage >= 0 && nImage < m_nRectangleCount && m_pRectangles != nullptr && m_pRotated != nullptr;
}

bool ProxyBillboardData::IsUsable() const
{
    return m_nImageCount > 0 && HasRectangle(0) && HasRectangle(QuarterTurnImage());
}

bool ProxyBillboardData::FromMesh(const SMeshAsset& mesh, ProxyBillboardData& data)
{
    if (!mesh.RunTimeModel)
        return false;
    const Verdaxion::STreeGeometry& geometry = mesh.RunTimeModel->GetGeometry();
    data = ProxyBillboardData();
    data.m_nImageCount = geometry.m_nNumBillboards > 0 ? geometry.m_nNumBillboards : 0;
    const bool bHasRectangles = geometry.m_pBillboardTexCoords != nullptr && geometry.m_pBillboardRotated != nullptr;
    // Without both arrays the count is 0, so HasRectangle fails for any image.
    data.m_nRectangleCount = bHasRectangles ? data.m_nImageCount : 0;
    data.m_pRectangles = geometry.m_pBillboardTexCoords;
    data.m_pRotated = geometry.m_pBillboardRotated;
    data.m_fWidth = geometry.m_afBillboardSize[0];
    data.m_fHeight = geometry.m_afBillboardSize[1];
    data.m_fBottom = geometry.m_afBillboardSize[2];
    // The run-time file's platform flag says its texture V was kept as stored.
    data.m_bFlipV = mesh.RunTimeModel->GetPlatformFlag();
    return true;
}
