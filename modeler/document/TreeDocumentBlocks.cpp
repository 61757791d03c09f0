// The blocks under the model file's root that are no objects: dialog
// settings, the view's draw state, and two snapshots for other readers.
// Each operation leaves the cursor where it found it; a reader does nothing
// when its block is missing.
#include "document/TreeDocument.h"

#include "ZelMasterXMLInterface.h"
#include "forces/CCollisionObject.h"
#include "model/UnwrapSettings.h"

namespace
{
// Text no element holds: tells a missing element from any value.
const char* const kMissing = "&$UNKNOWN&$";

const int kDefaultDrawFlagsText = -481; // the initial draw flags printed as "%d"

void WritePoint(ZelMasterXMLInterface& xml, const char* pName, const ZelVector3& vPoint)
{
    xml.AddChild(pName);
    xml.WriteAttributeFloat("X", vPoint.x);
    xml.WriteAttributeFloat("Y", vPoint.y);
    xml.WriteAttributeFloat("Z", vPoint.z);
    xml.ToParent();
}
} // namespace

void CTreeDocument::WriteStatistics(ZelMasterXMLInterface& xml)
{
    // The model gathers no whole-tree draw statistics yet, so there are no
    // triangle counts to sum.
    const int nTotalTriangles = 0;
    xml.AddChild("Statistics");
    xml.WriteInt("TotalTriangles", nTotalTriangles);
    xml.ToParent();
}

void CTreeDocument::WriteCoreCollisionObjects(ZelMasterXMLInterface& xml)
{
    xml.AddChild("CoreCollisionObjects");
    for (const CCollisionObject* pObject : m_cTreeModel.GetCollisionObjects())
    {
        ZelVector3 vFirst;
        ZelVector3 vSecond;
        float fRadius = 0.0f;
        bool bCapsule = false;
        std::string strUserData;
        pObject->GetShape(vFirst, fRadius, bCapsule, vSecond, strUserData);

        xml.AddChild(bCapsule ? "Capsule" : "Sphere");
        WritePoint(xml, "Position", vFirst);
        if (bCapsule)
            WritePoint(xml, "Position2", vSecond);
        xml.WriteFloat("Radius", fRadius);
        if (!strUserData.empty())
            xml.WriteString("UserData", strUserData);
        xml.ToParent();
    }
    xml.ToParent();
}

void CTreeDocument::SerializeAmbientOcclusionDialog(ZelMasterXMLInterface& xml, bool bWrite)
{
    AmbientOcclusionSettings& settings = m_cTreeModel.GetAmbientOcclusionSettings();
    if (bWrite)
    {
        xml.AddChild("AmbientOcclusionDialog");
        xml.WriteInt("Samples", settings.m_nSamples);
        xml.WriteFloat("BlurPercentage", settings.m_fBlur);
        xml.WriteFloat("GlobalOffset", settings.m_fGlobalOffset);
        xml.WriteFloat("SkyInfluence", settings.m_fSkyInfluence);
        xml.WriteFloat("GroundEffect", settings.m_fGroundEffect);
        xml.WriteFloat("GroundHeight", settings.m_fGroundHeight);
        xml.ToParent();
        return;
    }

    if (!xml.ToChild("AmbientOcclusionDialog"))
        return;
    settings.m_nSamples = xml.ReadInt("Samples", settings.m_nSamples);
    // Older files hold the blur as a percentage; the fraction wins when both are there.
    if (xml.ReadString("Blur", kMissing) != kMissing)
        settings.m_fBlur = xml.ReadFloat("Blur", 0.0f) / 100.0f;
    settings.m_fBlur = xml.ReadFloat("BlurPercentage", settings.m_fBlur);
    settings.m_fGlobalOffset = xml.ReadFloat("GlobalOffset", settings.m_fGlobalOffset);
    settings.m_fSkyInfluence = xml.ReadFloat("SkyInfluence", settings.m_fSkyInfluence);
    settings.m_fGroundEffect = xml.ReadFloat("GroundEffect", settings.m_fGroundEffect);
    settings.m_fGroundHeight = xml.ReadFloat("GroundHeight", settings.m_fGroundHeight);
    xml.ToParent();
}

void CTreeDocument::SerializeCollisionDialog(ZelMasterXMLInterface& xml, bool bWrite)
{
    SCollisionGenerationParams& params = m_cTreeModel.GetCollisionGenerationParams();
    if (bWrite)
    {
        // The element order is the dialog's, not the record's.
        xml.AddChild("GenerateCollisionDialog");
        xml.WriteBool("ClearExisting", params.m_bClearExisting);
        xml.WriteBool("Capsules", params.m_bCapsules);
        xml.WriteInt("BranchCapsules", params.m_nBranchCapsules);
        xml.WriteFloat("EncompassPercentage", params.m_fEncompassPercentage);
        xml.WriteBool("Spheres", params.m_bSpheres);
        xml.WriteInt("LeafSpheres", params.m_nLeafSpheres);
        xml.WriteFloat("LeafEncompassPercentage", params.m_fLeafEncompassPercentage);
        xml.WriteBool("SphereLeaves", params.m_bSphereLeaves);
        xml.WriteBool("SphereForces", params.m_bSphereForces);
        xml.WriteBool("SphereZones", params.m_bSphereZones);
        xml.ToParent();
        return;
    }

    if (!xml.ToChild("GenerateCollisionDialog"))
        return;
    params.m_bClearExisting = xml.ReadBool("ClearExisting", params.m_bClearExisting);
    params.m_bCapsules = xml.ReadBool("Capsules", params.m_bCapsules);
    params.m_nBranchCapsules = xml.ReadInt("BranchCapsules", params.m_nBranchCapsules);
    params.m_fEncompassPercentage = xml.ReadFloat("EncompassPercentage", params.m_fEncompassPercentage);
    params.m_bSpheres = xml.ReadBool("Spheres", params.m_bSpheres);
    params.m_nLeafSpheres = xml.ReadInt("LeafSpheres", params.m_nLeafSpheres);
    params.m_fLeafEncompassPercentage = xml.ReadFloat("LeafEncompassPercentage", params.m_fLeafEncompassPercentage);
    params.m_bSphereLeaves = xml.ReadBool("SphereLeaves", params.m_bSphereLeaves);
    params.m_bSphereForces = xml.ReadBool("SphereForces", params.m_bSphereForces);
    params.m_bSphereZones = xml.ReadBool("SphereZones", params.m_bSphereZones);
    xml.ToParent();
}

void CTreeDocument::SerializeDrawState(ZelMasterXMLInterface& xml, bool bWrite)
{
    if (bWrite)
    {
        xml.AddChild("DrawFlags");
        xml.WriteInt("DrawFlags", static_cast<int>(m_cTreeModel.GetDrawFlags()));
        xml.WriteInt("RenderMode", m_cTreeModel.GetRenderMode());
        xml.WriteBool("NodeEditing", m_cTreeModel.IsNodeEditingMode());
        xml.ToParent();
        return;
    }

    if (!xml.ToChild("DrawFlags"))
        return;
    // A block without flags or mode means the initial ones, not the current ones.
    m_cTreeModel.SetDrawFlags(static_cast<uint32_t>(xml.ReadInt("DrawFlags", kDefaultDrawFlagsText)));
    m_cTreeModel.SetRenderMode(xml.ReadInt("RenderMode", CTreeModel::kDefaultRenderMode));
    m_cTreeModel.SetNodeEditing(xml.ReadBool("NodeEditing", m_cTreeModel.IsNodeEditingMode()));
    xml.ToParent();
}

void CTreeDocument::SerializeUnwrapDialog(ZelMasterXMLInterface& xml, bool bWrite)
{
    UnwrapSettings& settings = GetUnwrapSettings();
    if (bWrite)
    {
        xml.AddChild("UnwrapDialog");
        xml.WriteString("Suffix", settings.m_strSuffix);
        xml.WriteInt("TextureSize", settings.m_nTextureSize);
        xml.WriteFloat("Favor", settings.m_fFavor);
        xml.WriteFloat("Margin", settings.m_fMargin);
        xml.WriteBool("UseDetail", settings.m_bUseDetail);
        xml.WriteBool("UseBranchBlending", settings.m_bUseBranchBlending);
        xml.WriteBool("UseAO", settings.m_bUseAO);
        xml.WriteInt("Branches", settings.m_nBranchMode);
        xml.WriteInt("Fronds", settings.m_nFrondMode);
        xml.WriteInt("Caps", settings.m_nCapMode);
        xml.WriteInt("FacingLeaves", settings.m_nFacingLeafMode);
        xml.WriteInt("NonFacingLeaves", settings.m_nNonFacingLeafMode);
        xml.WriteInt("Meshes", settings.m_nMeshMode);
        xml.WriteInt("Algorithm", settings.m_nAlgorithm);
        xml.ToParent();
        return;
    }

    if (!xml.ToChild("UnwrapDialog"))
        return;
    settings.m_strSuffix = xml.ReadString("Suffix", settings.m_strSuffix);
    settings.m_nTextureSize = xml.ReadInt("TextureSize", settings.m_nTextureSize);
    settings.m_fFavor = xml.ReadFloat("Favor", settings.m_fFavor);
    settings.m_fMargin = xml.ReadFloat("Margin", settings.m_fMargin);
    settings.m_bUseDetail = xml.ReadBool("UseDetail", settings.m_bUseDetail);
    settings.m_bUseBranchBlending = xml.ReadBool("UseBranchBlending", settings.m_bUseBranchBlending);
    settings.m_bUseAO = xml.ReadBool("UseAO", settings.m_bUseAO);
    settings.m_nBranchMode = xml.ReadInt("Branches", settings.m_nBranchMode);
    settings.m_nFrondMode = xml.ReadInt("Fronds", settings.m_nFrondMode);
    settings.m_nCapMode = xml.ReadInt("Caps", settings.m_nCapMode);
    settings.m_nFacingLeafMode = xml.ReadInt("FacingLeaves", settings.m_nFacingLeafMode);
    settings.m_nNonFacingLeafMode = xml.ReadInt("NonFacingLeaves", settings.m_nNonFacingLeafMode);
    settings.m_nMeshMode = xml.ReadInt("Meshes", settings.m_nMeshMode);
    // A file without it resets the algorithm.
    settings.m_nAlgorithm = xml.ReadInt("Algorithm", 0);
    xml.ToParent();
}
