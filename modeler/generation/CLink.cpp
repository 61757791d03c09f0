/*
 * Holds the two ends of a graph edge and derives the link's name from them. Both setters store a
 * pointer and rebuild the name, while deletion clears the target's nodes before handing over to
 * the base class.
 */
#include "generation/CLink.h"

#include "generation/CGenerator.h"

#include <string>

CLink::CLink(CTreeModel* pModel) : m_pModel(pModel) {}

CLink::~CLink() = default;

void CLink::Delete()
{
    // Runs before the base class deletion, while m_pTarget can still be read; a link without a
    // target skips it.
    if (m_pTarget != nullptr)
        m_pTarget->GetNodeList().DeleteNodes();
    ZelPropertyContainer::Delete();
}

ZelGuid CLink::GetClassId() const
{
    return ZelGuid{{0x91F591DEu, 0x4C570154u, 0x59C83887u, 0x4F901991u}};
}

const char* CLink::GetTypeName() const
{
    return "Link";
}

std::string CLink::GetPropertyHelp(ZelProperty* pProperty) const
{
    return ZelDisplayObject::GetPropertyHelp(pProperty);
}

void CLink::SetSource(CGenerator* pSource)
{
    m_pSource = pSource;
    // The name is a copied snapshot: renaming a generator later needs another UpdateName call.
    UpdateName();
}

void CLink::SetTarget(CGenerator* pTarget)
{
    m_pTarget = pTarget;
    UpdateName();
}

CGenerator* CLink::GetSource() const
{
    return m_pSource;
}

CGenerator* CLink::GetTarget() const
{
    return m_pTarget;
}

void CLink::UpdateName()
{
    std::string strName;
    if (m_pSource != nullptr)
        strName = std::string(m_pSource->GetName()) + "->";
    if (m_pTarget != nullptr)
        strName += m_pTarget->GetName();
    SetName(strName.c_str());
}
