// A force's change handling (what an edit rebuilds, which properties stay
// editable, and the growth update of the nodes it reaches) and its listing
// rule.

#include "forces/CForceObject.h"

#include "CSplineProperty.h"
#include "ZelProperty.h"
#include "HostServices.h"
#include "assets/CAssets.h"
#include "node/ForceModel.h"

#include <algorithm>
#include <cassert>

namespace
{
// Null counts as unchanged, so callers need no test of their own.
bool Changed(const ZelProperty* pProperty)
{
    return pProperty != nullptr && pProperty->IsChanged();
}

// Goes by the host's report that the active view is busy. UpdateFromProperties then keeps the
// stored name and ignores changed collection checkboxes.
bool IsReadingObjects(HostActivity& activity)
{
    return activity.IsActiveViewBusy();
}

void SetEditable(ZelProperty* pProperty, bool bEditable)
{
    if (pProperty != nullptr)
        pProperty->SetEnabled(bEditable);
}
} // namespace

// Copies the property values into plain members, which is what the evaluation reads at each point
// of a growing node.
void CForceObject::RefreshEvaluationCache()
{
    // Plain reads: this runs inside the container's update.
    m_nCachedType = m_props.m_pType->GetInt();
    m_nCollideAction = m_props.m_pCollideAction->GetInt();
    m_nKeepAction = m_props.m_pKeepAction->GetInt();
    m_evaluation.m_bCachedEnabled = m_props.m_pEnabled->GetBool();
    m_evaluation.m_fCachedStrength = static_cast<float>(m_props.m_pStrength->GetFloat());
    m_evaluation.m_nCachedAttenuation = m_props.m_pAttenuationType->GetInt();
    m_evaluation.m_nCachedForceAction = m_props.m_pForceAction->GetInt();
    m_evaluation.m_nCachedMaxIterations = m_props.m_pMaxIterations->GetInt();
    m_evaluation.m_fCachedMaxAngle = static_cast<float>(m_props.m_pMaxAngle->GetFloat());
    m_evaluation.m_fCachedObstructionDistance = static_cast<float>(m_props.m_pObstructionDistance->GetFloat());
    m_evaluation.m_nCachedGiveUpAction = m_props.m_pGiveUpAction->GetInt();
    // Derived whenever the properties are handled (also after construction
    // and reading), so that a force never evaluates with a zero falloff.
    const float fDistance = static_cast<float>(m_props.m_pAttenuationDistance->GetFloat());
    m_evaluation.m_fFalloffEnd = fDistance;
    // With a distance of 10 and a falloff of 4, linear and quadratic attenuation keep full
    // strength up to 6 and reach zero at 10. A falloff longer than the distance is cut off: 3 and
    // 5 give a range from 0 to 3.
    m_evaluation.m_fFalloffStart =
        std::max(0.0f, fDistance - static_cast<float>(m_props.m_pFalloffDistance->GetFloat()));
}

// The collide action and the kind come from the cached members, so RefreshEvaluationCache has to
// run first; the other values are read from the properties.
void CForceObject::SetEditableStates()
{
    const bool bInclude = m_props.m_pIncludeInModel->GetBool();
    // The inclusion switch makes one of these two editable and locks the other.
    SetEditable(m_props.m_pAmbientOccluder, !bInclude);
    SetEditable(m_props.m_pMaterial, bInclude);
    const int nAttenuation = m_props.m_pAttenuationType->GetInt();
    // Hard attenuation keeps its distance editable but not the falloff, because Attenuate then
    // compares with the end of the range only.
    SetEditable(m_props.m_pFalloffDistance,
                nAttenuation == kAttenuationLinear || nAttenuation == kAttenuationQuadratic);
    SetEditable(m_props.m_pAttenuationDistance, nAttenuation != kAttenuationNone);
    SetEditable(m_props.m_pAttenuationIndicator, nAttenuation != kAttenuationNone);
    // The next four settings belong to collide action 1 alone, while the keep action is open for
    // every action except 0.
    SetEditable(m_props.m_pObstructionDistance, m_nCollideAction == 1);
    SetEditable(m_props.m_pMaxIterations, m_nCollideAction == 1);
    SetEditable(m_props.m_pMaxAngle, m_nCollideAction == 1);
    SetEditable(m_props.m_pGiveUpAction, m_nCollideAction == 1);
    SetEditable(m_props.m_pKeepAction, m_nCollideAction != 0);
    SetEditable(m_props.m_pMaterialColor, MaterialId() == 0);
    // The occlusion values are open only for an included mesh with a material number above 0.
    const bool bAo = m_nCachedType == kMesh && bInclude && MaterialId() > 0;
    for (ZelProperty* pAo : {m_props.m_pAoOffset, m_props.m_pAoContrast, m_props.m_pAoMin, m_props.m_pAoMax})
        SetEditable(pAo, bAo);
}

// Turns changed properties into rebuild flags, requests to the host and calls on the model. Flags
// are only set here, not cleared, so the needs of several updates add up until the rebuild takes
// them.
void CForceObject::UpdateFromProperties()
{
    ZelDisplayObject::UpdateFromProperties();
    assert(m_pTreeModel && "m_pTreeModel");
    HostServices& host = GetHostServices();
    const bool bReading = IsReadingObjects(host);

    const bool bTypeChanged = Changed(m_props.m_pType);
    const bool bMeshChanged = Changed(m_props.m_pMesh);
    // Done before the early return, so that a force under construction already has its cached
    // values, and before the kind is handled, since the new name is taken from m_nCachedType.
    RefreshEvaluationCache();

    if (!m_bConstructed)
    {
        SetEditableStates();
        return;
    }

    if (bTypeChanged)
    {
        // An interactive change of kind names the force after its new kind;
        // loading, pasting and templates keep the stored name.
        if (!bReading)
            SetName(GetForceTypeName(m_nCachedType));
        m_rebuild.m_bReloadIndicators = true;
        m_rebuild.m_bRebuildCollisionSkin = true;
        host.RefreshPropertyBar(true, false);
        m_rebuild.m_bRebuildAttenuationList = true;
    }
    // A mesh picked while the force is of another kind sets none of these flags. A later switch to
    // the mesh kind sets the same three through the branch above.
    if (bMeshChanged && m_nCachedType == kMesh)
    {
        m_rebuild.m_bReloadIndicators = true;
        m_rebuild.m_bRebuildAttenuationList = true;
        m_rebuild.m_bRebuildCollisionSkin = true;
    }

    // Changes that only alter how the force looks.
    const ZelProperty* const apDisplayOnly[] = {
        m_props.m_pAoOffset,       m_props.m_pAoContrast,     m_props.m_pMaterialColor,  m_props.m_pAoMin,
        m_props.m_pAoMax,          m_props.m_pMaterial,       m_props.m_pIncludeInModel, m_props.m_pColor,
        m_props.m_pIndicatorScale, m_props.m_pAmbientOccluder};
    // Seven of the ten display-only properties lead to new pieces. The other three, the colour,
    // the indicator scale and the ambient occluder switch, set no flag in this method.
    if (Changed(m_props.m_pAoOffset) || Changed(m_props.m_pAoContrast) || Changed(m_props.m_pMaterialColor) ||
        Changed(m_props.m_pAoMin) || Changed(m_props.m_pAoMax) || Changed(m_props.m_pMaterial) ||
        Changed(m_props.m_pIncludeInModel))
    {
        m_rebuild.m_bRebuildLodMeshes = true;
        host.RequestViewUpdate();
    }

    // The attenuation is drawn from the start and end of the range, which come from these two
    // distances.
    if (Changed(m_props.m_pFalloffDistance) || Changed(m_props.m_pAttenuationDistance))
        m_rebuild.m_bRebuildAttenuationList = true;

    if (Changed(m_props.m_pCollideAction))
        host.RefreshPropertyBar(false, false);

    // Without a ticked collection, a new mesh or kind asks for no model compute here.
    if (AnyCollectionTicked() && (bMeshChanged || bTypeChanged))
    {
        m_rebuild.m_bCollectionsDirty = true;
        RequestModelCompute();
    }
    for (const SCollectionCheckbox& checkbox : m_vCollections)
    {
        // Boxes that change while the view is busy are passed over, so loading does not request a
        // compute for them.
        if (!Changed(checkbox.m_pCheckbox) || bReading)
            continue;
        m_rebuild.m_bCollectionsDirty = true;
        RequestModelCompute();
        if (m_pTreeModel != nullptr)
            m_pTreeModel->AddChangedCollection(checkbox.m_nMeshId);
        break;
    }

    SetEditableStates();

    // A growth-relevant change (anything but the display-only ones above)
    // regrows the nodes the force reaches. A display change made together
    // with it does not hold the regrowth back.
    bool bGrowthChange = false;
    // Properties are compared by address, and one that is not in apDisplayOnly counts as
    // growth-relevant by default, a newly added one included. A changed colour alone regrows
    // nothing; a changed colour and strength together do, because the search goes on past the
    // colour.
    for (const ZelProperty* pProperty : GetPropertyList())
    {
        if (!pProperty->IsChanged())
            continue;
        if (std::find(std::begin(apDisplayOnly), std::end(apDisplayOnly), pProperty) == std::end(apDisplayOnly))
        {
            bGrowthChange = true;
            break;
        }
    }
    if (bGrowthChange)
    {
        m_rebuild.m_bRebuildCollisionSkin = true;
        m_rebuild.m_bRebuildLodMeshes = true;
        m_rebuild.m_bComputeAfterRebuild = true;
        if (m_pTreeModel != nullptr)
            m_pTreeModel->QueueForceUpdate(this);
    }

    // These three decide what SetEditableStates leaves editable, so the bar is refreshed after
    // that call and not before it.
    if ((Changed(m_props.m_pMaterial) || Changed(m_props.m_pIncludeInModel) || Changed(m_props.m_pAttenuationType)))
        host.RefreshPropertyBar(false, false);
}

// Compares addresses, not names. A new property meant for meshes has to be added to this list, or
// IsPropertyEnabled reports it as enabled for the other kinds too.
bool CForceObject::IsMeshOnlyProperty(const ZelProperty* pProperty) const
{
    const ZelProperty* const apMeshOnly[] = {m_props.m_pMesh,
                                             m_props.m_pForceAction,
                                             m_props.m_pCollideAction,
                                             m_props.m_pMaxIterations,
                                             m_props.m_pMaterial,
                                             m_props.m_pMaxAngle,
                                             m_props.m_pGiveUpAction,
                                             m_props.m_pIncludeInModel,
                                             m_props.m_pKeepAction,
                                             m_props.m_pMaterialColor,
                                             m_props.m_pAoOffset,
                                             m_props.m_pAoContrast,
                                             m_props.m_pAoMin,
                                             m_props.m_pAoMax,
                                             m_props.m_pAmbientOccluder,
                                             m_props.m_pLevelOfDetail,
                                             m_props.m_pObstructionDistance};
    return std::find(std::begin(apMeshOnly), std::end(apMeshOnly), pProperty) != std::end(apMeshOnly);
}

// The mesh-only test comes first, then the collection checkboxes, which are enabled only while the
// model's assets still hold their id as a mesh collection. A property in neither group is enabled;
// null is not.
bool CForceObject::IsPropertyEnabled(ZelProperty* pProperty) const
{
    if (pProperty == nullptr)
        return false;
    if (IsMeshOnlyProperty(pProperty))
        return GetForceType() == kMesh;
    for (const SCollectionCheckbox& checkbox : m_vCollections)
    {
        if (checkbox.m_pCheckbox == pProperty)
            return m_pTreeModel != nullptr && m_pTreeModel->GetAssets().IsMeshCollection(checkbox.m_nMeshId);
    }
    return true;
}

// Moving the force changes its position relative to the ticked collections, so they are marked for
// another compute. A force whose own mesh is a collection is left out.
void CForceObject::OnTransformChanged(bool bFromParent)
{
    ZelDisplayObject::OnTransformChanged(bFromParent);
    if (!m_bMeshIsCollection && AnyCollectionTicked())
    {
        m_rebuild.m_bCollectionsDirty = true;
        RequestModelCompute();
    }
}
