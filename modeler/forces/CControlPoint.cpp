#include "forces/CControlPoint.h"

#include "ZelProperty.h"
#include "ZelPropertyType.h"
#include "model/TreeModel.h"
#include "node/CNode.h"
#include "node/CNodeTreeModel.h"

CControlPoint::CControlPoint()
{
    m_pGrow = CreateProperty("Select:Grow", ZEL_TYPE_BOOLEAN, true);
    m_pShrink = CreateProperty("Select:Shrink", ZEL_TYPE_BOOLEAN, true);
}

CControlPoint::~CControlPoint()
{
    if (m_pListingModel != nullptr)
        m_pListingModel->ForgetControlPoint(this);
}

ZelGuid CControlPoint::GetClassId() const
{
    return ZelGuid{{0x5CE6FFCCu, 0x4A6D9F1Eu, 0x8F7FEEBCu, 0x2F3CA1CDu}};
}

const char* CControlPoint::GetTypeName() const
{
    return "Control Point";
}

bool CControlPoint::IsActionProperty(ZelProperty* pProperty) const
{
    if (pProperty != nullptr && (pProperty == m_pGrow || pProperty == m_pShrink))
        return true;
    return ZelDisplayObject::IsActionProperty(pProperty);
}

void CControlPoint::DoAction(ZelProperty* pProperty)
{
    if (pProperty == nullptr || (pProperty != m_pGrow && pProperty != m_pShrink))
    {
        ZelDisplayObject::DoAction(pProperty);
        return;
    }
    CNodeTreeModel* pModel = m_pNode != nullptr ? m_pNode->GetTreeModel() : nullptr;
    if (pModel == nullptr)
        return;
    if (pProperty == m_pGrow)
        pModel->RequestControlPointGrow();
    else
        pModel->RequestControlPointShrink();
}

void CControlPoint::SetNeighbours(CControlPoint* pPrevious, CControlPoint* pNext)
{
    m_pPrevious = pPrevious;
    m_pNext = pNext;
}
