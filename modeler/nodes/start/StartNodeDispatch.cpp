// The root node's property dispatch: every value the Tree generator applies
// lands in the node's record and, for the tree-wide settings, in the tree
// model; and the six leaf-collision and proxy buttons.

#include "nodes/start/StartNode.h"

#include "ZelDisplayObject.h"
#include "ZelProperty.h"
#include "node/CNodeTreeModel.h"
#include "node/GeneratorPropertyReads.h"
#include "nodes/LeafPassModel.h"
#include "nodes/TreeSettingsModel.h"
#include "node/CNodeGenerator.h"
#include "node/NodePropertyRecord.h"

namespace
{
// "Leaf Collision:Automatic": 1 cull, 2 spread, 3 spread then cull, 4 cull
// then spread.
bool ModeCulls(int nMode)
{
    // Any other mode, such as the 0 that RecordOption gives for a missing record, neither culls
    // nor spreads.
    return nMode == 1 || nMode == 3 || nMode == 4;
}

bool ModeSpreads(int nMode)
{
    return nMode == 2 || nMode == 3 || nMode == 4;
}
} // namespace

// A missing record reads as 0, and as false or option 0 in the two methods below, so callers need
// no null test but cannot tell a missing record from a real zero.
float CStartNode::RecordFloat(int nIndex) const
{
    const NodePropertyRecord* pRecord = Records().GetPropertyRecord(nIndex);
    return pRecord != nullptr ? pRecord->GetFloat() : 0.0f;
}

bool CStartNode::RecordBool(int nIndex) const
{
    const NodePropertyRecord* pRecord = Records().GetPropertyRecord(nIndex);
    return pRecord != nullptr && pRecord->GetBool();
}

int CStartNode::RecordOption(int nIndex) const
{
    const NodePropertyRecord* pRecord = Records().GetPropertyRecord(nIndex);
    return pRecord != nullptr ? pRecord->GetOptionIndex() : 0;
}

void CStartNode::SetRecordValue(int nIndex, const ZelVariant& value, ZelBezierSpline* pCurve)
{
    // The negative test has to come first: cast to size_t, a negative index would turn into a huge
    // number. An index out of range is dropped before it reaches the record or the tree settings.
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= Records().size())
        return;
    // The record is stored before the reaction, because OnRecordChanged reads records back, such
    // as the leaf collision mode and the whole degradation group; in the other order it would pass
    // on the old values.
    CNode::SetRecordValue(nIndex, value, pCurve);
    OnRecordChanged(nIndex, value);
}

void CStartNode::SetRecordFloat(int nIndex, float fValue, ZelBezierSpline* pCurve)
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= Records().size())
        return;
    CNode::SetRecordFloat(nIndex, fValue, pCurve);
    // Wrapped in a variant so that values set as floats go through the same reaction as the
    // others.
    OnRecordChanged(nIndex, ZelVariant::FromFloat(fValue));
}

// Passes one stored value on to the tree settings. Indices without a case stay in the record
// alone, and without tree settings nothing more happens.
void CStartNode::OnRecordChanged(int nIndex, const ZelVariant& value)
{
    // A new lightmap resolution recomputes the tree from the root.
    if (nIndex == kLightmapTargetResolution)
    {
        // Handled before the settings are looked up, so the node is marked dirty even when there
        // is no tree model.
        MarkDirty();
        return;
    }
    TreeSettingsModel* pModel = FindTreeSettings();
    if (pModel == nullptr)
        return;
    // Read after the new value was stored, so these already hold the new state when one of the two
    // is itself the record that changed.
    const int nMode = RecordOption(kLeafCollisionAutomatic);
    const bool bProxyAutomatic = RecordBool(kProxyCollisionAutomatic);

    switch (nIndex)
    {
    case kLodCount:
        pModel->SetLodCount(value.GetInt());
        break;
    case kLodNear:
        // The setter takes both distances, so the one that did not change comes from the model: a
        // new near of 10 with a far of 200 is passed as (10, 200). The far distance and the
        // billboard range work the same way.
        pModel->SetLodDistances(value.GetFloat(), pModel->GetLodFar());
        break;
    case kLodFar:
        pModel->SetLodDistances(pModel->GetLodNear(), value.GetFloat());
        break;
    case kBillboardStart:
        pModel->SetBillboardRange(value.GetFloat(), pModel->GetBillboardEnd());
        break;
    case kBillboardEnd:
        pModel->SetBillboardRange(pModel->GetBillboardStart(), value.GetFloat());
        break;
    case 8: // "Level of Detail:Preview style"
        pModel->SetLodPreviewStyle(value.GetInt());
        break;
    case 9: // "Level of Detail:Transition range": the model always blends over the whole range
        pModel->SetLodTransitionRange(1.0f);
        break;
    case kLodEnabled:
        pModel->SetLodEnabled(value.GetBool());
        break;
    case kLeafCullTolerance:
        // Either the setter gets true or the whole pass runs here, not both. In mode 2, which does
        // not cull, a new tolerance is passed with true; in mode 3 it is passed with false and the
        // pass follows, with its spreading and culling in the mode's order.
        pModel->SetLeafCullTolerance(value.GetFloat(), !ModeCulls(nMode));
        if (ModeCulls(nMode))
            pModel->ApplyLeafCollisionAndCulling(true);
        break;
    case kLeafSpreadFactor:
        pModel->SetLeafSpreadFactor(value.GetFloat(), !ModeSpreads(nMode));
        if (ModeSpreads(nMode))
            pModel->ApplyLeafCollisionAndCulling(true);
        break;
    case kLeafCollisionAutomatic:
        pModel->SetLeafAutoCollisionMode(value.GetInt());
        break;
    case kLeafCollisionEnabled:
        pModel->SetLeafCollisionEnabled(value.GetBool());
        break;
    case 33: // the "Degradation:" group
    case 34:
    case 35:
    case 36:
    case 37:
    case 50:
    case 79:
        // A change to one value sends the whole group of settings again. This group asks for a
        // recompute, the interactive group below does not.
        TransferDegradationSettings(true);
        break;
    case 38: // the "Interactive Degradation:" group
    case 39:
    case 40:
    case 41:
    case 42:
    case 43:
    case 44:
    case 51:
        TransferDegradationSettings(false);
        break;
    case kProxyCollisionAutomatic:
        pModel->SetProxyCulling(value.GetBool());
        break;
    case kProxyCollisionScale:
        // The same split as for the leaf tolerance, decided by the automatic proxy switch.
        pModel->SetProxyCullingAmount(value.GetFloat(), !bProxyAutomatic);
        if (bProxyAutomatic)
            pModel->ApplyLeafCollisionAndCulling(true);
        break;
    case 75: // "Generation:Geometry:Branches/Caps": option 1 is "Quads"
        pModel->SetQuadBranches(value.GetBool());
        break;
    case 76: // "Generation:Geometry:Leaves/Fronds/Meshes"
        pModel->SetQuadLeaves(value.GetBool());
        break;
    case 77: // "Generation:Geometry:Subdivision" decides the subdivision geometry, not the leaves'
        pModel->SetQuadSubdivision(value.GetBool());
        break;
    case 78: // "Leaf Collision:Style"
        pModel->SetLeafCollisionStyle(value.GetInt());
        break;
    case 83: // "Leaf Collision:View based"
    case 84: // "Leaf Collision:Collision test"
        // Restore, then a fresh collision pass with the new setting.
        if (RecordBool(kLeafCollisionEnabled))
        {
            pModel->SetLeafCollisionEnabled(false);
            pModel->SetLeafCollisionEnabled(true);
        }
        break;
    case 85: // "Level of Detail:Screen area scale"
        pModel->SetLodScreenAreaScale(value.GetFloat());
        break;
    case kRandomizeWithSeed:
        // A seed of 0 means no randomizing, so storing the 0 leaves the generators as they are.
        if (value.GetInt() != 0)
            pModel->RandomizeGenerators(value.GetInt());
        break;
    default:
        break;
    }
}

// Null both without a tree model and when the model has no settings; callers test the result once.
TreeSettingsModel* CStartNode::FindTreeSettings() const
{
    CNodeTreeModel* pModel = GetTreeModel();
    return pModel != nullptr ? pModel->GetTreeSettings() : nullptr;
}

// Builds the settings afresh from the records, normal and interactive values together, so the
// result does not depend on which one changed last.
DegradationSettings CStartNode::ReadDegradationSettings() const
{
    DegradationSettings settings;
    settings.m_bEnabled = RecordBool(33);
    settings.m_fSegmentsScalar = RecordFloat(34);
    settings.m_bAllowWelding = RecordBool(35);
    settings.m_bAllowCollision = RecordBool(36);
    settings.m_fFrequencyScalar = RecordFloat(50);
    settings.m_bDrawProxiesAsSpikes = RecordBool(37);
    settings.m_bUseLowestLodMesh = RecordBool(79);
    settings.m_bInteractiveEnabled = RecordBool(38);
    settings.m_fInteractiveSegmentsScalar = RecordFloat(39);
    settings.m_bInteractiveAllowWelding = RecordBool(40);
    settings.m_bInteractiveAllowSkinCompute = RecordBool(41);
    settings.m_bInteractiveAllowPropagation = RecordBool(42);
    settings.m_bInteractiveLowDetailNavigation = RecordBool(43);
    settings.m_bInteractiveAllowCurveEditCompute = RecordBool(44);
    // Stored the other way round: record 51 allows what this flag blocks. A missing record reads
    // as false and therefore blocks.
    settings.m_bBlockForceCompute = !RecordBool(51);
    return settings;
}

void CStartNode::TransferDegradationSettings(bool bRecompute)
{
    if (TreeSettingsModel* pModel = FindTreeSettings())
        pModel->SetDegradationSettings(ReadDegradationSettings(), bRecompute);
}

// Finds the pressed button by the property's index in the generator's list; a property that is
// none of the six buttons does nothing.
void CStartNode::DoGeneratorAction(ZelProperty* pProperty, const GeneratorProperties& properties)
{
    TreeSettingsModel* pModel = FindTreeSettings();
    if (pModel == nullptr)
        return;
    const int nMode = RecordOption(kLeafCollisionAutomatic);
    switch (GeneratorPropertyReads::IndexOf(properties, pProperty))
    {
    case kLeafSpreadButton:
        // The automatic mode spreads: its whole pass keeps the order of its steps.
        if (ModeSpreads(nMode))
            pModel->ApplyLeafCollisionAndCulling(true);
        else
            pModel->GetLeafPasses().SpreadLeaves();
        break;
    case kLeafCullButton:
        if (ModeCulls(nMode))
            pModel->ApplyLeafCollisionAndCulling(true);
        else
            pModel->GetLeafPasses().CullLeaves();
        break;
    case kLeafRestoreCulledButton:
        // The restore buttons and both proxy buttons run their one step whatever the automatic
        // mode is.
        pModel->GetLeafPasses().RestoreCulledLeaves();
        break;
    case kLeafRestoreSpreadButton:
        pModel->GetLeafPasses().RestoreLeafPositions();
        break;
    case kProxyCullButton:
        pModel->GetLeafPasses().CullProxies();
        break;
    case kProxyRestoreButton:
        pModel->GetLeafPasses().RestoreProxies();
        break;
    default:
        break;
    }
}

void CStartNode::DisableLeafCollision()
{
    // Goes through the generator's property instead of the tree settings, so the switch shown
    // there changes too; without a generator nothing happens.
    StoreGeneratorBool("Leaf Collision:Enabled", false, false);
}
