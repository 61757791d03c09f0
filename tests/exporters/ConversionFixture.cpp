/*
 * Assembles raw trees step by step and records failed core assertions. Items refer to materials by
 * index only, so a test adds the materials itself. Recorders share one message list and one
 * program-wide handler: creating one empties the list, destroying one restores the previous
 * handler, so nested recorders lose the outer one's messages.
 */
#include "ConversionFixture.h"

#include "RawTreeFixture.h"

namespace ConversionTest
{

namespace
{
std::vector<std::string> g_vAssertMessages;

void RecordAssert(const char* pMessage, const char*, int)
{
    g_vAssertMessages.push_back(pMessage ? pMessage : "");
}
} // namespace

SRawMaterial NamedMaterial(const std::string& strName, uint32_t uiDiffuse)
{
    SRawMaterial sMaterial;
    sMaterial.m_strName = strName;
    sMaterial.m_uiDiffuse = uiDiffuse;
    return sMaterial;
}

VerdaxionExporter::SGeometry& AddItem(SRawTree& sRawTree, size_t nLod, ERawGeometryKind eKind, uint32_t uiMaterial,
                                      uint32_t nVertices)
{
    // Adding to LOD 2 of an empty tree creates LODs 0 to 2, the first two empty.
    if (sRawTree.m_aLods.size() <= nLod)
        sRawTree.m_aLods.resize(nLod + 1);
    VerdaxionExporter::SGeometry sItem = MakeRawGeometry(eKind, int32_t(uiMaterial), nVertices);
    sItem.m_uiMaterialIndex = uiMaterial;
    std::vector<VerdaxionExporter::SGeometry>& vList = *sRawTree.m_aLods[nLod].GeometryList(eKind);
    vList.push_back(std::move(sItem));
    // The reference lasts only until the next item is added to the same list, which may move the
    // elements.
    return vList.back();
}

void SetFreshStates(Verdaxion::STreeData70& sTree, size_t nCount)
{
    sTree.m_v3dRenderStates.assign(nCount, Verdaxion::STreeData70::NewRenderState());
}

CAssertRecorder::CAssertRecorder()
    : m_pPrevious(Verdaxion::SetCoreAssertHandler(RecordAssert))
{
    g_vAssertMessages.clear();
}

CAssertRecorder::~CAssertRecorder()
{
    Verdaxion::SetCoreAssertHandler(m_pPrevious);
}

const std::vector<std::string>& CAssertRecorder::Messages() const
{
    return g_vAssertMessages;
}

} // namespace ConversionTest
