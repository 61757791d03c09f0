// The blocks under the model file's root that are no objects: dialog
// settings, the view's draw state, and two snapshots for other readers.
// Each operation leaves the cursor where it found it; a reader does nothing
// when its block is missing.
#include "document/TreeDocument.h"

#include "Formats/ModelFileBlocks.h"
#include "ZelMasterXMLInterface.h"
#include "HostServices.h"
#include "document/BlockField.h"
#include "forces/CCollisionObject.h"
#include "node/UnwrapSettings.h"

namespace
{
// Text no element holds: tells a missing element from any value.
const char* const kMissing = "&$UNKNOWN&$";

void WritePoint(ZelMasterXMLInterface& xml, const char* pName, const ZelVector3& vPoint)
{
    xml.AddChild(pName);
    xml.WriteAttributeFloat("X", vPoint.x);
    xml.WriteAttributeFloat("Y", vPoint.y);
    xml.WriteAttributeFloat("Z", vPoint.z);
    xml.ToParent();
}

// --- the dialog and draw-state blocks: one table each, in the written order ---

const char* const kAmbientOcclusionBlock = "AmbientOcclusionDialog";
using AmbientOcclusionField = BlockField<AmbientOcclusionSettings>;
const AmbientOcclusionField kAmbientOcclusionFields[] = {
    BlockFieldOf<&AmbientOcclusionSettings::m_nSamples>("Samples"),
    BlockFieldOf<&AmbientOcclusionSettings::m_fBlur>("BlurPercentage"), // a fraction despite the name
    BlockFieldOf<&AmbientOcclusionSettings::m_fGlobalOffset>("GlobalOffset"),
    BlockFieldOf<&AmbientOcclusionSettings::m_fSkyInfluence>("SkyInfluence"),
    BlockFieldOf<&AmbientOcclusionSettings::m_fGroundEffect>("GroundEffect"),
    BlockFieldOf<&AmbientOcclusionSettings::m_fGroundHeight>("GroundHeight"),
};

// The dialog's order, not the record's.
const char* const kCollisionBlock = "GenerateCollisionDialog";
using CollisionField = BlockField<SCollisionGenerationParams>;
const CollisionField kCollisionFields[] = {
    BlockFieldOf<&SCollisionGenerationParams::m_bClearExisting>("ClearExisting"),
    BlockFieldOf<&SCollisionGenerationParams::m_bCapsules>("Capsules"),
    BlockFieldOf<&SCollisionGenerationParams::m_nBranchCapsules>("BranchCapsules"),
    BlockFieldOf<&SCollisionGenerationParams::m_fEncompassPercentage>("EncompassPercentage"),
    BlockFieldOf<&SCollisionGenerationParams::m_bSpheres>("Spheres"),
    BlockFieldOf<&SCollisionGenerationParams::m_nLeafSpheres>("LeafSpheres"),
    BlockFieldOf<&SCollisionGenerationParams::m_fLeafEncompassPercentage>("LeafEncompassPercentage"),
    BlockFieldOf<&SCollisionGenerationParams::m_bSphereLeaves>("SphereLeaves"),
    BlockFieldOf<&SCollisionGenerationParams::m_bSphereForces>("SphereForces"),
    BlockFieldOf<&SCollisionGenerationParams::m_bSphereZones>("SphereZones"),
};

// The model's draw state as the block holds it. The initial values are the
// model's initial ones, which a block without the element stands for.
struct DrawStateFields
{
    int m_nDrawFlags = static_cast<int>(TreeDrawState::kDefaultDrawFlags); // the flag word printed as "%d"
    int m_nRenderMode = TreeDrawState::kDefaultRenderMode;
    bool m_bNodeEditing = false;
};
static_assert(static_cast<int>(TreeDrawState::kDefaultDrawFlags) == -481, "the initial flags are written as -481");

// The block element and its first child bear the same name.
const char* const kDrawStateBlock = "DrawFlags";
using DrawStateField = BlockField<DrawStateFields>;
const DrawStateField kDrawStateFields[] = {
    BlockFieldOf<&DrawStateFields::m_nDrawFlags>("DrawFlags", DrawStateField::Missing::TakeInitial),
    BlockFieldOf<&DrawStateFields::m_nRenderMode>("RenderMode", DrawStateField::Missing::TakeInitial),
    BlockFieldOf<&DrawStateFields::m_bNodeEditing>("NodeEditing"),
};

const char* const kUnwrapBlock = "UnwrapDialog";
using UnwrapField = BlockField<UnwrapSettings>;
const UnwrapField kUnwrapFields[] = {
    BlockFieldOf<&UnwrapSettings::m_strSuffix>("Suffix"),
    BlockFieldOf<&UnwrapSettings::m_nTextureSize>("TextureSize"),
    BlockFieldOf<&UnwrapSettings::m_fFavor>("Favor"),
    BlockFieldOf<&UnwrapSettings::m_fMargin>("Margin"),
    BlockFieldOf<&UnwrapSettings::m_bUseDetail>("UseDetail"),
    BlockFieldOf<&UnwrapSettings::m_bUseBranchBlending>("UseBranchBlending"),
    BlockFieldOf<&UnwrapSettings::m_bUseAO>("UseAO"),
    BlockFieldOf<&UnwrapSettings::m_nBranchMode>("Branches"),
    BlockFieldOf<&UnwrapSettings::m_nFrondMode>("Fronds"),
    BlockFieldOf<&UnwrapSettings::m_nCapMode>("Caps"),
    BlockFieldOf<&UnwrapSettings::m_nFacingLeafMode>("FacingLeaves"),
    BlockFieldOf<&UnwrapSettings::m_nNonFacingLeafMode>("NonFacingLeaves"),
    BlockFieldOf<&UnwrapSettings::m_nMeshMode>("Meshes"),
    BlockFieldOf<&UnwrapSettings::m_nAlgorithm>("Algorithm", UnwrapField::Missing::TakeInitial), // a file without it resets it
};
} // namespace

void CTreeDocument::WriteStatistics(ZelMasterXMLInterface& xml)
{
    // As the last gathering of the draw statistics left them (0 before any).
    const int nTotalTriangles = static_cast<int>(m_cTreeModel.GetSceneDrawing().GetDrawStatistics().TotalTriangles());
    xml.AddChild("Statistics");
    xml.WriteInt("TotalTriangles", nTotalTriangles);
    xml.ToParent();
}

void CTreeDocument::WriteCoreCollisionObjects(ZelMasterXMLInterface& xml)
{
    xml.AddChild(ModelFileBlock::kCoreCollisionObjects);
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
    AmbientOcclusionSettings& settings = m_cTreeModel.GetBakeTools().GetAmbientOcclusionSettings();
    if (bWrite)
    {
        WriteBlockFields(xml, kAmbientOcclusionBlock, settings, kAmbientOcclusionFields);
        return;
    }

    // Older files hold the blur as a percentage; the fraction, read with the
    // other fields, wins when both are there.
    if (xml.ToChild(kAmbientOcclusionBlock))
    {
        if (xml.ReadString("Blur", kMissing) != kMissing)
            settings.m_fBlur = xml.ReadFloat("Blur", 0.0f) / 100.0f;
        xml.ToParent();
    }
    ReadBlockFields(xml, kAmbientOcclusionBlock, settings, kAmbientOcclusionFields);
    if (RepairAmbientOcclusionSettings(settings))
        ZelPrintf(&GetHostServices(), "<warning>The model file's ambient occlusion settings held values out of "
                                         "range; those took their defaults.\n");
}

void CTreeDocument::SerializeCollisionDialog(ZelMasterXMLInterface& xml, bool bWrite)
{
    SCollisionGenerationParams& params = m_cTreeModel.GetCollisionGenerationParams();
    if (bWrite)
        WriteBlockFields(xml, kCollisionBlock, params, kCollisionFields);
    else
        ReadBlockFields(xml, kCollisionBlock, params, kCollisionFields);
}

void CTreeDocument::SerializeDrawState(ZelMasterXMLInterface& xml, bool bWrite)
{
    DrawStateFields state;
    state.m_nDrawFlags = static_cast<int>(m_cTreeModel.GetDrawState().GetDrawFlags());
    state.m_nRenderMode = m_cTreeModel.GetDrawState().GetRenderMode();
    state.m_bNodeEditing = m_cTreeModel.IsNodeEditingMode();
    if (bWrite)
    {
        WriteBlockFields(xml, kDrawStateBlock, state, kDrawStateFields);
        return;
    }

    if (!ReadBlockFields(xml, kDrawStateBlock, state, kDrawStateFields))
        return;
    m_cTreeModel.GetDrawState().SetDrawFlags(static_cast<uint32_t>(state.m_nDrawFlags));
    m_cTreeModel.GetDrawState().SetRenderMode(state.m_nRenderMode);
    m_cTreeModel.GetEditTools().SetNodeEditing(state.m_bNodeEditing);
}

void CTreeDocument::SerializeUnwrapDialog(ZelMasterXMLInterface& xml, bool bWrite)
{
    UnwrapSettings& settings = GetUnwrapSettings();
    if (bWrite)
        WriteBlockFields(xml, kUnwrapBlock, settings, kUnwrapFields);
    else
        ReadBlockFields(xml, kUnwrapBlock, settings, kUnwrapFields);
}
