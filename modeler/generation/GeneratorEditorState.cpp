// The state the generation editor animates on a generator: where its box
// stands, whether its subtree is collapsed, how its box fades and its
// place in the editor's order.

#include "generation/GeneratorEditorState.h"

#include "HostServices.h"
#include "ZelMasterXMLInterface.h"
#include "generation/CGenerationModel.h"
#include "generation/CGenerator.h"

#include <algorithm>
#include <cmath>

namespace
{
// These numbers are written to the generator's record, so renumbering them would change the
// meaning of saved fades. The two fading states turn into shown or hidden in GetFadeFactor.
enum FadePolicy
{
    FadeShown = 0,
    FadingIn = 1,
    FadeHidden = 2,
    FadingOut = 3
};

// The path holds just the chain of generators from the start of the walk to the current one. A hit
// therefore means a cycle, while a generator reached by two separate branches is visited on both.
bool OnPath(const std::vector<const CGenerator*>& path, const CGenerator* pGenerator)
{
    return std::find(path.begin(), path.end(), pGenerator) != path.end();
}
} // namespace

GeneratorEditorState::GeneratorEditorState(CGenerator& generator) : m_generator(generator)
{
}

std::vector<CGenerator*> GeneratorEditorState::GetChildGenerators() const
{
    std::vector<CGenerator*> children;
    CGenerationModel* pModel = m_generator.GetModel();
    if (pModel == nullptr)
        return children;
    std::vector<CNodeGenerator*> targets;
    pModel->GetLinkTargetsFrom(&m_generator, targets);
    for (CNodeGenerator* pTarget : targets)
    {
        // Link targets that are not a CGenerator are left out, and so are null ones.
        if (CGenerator* pChild = dynamic_cast<CGenerator*>(pTarget))
            children.push_back(pChild);
    }
    return children;
}

// --- position ----------------------------------------------------------------------------------

EditorPoint GeneratorEditorState::AnimateEditorPosition(float fT)
{
    // The stored position moves along with the result, so a later SetEditorPosition starts from
    // where the box was last animated. Halfway between 0 and 10, at t 0.5, it stands at 5.
    m_vEditorPosition = Lerp(m_vEditorStart, m_vEditorTarget, fT);
    return m_vEditorPosition;
}

void GeneratorEditorState::SetEditorPosition(const EditorPoint& point, bool bJump)
{
    if (bJump)
        m_vEditorPosition = point;
    // Must follow the jump: start, target and position are then the same point, and the box stands
    // still at any t. Without a jump a box in mid-move heads for its new target from where it is.
    m_vEditorStart = m_vEditorPosition;
    m_vEditorTarget = point;
}

// --- collapse ----------------------------------------------------------------------------------

void GeneratorEditorState::ToggleCollapsed(float fT)
{
    const std::vector<CGenerator*> children = GetChildGenerators();
    // Without children the flag does not flip, so a generator with nothing below it can't become
    // collapsed here.
    if (children.empty())
        return;
    m_bCollapsed = !m_bCollapsed;
    // The position is taken once and handed down, so the whole subtree gathers at, or comes out
    // of, one point.
    const EditorPoint point = AnimateEditorPosition(fT);
    for (CGenerator* pChild : children)
        pChild->GetEditorState().SetCollapsedState(m_bCollapsed, point, fT);
}

void GeneratorEditorState::SetCollapsedState(bool bHide, const EditorPoint& point, float fT)
{
    std::vector<const CGenerator*> path;
    SetCollapsedState(bHide, point, fT, path);
}

void GeneratorEditorState::SetCollapsedState(bool bHide, const EditorPoint& point, float fT,
                                             std::vector<const CGenerator*>& path)
{
    if (OnPath(path, &m_generator))
        return;
    if (bHide)
    {
        // A fade starts only on a change of state. A box already hidden, or reached a second time
        // through another link, does not start fading again.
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
    // Pushed before and popped after the children, so siblings do not see each other on the path.
    // Hiding goes on below a collapsed child too; expanding has returned above in that case.
    path.push_back(&m_generator);
    for (CGenerator* pChild : GetChildGenerators())
        pChild->GetEditorState().SetCollapsedState(bHide, point, fT, path);
    path.pop_back();
}

void GeneratorEditorState::FollowCollapsedParent(float fT)
{
    std::vector<const CGenerator*> path;
    FollowCollapsedParent(fT, path);
}

void GeneratorEditorState::FollowCollapsedParent(float fT, std::vector<const CGenerator*>& path)
{
    if (OnPath(path, &m_generator))
        return;
    if (m_bCollapsed)
    {
        const EditorPoint point = AnimateEditorPosition(fT);
        std::vector<CGenerator*> descendants;
        if (CGenerationModel* pModel = m_generator.GetModel())
            pModel->GetDescendantGenerators(&m_generator, descendants);
        // Descendants get a new target without a jump, so they glide after the collapsed generator
        // when it moves.
        for (CGenerator* pDescendant : descendants)
        {
            if (pDescendant != nullptr)
                pDescendant->GetEditorState().SetEditorPosition(point, false);
        }
    }
    path.push_back(&m_generator);
    // The children are walked after this generator's own step. A collapsed generator further down
    // thus sets its descendants' target last, and they gather under it and not under the outer
    // one.
    for (CGenerator* pChild : GetChildGenerators())
        pChild->GetEditorState().FollowCollapsedParent(fT, path);
    path.pop_back();
}

// --- drawing queries ---------------------------------------------------------------------------

float GeneratorEditorState::GetFadeFactor(float fT)
{
    // NaN or a negative parameter counts as the start of the fade.
    if (!(fT >= 0.0f))
        fT = 0.0f;
    switch (m_eFadePolicy)
    {
    case FadeShown:
        return 1.0f;
    case FadingIn:
        // The getter also ends the fade: at t 1 the policy becomes shown, and later calls return 1
        // whatever t is. The test also keeps the base of the power below from going negative.
        if (fT >= 1.0f)
        {
            m_eFadePolicy = FadeShown;
            return 1.0f;
        }
        // Mirrors the fade out, so both add up to 1 at the same t: at 0.75 the power is 0.125,
        // giving 0.875 here and 0.125 when fading out.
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
        // The policy is left as it is, so the message repeats with each call while the value stays
        // unknown.
        ZelPrintf(&m_generator.GetHostServices(), "<error>INTERNAL ERROR:  Invalid fade policy for %s.\n",
                  m_generator.GetName());
        return 1.0f;
    }
}

// --- persistence -------------------------------------------------------------------------------

void GeneratorEditorState::WriteXml(ZelMasterXMLInterface& xml) const
{
    // The names must match those in ReadCollapse and ReadOrder. Positions are not written.
    xml.WriteBool("m_bCollapsed", m_bCollapsed);
    xml.WriteBool("m_bHiddenByCollapse", m_bHiddenByCollapse);
    xml.WriteInt("m_eFadePolicy", m_eFadePolicy);
    xml.WriteInt("m_nOrderValue", m_nOrderValue);
}

void GeneratorEditorState::ReadCollapse(ZelMasterXMLInterface& xml)
{
    m_bCollapsed = xml.ReadBool("m_bCollapsed", m_bCollapsed);
    m_bHiddenByCollapse = xml.ReadBool("m_bHiddenByCollapse", m_bHiddenByCollapse);
    // Any value is kept: the box of an unknown policy is drawn opaque.
    m_eFadePolicy = xml.ReadInt("m_eFadePolicy", m_eFadePolicy);
}

void GeneratorEditorState::ReadOrder(ZelMasterXMLInterface& xml)
{
    m_nOrderValue = xml.ReadInt("m_nOrderValue", m_nOrderValue);
}
