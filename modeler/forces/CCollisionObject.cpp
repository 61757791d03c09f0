#include "forces/CCollisionObject.h"

CCollisionObject::CCollisionObject(CTreeModel* pTreeModel) : m_pTreeModel(pTreeModel) {}

CCollisionObject::~CCollisionObject() = default;

ZelGuid CCollisionObject::GetClassId() const
{
    return ZelGuid{{0x46FD4ED5u, 0x4FB3642Fu, 0x0F394484u, 0x66D4BE96u}};
}

const char* CCollisionObject::GetTypeName() const
{
    return "Collision";
}

void CCollisionObject::GetShape(ZelVector3& vFirst, float& fRadius, bool& bCapsule, ZelVector3& vSecond,
                                std::string& strUserData) const
{
    vFirst = m_vStart;
    fRadius = m_fRadius;
    bCapsule = m_bCapsule;
    vSecond = m_bCapsule ? m_vEnd : m_vStart;
    strUserData = m_strUserData;
}

void CCollisionObject::SetShape(const ZelVector3& vStart, float fRadius, bool bCapsule, const ZelVector3& vEnd)
{
    m_vStart = vStart;
    m_fRadius = fRadius;
    m_bCapsule = bCapsule;
    m_vEnd = bCapsule ? vEnd : vStart;
}

void CCollisionObject::ScaleBy(float fFactor)
{
    // Scaling both ends scales the position and a capsule's height alike.
    m_vStart = m_vStart * fFactor;
    m_vEnd = m_vEnd * fFactor;
    m_fRadius *= fFactor;
}
