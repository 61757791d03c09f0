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
