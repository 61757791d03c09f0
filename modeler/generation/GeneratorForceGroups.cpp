// A generator's force groups: one curve property per force object of the
// model, kept in step with the model's force list and passed on to the nodes.

#include "generation/GeneratorForceGroups.h"

#include "CSplineProperty.h"
#include "HostServices.h"
#include "ZelBezierSpline.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "node/CNode.h"

#include <cstring>

namespace
{
bool GroupEnabled(const ForceGroup& group, const ZelProperty* pAllowForces)
{
    const bool bAllow = pAllowForces == nullptr || pAllowForces->GetBool();
    return bAllow && group.IsEnabled();
}
} // namespace

GeneratorForceGroups::GeneratorForceGroups(CGenerator& generator) : m_generator(generator)
{
}

void GeneratorForceGroups::SyncForceGroups(std::vector<CForceObject*>& forces)
{
    const std::vector<CNode*>& nodes = m_generator.GetNodes();
    ZelProperty* pAllowForces = m_generator.GetOwnProperties().m_pAllowForcesProperty;
    // Node entry j belongs to group j as the groups stood before this walk.
    // A removed group's force may already be destroyed, so its node entries
    // lose the pointer before the nodes compare identities.
    size_t i = 0;
    size_t nOriginal = 0;
    while (i < m_vForceGroups.size())
    {
        const size_t j = nOriginal++;
        ForceGroup& group = m_vForceGroups[i];
        if (i < forces.size() && forces[i] != nullptr && group.m_aForceGuid == forces[i]->GetForceId())
        {
            if (group.m_pForceObject != forces[i])
                group.m_pForceObject = forces[i];
            if (group.HasNameChanged() && !nodes.empty())
            {
                for (CNode* pNode : nodes)
                    pNode->Forces().RenameForceProperty(static_cast<int>(i), forces[i]->GetName());
            }
            ++i;
            continue;
        }
        for (CNode* pNode : nodes)
        {
            std::vector<NodeForceProperty>& entries = pNode->Forces().GetForceProperties();
            if (j < entries.size())
                entries[j].m_pForce = nullptr;
        }
        if (group.m_pGenerator != nullptr)
            group.RemoveProperties();
        m_vForceGroups.erase(m_vForceGroups.begin() + static_cast<std::ptrdiff_t>(i));
    }

    std::vector<CNodeForce*> nodeForces(forces.begin(), forces.end());
    for (CNode* pNode : nodes)
        pNode->Forces().SyncForceProperties(nodeForces);

    for (size_t d = m_vForceGroups.size(); d < forces.size(); ++d)
    {
        CForceObject* pForce = forces[d];
        ForceGroup group;
        group.SetForceObject(pForce);
        // A name already in use (a force named "Allow forces", or two forces
        // of one name) leaves the group without a curve: it counts as off.
        group.AddProperties(&m_generator, m_strForcePrefix, group.m_strForceName);
        m_vForceGroups.push_back(group);
        const bool bEnabled = GroupEnabled(group, pAllowForces);
        for (CNode* pNode : nodes)
        {
            pNode->Forces().AddForceProperty(pForce, bEnabled);
            float fStrength = 0.0f;
            ZelBezierSpline* pCurve = nullptr;
            if (group.m_pProperty != nullptr)
            {
                fStrength = CGenerator::EvaluateProperty(group.m_pProperty, pNode, &pNode->m_rsProperties);
                pCurve = group.m_pProperty->GetProfileCurve();
                if (pCurve == nullptr)
                    pCurve = group.m_pProperty->EnableProfileSpline();
            }
            pNode->Forces().SetForceStrength(static_cast<int>(d), bEnabled, fStrength, pCurve);
        }
    }
    forces.clear();
}

void GeneratorForceGroups::OnForceChanged(CForceObject* pForce)
{
    const std::vector<CNode*>& nodes = m_generator.GetNodes();
    for (size_t i = 0; i < m_vForceGroups.size(); ++i)
    {
        if (m_vForceGroups[i].m_pForceObject != pForce)
            continue;
        if (nodes.empty())
            return;
        for (CNode* pNode : nodes)
            pNode->Forces().OnForceChanged(static_cast<int>(i));
        return;
    }
}

void GeneratorForceGroups::BindForcesToNode(CNode* pNode)
{
    ZelProperty* pAllowForces = m_generator.GetOwnProperties().m_pAllowForcesProperty;
    if (pNode == nullptr)
        return;
    // Entry i of the node must stay the entry of group i: entries the node
    // already carries for these forces (a node added a second time) are kept,
    // others dropped, and only the missing ones appended.
    size_t nKept = 0;
    if (!pNode->Forces().GetForceProperties().empty())
    {
        std::vector<CNodeForce*> forces;
        forces.reserve(m_vForceGroups.size());
        for (const ForceGroup& group : m_vForceGroups)
            forces.push_back(group.m_pForceObject);
        pNode->Forces().SyncForceProperties(forces);
        nKept = pNode->Forces().GetForceProperties().size();
    }
    for (size_t i = nKept; i < m_vForceGroups.size(); ++i)
        pNode->Forces().AddForceProperty(m_vForceGroups[i].m_pForceObject,
                                         GroupEnabled(m_vForceGroups[i], pAllowForces));
}

void GeneratorForceGroups::ApplyAllowForces()
{
    ZelProperty* pAllowForces = m_generator.GetOwnProperties().m_pAllowForcesProperty;
    const bool bAllow = pAllowForces == nullptr || pAllowForces->GetBool();
    for (ForceGroup& group : m_vForceGroups)
    {
        if (group.m_pProperty != nullptr)
            group.m_pProperty->SetEnabled(bAllow);
    }
}

void GeneratorForceGroups::MarkForcesUsed()
{
    for (ForceGroup& group : m_vForceGroups)
    {
        if (group.m_pForceObject != nullptr && group.IsEnabled())
            group.m_pForceObject->SetUsed(true);
    }
}

void GeneratorForceGroups::SelectForceByName(const std::string& strName)
{
    for (ForceGroup& group : m_vForceGroups)
    {
        if (group.m_pForceObject == nullptr || strName != group.m_pForceObject->GetName())
            continue;
        HostRefreshRequests& requests = m_generator.GetHostServices();
        requests.SelectAll(false);
        group.m_pForceObject->SetSelected(true);
        requests.RequestRecompute();
        return;
    }
}

bool GeneratorForceGroups::IsForceGroupProperty(const ZelProperty* pProperty) const
{
    // Force groups are the curves named by the force prefix and the force.
    if (pProperty == nullptr || pProperty == m_generator.GetOwnProperties().m_pAllowForcesProperty)
        return false;
    return std::strncmp(pProperty->GetName(), m_strForcePrefix.c_str(), m_strForcePrefix.size()) == 0;
}

bool GeneratorForceGroups::IsAffectedBySelectedForce() const
{
    for (const ForceGroup& group : m_vForceGroups)
    {
        if (group.m_pForceObject != nullptr && group.m_pForceObject->IsSelected() && group.m_pProperty != nullptr &&
            group.m_pProperty->IsCurveEnabled())
            return true;
    }
    return false;
}
