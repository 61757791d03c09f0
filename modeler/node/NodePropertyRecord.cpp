/*
 * Keeps records small by moving the second value, the edit link and the flags into a block
 * allocated on demand, and puts a user's edit back to neutral. ClearEdit needs both link and flags
 * in place, because the flags pick the neutral value before the property's type is considered.
 */
#include "node/NodePropertyRecord.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "ZelMultiProperty.h"
#include "ZelProperty.h"

namespace
{
// Preset of the flat curve at 0: a curve edit at rest adds nothing.
const int kZeroPreset = 2;
}

// A node holds one record per template entry, tens of thousands of nodes a
// tree: a plain record is a value, a curve and one pointer.
static_assert(sizeof(NodePropertyRecord) <= sizeof(ZelVariant) + 2 * sizeof(void*),
              "what few records use belongs in NodeRecordExtras");

NodePropertyRecord& NodePropertyRecord::operator=(NodePropertyRecord&&) noexcept = default;

NodeRecordExtras& NodePropertyRecord::Extras()
{
    if (!m_pExtras)
        m_pExtras = std::make_unique<NodeRecordExtras>();
    return *m_pExtras;
}

void NodePropertyRecord::SetSecondaryValue(const ZelVariant& value)
{
    NodeRecordExtras& extras = Extras();
    extras.m_secondary = value;
    // The mark tells GetSecondaryValue that a second value exists, so a stored 0 still counts as
    // one.
    extras.m_bSecondary = true;
}

void NodePropertyRecord::SetSecondaryFloat(float fValue)
{
    NodeRecordExtras& extras = Extras();
    extras.m_secondary.SetFloat(fValue);
    extras.m_bSecondary = true;
}

void NodePropertyRecord::SetEditLink(std::unique_ptr<NodeEditLink> pLink)
{
    // Null on a record without extras changes nothing and allocates nothing; with extras it is
    // written through, which frees the old link.
    if (pLink || m_pExtras)
        Extras().m_pEditLink = std::move(pLink);
}

void NodePropertyRecord::SetFlags(uint8_t uiFlags)
{
    if (uiFlags != 0 || m_pExtras)
        Extras().m_uiFlags = uiFlags;
}

void NodePropertyRecord::ClearEdit()
{
    NodeEditLink* pLink = GetEditLink();
    if (pLink == nullptr || pLink->m_pProperty == nullptr)
        return;
    ZelProperty* pEdit = pLink->m_pProperty;
    if (pEdit->IsAction())
        return;

    // Tested first because 0 is a real choice for an index edit, and the cases below would store
    // 0.
    if (HasFlag(kIndexEdit))
    {
        pEdit->SetInt(-1);
        return;
    }
    if (HasFlag(kOptionEdit))
    {
        if (pEdit->IsMultiProperty())
        {
            const ZelMultiProperty* pTable = static_cast<const ZelMultiProperty*>(pEdit);
            const bool bGeometry = HasFlag(kGeometryColumn);
            if (ZelProperty* pMaterial = pTable->GetChild(0, bGeometry ? 1 : 0))
                pMaterial->SetInt(0);
            if (bGeometry)
            {
                if (ZelProperty* pGeometry = pTable->GetChild(0, 0))
                    pGeometry->SetInt(0);
            }
        }
        else
        {
            pEdit->SetInt(0);
        }
        return;
    }
    if (CSplineProperty* pCurve = pLink->m_pCurve)
    {
        pCurve->SetCurveValue(0.0f);
        pCurve->EnableProfileSpline()->SetPreset(kZeroPreset);
        // Called last, so whatever it triggers sees value and profile both at rest.
        pCurve->Changed();
        return;
    }
    switch (pEdit->GetType())
    {
    case ZEL_TYPE_BOOLEAN:
        pEdit->SetBool(false);
        break;
    case ZEL_TYPE_INTEGER:
    case ZEL_TYPE_COLOR:
        pEdit->SetInt(0);
        break;
    default:
        pEdit->SetFloat(0.0);
        break;
    }
}
