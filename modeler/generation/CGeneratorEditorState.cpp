// The state the generation editor animates on a generator: where its box
// stands, whether its subtree is collapsed and how its box fades.

#include "generation/CGenerator.h"

#include "CSplineProperty.h"
#include "HostServices.h"
#include "forces/CForceObject.h"
#include "generation/CGenerationModel.h"

#include <algorithm>
#include <cmath>

namespace
{
// The two fading states are passing ones: GetFadeFactor turns them into FadeShown or FadeHidden
// once the fade has run out.
enum FadePolicy
{
    FadeShown = 0,
    FadingIn = 1,
    FadeHidden = 2,
    FadingOut = 3
};

bool OnPath(const std::vector<const CGenerator*>& path, const CGenerator* pGenerator)
{
    return std::find(path.begin(), path.end(), pGenerator) != path.end();
}
} // namespace

// Link targets that are not a CGenerator are left out, so callers may find the list empty even
// where links exist.
std::vector<CGenerator*> CGenerator::GetChildGenerators() const
{
    std::vector<CGenerator*> children;
    if (m_pModel == nullptr)
        return children;
    std::vector<CNodeGenerator*> targets;
    m_pModel->GetLinkTargetsFrom(this, targets);
    for (CNodeGenerator* pTarget : targets)
    {
        if (CGenerator* pChild = dynamic_cast<CGenerator*>(pTarget))
            children.push_back(pChild);
    }
    return children;
}

// --- position ----------------------------------------------------------------------------------

EditorPoint CGenerator::AnimateEditorPosition(float fT)
{
    m_vEditorPosition = Lerp(m_vEditorStart, m_vEditorTarget, fT);
    return m_vEditorPosition;
}

// A glide starts from the position last stored, so a new target in mid-move causes no leap. A jump
// makes position, start and target equal, which leaves nothing to animate.
void CGenerator::SetEditorPosition(const EditorPoint& point, bool bJump)
{
    if (bJump)
        m_vEditorPosition = point;
    m_vEditorStart = m_vEditorPosition;
    m_vEditorTarget = point;
}

// --- collapse ----------------------------------------------------------------------------------

void CGenerator::ToggleCollapsed(float fT)
{
    // A generator without children has nothing to hide, so its flag stays untouched.
    const std::vector<CGenerator*> children = GetChildGenerators();
    if (children.empty())
        return;
    m_bCollapsed = !m_bCollapsed;
    // Brings the stored position up to fT first, so the children head for where the box stands now
    // and not for where it stood at an earlier call.
    const EditorPoint point = AnimateEditorPosition(fT);
    for (CGenerator* pChild : children)
        pChild->SetCollapsedState(m_bCollapsed, point, fT);
}

void CGenerator::SetCollapsedState(bool bHide, const EditorPoint& point, float fT)
{
    std::vector<const CGenerator*> path;
    SetCollapsedState(bHide, point, fT, path);
}

void CGenerator::SetCollapsedState(bool bHide, const EditorPoint& point, float fT,
                                   std::vector<const CGenerator*>& path)
{
    // Links may form a loop; meeting a generator already on the current path ends the descent.
    if (OnPath(path, this))
        return;
    if (bHide)
    {
        // Only a change from visible to hidden starts the fade. A generator reached again through
        // a second parent, or already hidden by a nested collapse, does not fade twice.
        if (!m_bHiddenByCollapse)
            m_eFadePolicy = FadingOut;
        m_bHiddenByCollapse = true;
        // The box glides into the collapsed generator.
        SetEditorPosition(point, false);
    }
    else
    {
        if (m_bHiddenByCollapse)
            m_eFadePolicy = FadingIn;
        m_bHiddenByCollapse = false;
        // The box comes out of the expanded generator.
        SetEditorPosition(point, true);
        // A collapsed generator keeps its own subtree hidden.
        if (m_bCollapsed)
            return;
    }
    path.push_back(this);
    for (CGenerator* pChild : GetChildGenerators())
        pChild->SetCollapsedState(bHide, point, fT, path);
    // The path holds just the chain down to this generator, not all those visited, so one shared
    // by two branches is still reached through both.
    path.pop_back();
}

void CGenerator::FollowCollapsedParent(float fT)
{
    std::vector<const CGenerator*> path;
    FollowCollapsedParent(fT, path);
}

void CGenerator::FollowCollapsedParent(float fT, std::vector<const CGenerator*>& path)
{
    if (OnPath(path, this))
        return;
    if (m_bCollapsed)
    {
        // Descendants at any depth get this box's present position as their target. The descent
        // below comes afterwards, so a collapsed generator further down then draws its own
        // descendants to itself.
        const EditorPoint point = AnimateEditorPosition(fT);
        std::vector<CGenerator*> descendants;
        if (m_pModel != nullptr)
            m_pModel->GetDescendantGenerators(this, descendants);
        for (CGenerator* pDescendant : descendants)
        {
            if (pDescendant != nullptr)
                pDescendant->SetEditorPosition(point, false);
        }
    }
    path.push_back(this);
    for (CGenerator* pChild : GetChildGenerators())
        pChild->FollowCollapsedParent(fT, path);
    path.pop_back();
}

// --- drawing queries ---------------------------------------------------------------------------

float CGenerator::GetFadeFactor(float fT)
{
    // NaN or a negative parameter counts as the start of the fade.
    if (!(fT >= 0.0f))
        fT = 0.0f;
    switch (m_eFadePolicy)
    {
    case FadeShown:
        return 1.0f;
    case FadingIn:
        if (fT >= 1.0f)
        {
            // Asking for the factor also ends the fade: from here on the result is 1 for any fT,
            // until the policy is set anew.
            m_eFadePolicy = FadeShown;
            return 1.0f;
        }
        // Mirrors the fade out, so the two factors add up to 1 at the same fT. At 0.75 this gives
        // 1 - 0.25^1.5 = 0.875, and the fade out gives 0.125.
        return 1.0f - std::pow(1.0f - fT, 1.5f);
    case FadeHidden:
        return 0.0f;
    case FadingOut:
        if (fT >= 1.0f)
        {
            m_eFadePolicy = FadeHidden;
            return 0.0f;
        }
        return std::pow(1.0f - fT, 1.5f);
    default:
        // An unknown policy is reported on each call and the box is drawn in full, so it can't
        // vanish unnoticed.
        ZelPrintf(&GetHostServices(), "<error>INTERNAL ERROR:  Invalid fade policy for %s.\n", GetName());
        return 1.0f;
    }
}

bool CGenerator::IsAffectedBySelectedForce() const
{
    for (const ForceGroup& group : m_vForceGroups)
    {
        // Both ends of a group must be present, its force object selected and its curve enabled;
        // one such group is enough.
        if (group.m_pForceObject != nullptr && group.m_pForceObject->IsSelected() && group.m_pProperty != nullptr &&
            group.m_pProperty->IsCurveEnabled())
            return true;
    }
    return false;
}
