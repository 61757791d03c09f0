// CSubDivNode: the rounding of the node edit of "Physics:Bones" and what a
// changed node edit invalidates.

#include "nodes/subdiv/SubDivNode.h"

#include "CSplineProperty.h"
#include "ZelProperty.h"
#include "HostServices.h"
#include "node/CNodeTreeModel.h"
#include "node/NodePropertyRecord.h"

#include <algorithm>

// --- rounding of "Physics:Bones" ---------------------------------------------------------------

void CSubDivNode::SyncEditedProperties()
{
    // Record 0 is probed for an edit link first; without one, no curve is touched.
    const NodePropertyRecord* pFirst = Records().GetPropertyRecord(0);
    if (pFirst == nullptr || pFirst->GetEditLink() == nullptr)
        return;
    const NodePropertyRecord* pBones = Records().GetPropertyRecord(kPhysicsBones);
    CSplineProperty* pCurve = pBones != nullptr ? pBones->GetEditCurve() : nullptr;
    if (pCurve == nullptr)
        return;
    // The node side follows the segments' length style, as the generator
    // side follows the bone style.
    pCurve->SetFlagsB(CSplineProperty::kRounded, RecordOption(kSegmentsLengthStyle) != kSegmentsAbsolute);
    // Announced after the flag is set, so that the curve is already in its new state.
    pCurve->Changed();
    if (IsSelected())
        GetHostServices().RefreshPropertyBar(false, true);
}

// --- changed node edits ---------------------------------------------------------------------------

void CSubDivNode::UpdateFromProperties()
{
    // Leaves before the base class too, so a suppressed node does not react at all.
    if (Flags().HasStateFlag(NodeFlags::kStateSuppressReactions))
        return;
    CNode::UpdateFromProperties();
    // Record edits exist only with the node's edit properties.
    if (!Edits().GetNodeEdits())
        return;

    // The smallest of the three sizes bounds the loop, so index i is valid in both the template
    // and the records.
    const std::vector<PropertyTemplateRecord>& templ = GetPropertyTemplate();
    const int nCount = std::min(static_cast<int>(std::min(templ.size(), Records().size())),
                                static_cast<int>(kTemplateSize));
    bool bRounding = false;
    bool bRefreshAfter = false;
    for (int i = 0; i < nCount; ++i)
    {
        const NodePropertyRecord* pRecord = Records().GetPropertyRecord(i);
        if (pRecord == nullptr || !pRecord->HasEdit())
            continue;
        // The flag is only set here, never cleared; a record that still counts as unedited leaves
        // it as it was.
        if (!pRecord->IsUnedited())
            Flags().SetNodeFlag(NodeFlags::kNodeEdited, true);
        const PropertyTemplateRecord& descriptor = templ[static_cast<size_t>(i)];
        // Collected before the display-only test, so display-only edits count as well. Both are
        // acted on once after the loop, however many edits asked for them.
        bRounding |= descriptor.m_bUpdatesDependents;
        bRefreshAfter |= descriptor.m_bRefreshPanel;
        // A display-only change touches nothing computed.
        if (descriptor.m_bRebuildPanel)
        {
            GetHostServices().RefreshPropertyBar(false, true);
            continue;
        }
        CNode* pCage = GetCage();
        // The skeleton is asked first, since a property that affects it needs the stronger mark
        // even if it also affects the geometry. The cage is marked in both cases because it
        // refines this branch's skin along with its own work.
        if (descriptor.m_bAffectsSkeleton)
        {
            MarkDirty();
            if (pCage != nullptr)
                pCage->MarkDirty();
        }
        else if (descriptor.m_bAffectsGeometry)
        {
            MarkGeometryDirty();
            if (pCage != nullptr)
                pCage->MarkDirty();
        }
        // Requested even when neither mark was set, but only for a node that belongs to a tree
        // model.
        if (CNodeTreeModel* pModel = GetTreeModel())
            pModel->RequestCompute();
        break;
    }
    // Rounding is brought up to date before the last refresh, so the bar shows the curve's new
    // state.
    if (bRounding)
        SyncEditedProperties();
    if (bRefreshAfter && IsSelected())
        GetHostServices().RefreshPropertyBar(false, true);
}

// --- edits and generator forwards ----------------------------------------------------------------

void CSubDivNode::ResetGeneration()
{
    // Wind weight and rotation lose their edits here; the base class then resets the rest of the
    // generation.
    Edits().ClearRecordEdit(kWindWeight);
    Edits().ClearRecordEdit(kWindRotation);
    CNode::ResetGeneration();
}

void CSubDivNode::ResetLightmapScalar()
{
    // The edit is dropped before the base class runs its own reset.
    Edits().ClearRecordEdit(kLightmapScale);
    CNode::ResetLightmapScalar();
}
