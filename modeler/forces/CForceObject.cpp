#include "forces/CForceObject.h"

#include "ZelSysApp.h"

CForceObject::CForceObject(CTreeModel* pTreeModel) : m_pTreeModel(pTreeModel) {}

CForceObject::~CForceObject() = default;

ZelGuid CForceObject::GetClassId() const
{
    return ZelGuid{{0x2D9CDDE9u, 0x4AE630E3u, 0x1502FD8Cu, 0xCA17F4D5u}};
}

const char* CForceObject::GetTypeName() const
{
    return "Force";
}

void CForceObject::SetLodCount(int nCount, bool bEnabled)
{
    m_bLodEnabled = bEnabled;
    m_nLodCount = (bEnabled && nCount > 0) ? nCount : 1;
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestViewUpdate();
}
