// A mesh force's share of the raw exports: the block of the raw LOD geometry
// file and the "Geometry" element of a raw tree document. The skin writer
// writes the geometry; the force adds its kind, material and names.

#include "forces/CForceObject.h"

#include "ZelMasterXMLInterface.h"
#include "ZelMatrix4.h"
#include "ZelProperty.h"
#include "HostServices.h"
#include "assets/CAssets.h"
#include "node/ForceModel.h"
#include "node/NodeSkinRawExport.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace
{

// Both exports use it: as the first string of the binary block and as the "Type" attribute of the
// element.
const char* const kKindTag = "Mesh";

// The low byte goes first whatever the machine's byte order, so 258 is stored as 2, 1, 0, 0.
void PutU32(std::vector<unsigned char>& vOut, std::uint32_t u)
{
    for (int k = 0; k < 4; ++k)
        vOut.push_back(static_cast<unsigned char>(u >> (8 * k)));
}

// A string of the geometry file: its length, then its bytes.
void PutString(std::vector<unsigned char>& vOut, const std::string& str)
{
    // The length counts bytes and no terminator follows, so an empty string is just four zero
    // bytes.
    PutU32(vOut, static_cast<std::uint32_t>(str.size()));
    vOut.insert(vOut.end(), str.begin(), str.end());
}

// The matrix must hold a rotation only, since TransformPoint would add a translation to the
// direction.
ZelVector3 Turned(const ZelMatrix4& matRotation, const float* pVector)
{
    return Normalised(matRotation.TransformPoint(ZelVector3::Load(pVector)));
}

} // namespace

// The order of the tests matters: nLod is tested for being negative before its cast to size_t, and
// against the list size before the list is indexed. A force with a material number below 1 exports
// nothing.
bool CForceObject::MayExportPiece(int nLod) const
{
    return IsShownInModel() && MaterialId() >= 1 && nLod >= 0 && static_cast<size_t>(nLod) < m_vLods.size() &&
           m_vLods[static_cast<size_t>(nLod)].m_cSkin.GetTriangleCount() > 0;
}

void CForceObject::PrepareExport()
{
    // Nothing draws in batch mode, so nothing else builds the pieces.
    HostServices& host = GetHostServices();
    if (host.IsBatchMode() && IsIncludedInModel(true))
        RebuildLodMeshes();
}

// A null name becomes an empty string. Only spaces are replaced: "Old Wall 2" becomes
// "Old_Wall_2".
std::string CForceObject::ExportName() const
{
    std::string str = GetName() != nullptr ? GetName() : "";
    std::replace(str.begin(), str.end(), ' ', '_');
    return str;
}

// The force's material id is looked up in the model's material cache; without a model the number
// is 0.
int CForceObject::ExportMaterialNumber()
{
    return m_pTreeModel != nullptr ? m_pTreeModel->GetAssets().LookupMaterialCacheEntry(MaterialId(), false, false)
                                   : 0;
}

// nLod is not checked here, so callers must have asked MayExportPiece first. The local-space skin
// is assigned to out and then changed there in place.
void CForceObject::MakeExportPiece(int nLod, NodeSkin& out) const
{
    out = m_vLods[static_cast<size_t>(nLod)].m_cSkin;
    const ZelMatrix4 matLocal = GetLocalMatrix();
    // Directions get a matrix with the rotation alone, because any offset or scale in matLocal
    // would bend them.
    ZelMatrix4 matRotation;
    matRotation.SetIdentity();
    matRotation.RotateAxisAngle(GetRotation());
    NodeSkinVertex* pVertices = out.GetVertices();
    // Without a vertex array the count is 0, which skips both the loop and the shading pass.
    const std::uint32_t n = pVertices != nullptr ? out.GetVertexCount() : 0;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        NodeSkinVertex& v = pVertices[i];
        matLocal.TransformPoint(ZelVector3::Load(v.m_afPosition)).Store(v.m_afPosition);
        matLocal.TransformPoint(ZelVector3::Load(v.m_afLodPosition)).Store(v.m_afLodPosition);
        Turned(matRotation, v.m_afNormal).Store(v.m_afNormal);
        Turned(matRotation, v.m_afTangent).Store(v.m_afTangent);
        Turned(matRotation, v.m_afBinormal).Store(v.m_afBinormal);
    }

    // The shading factor of every vertex from its occlusion record and the
    // force's occlusion values, as drawing computes it.
    ZelBox box;
    out.SetRenderInfo(false, static_cast<float>(m_props.m_pAoOffset->GetFloat()),
                      static_cast<float>(m_props.m_pAoContrast->GetFloat()),
                      static_cast<float>(m_props.m_pAoMin->GetFloat()),
                      static_cast<float>(m_props.m_pAoMax->GetFloat()), box, false);
    std::vector<NodeSkinVertex> vShaded(n);
    if (n > 0)
        out.CopyToRenderBatch(vShaded.data(), box, false, false);
}

bool CForceObject::WriteRawGeometry(std::FILE* pFile)
{
    // This has to come before MayExportPiece, whose triangle count would otherwise be taken from
    // pieces not yet built in batch mode.
    PrepareExport();
    if (pFile == nullptr || !MayExportPiece(0))
        return false;

    NodeSkin piece;
    MakeExportPiece(0, piece);
    const std::string strName = ExportName();
    std::vector<unsigned char> vHeader;
    // The fields carry no tags, so their order is the format: kind, material number, the name
    // twice, then an empty string.
    PutString(vHeader, kKindTag);
    PutU32(vHeader, static_cast<std::uint32_t>(ExportMaterialNumber()));
    PutString(vHeader, strName);
    PutString(vHeader, strName);
    PutString(vHeader, std::string());
    if (std::fwrite(vHeader.data(), 1, vHeader.size(), pFile) != vHeader.size())
    {
        ZelPrintf(&GetHostServices(), "<error> The raw geometry file could not be written.\n");
        return false;
    }
    return NodeSkinRawExport::WriteRawGeometry(GetHostServices(), piece, pFile, false);
}

// Returns the number of elements written, 0 or 1. A level that may not be exported opens no
// element.
int CForceObject::WriteGeometryElement(ZelMasterXMLInterface& xml, int nLod)
{
    PrepareExport();
    if (!MayExportPiece(nLod))
        return 0;

    NodeSkin piece;
    MakeExportPiece(nLod, piece);
    const std::string strName = ExportName();
    if (!xml.AddChild("Geometry"))
    {
        ZelPrintf(&GetHostServices(), "<error> The raw geometry of force '%s' could not be written.\n", GetName());
        return 0;
    }
    xml.WriteAttributeString("Type", kKindTag);
    xml.WriteAttributeInt("MaterialID", ExportMaterialNumber());
    xml.WriteAttributeString("Generator", strName);
    xml.WriteAttributeString("Node", strName);
    NodeSkinRawExport::WriteRawText(GetHostServices(), piece, xml, false, false);
    // Balances AddChild, so the caller's place in the document is the same as before.
    xml.ToParent();
    return 1;
}
