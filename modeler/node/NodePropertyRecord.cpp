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

// Real 0, made in place: a node builds one record per template entry.
NodePropertyRecord::NodePropertyRecord()
    : m_value(static_cast<uint32_t>(ZEL_TYPE_REAL))
{
}
NodePropertyRecord::~NodePropertyRecord() = default;
NodePropertyRecord::NodePropertyRecord(NodePropertyRecord&&) noexcept = default;
NodePropertyRecord& NodePropertyRecord::operator=(NodePropertyRecord&&) noexcept = default;

void NodePropertyRecord::Assign(const ZelVariant& value, ZelBezierSpline* pCurve)
{
    m_value = value;
    m_pCurve = pCurve;
}

void NodePropertyRecord::AssignFloat(float fValue, ZelBezierSpline* pCurve)
{
    m_value.SetFloat(fValue);
    m_pCurve = pCurve;
}

void NodePropertyRecord::SetSecondaryValue(const ZelVariant& value)
{
    if (!m_pSecondary)
        m_pSecondary = std::make_unique<ZelVariant>(value);
    else
        *m_pSecondary = value;
}

void NodePropertyRecord::SetSecondaryFloat(float fValue)
{
    if (!m_pSecondary)
        m_pSecondary = std::make_unique<ZelVariant>(ZelVariant::FromFloat(fValue));
    else
        m_pSecondary->SetFloat(fValue);
}

void NodePropertyRecord::SetEditLink(std::unique_ptr<NodeEditLink> pLink)
{
    m_pEditLink = std::move(pLink);
}

void NodePropertyRecord::ClearEdit()
{
    if (!m_pEditLink || m_pEditLink->m_pProperty == nullptr)
        return;
    ZelProperty* pEdit = m_pEditLink->m_pProperty;
    if (pEdit->IsAction())
        return;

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
    if (CSplineProperty* pCurve = m_pEditLink->m_pCurve)
    {
        pCurve->SetCurveValue(0.0f);
        pCurve->EnableProfileSpline()->SetPreset(kZeroPreset);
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
