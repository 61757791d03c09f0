#pragma once

#include "CVerdaxionBaseObject.h"
#include "ZelDisplayObject.h"

class CTreeModel;

// The small orientation indicator in a corner of every 3D viewport: the
// world axes seen from the viewport camera's direction. It draws nothing in
// the scene itself, adds nothing to the scene's bounds and is not saved.
class CAxis : public ZelDisplayObject, public CVerdaxionBaseObject
{
public:
    explicit CAxis(CTreeModel* pModel);
    ~CAxis() override;

    ZelGuid GetClassId() const override;
    const char* GetTypeName() const override;
    bool IncludeInBounds() const override { return false; }
    bool Supports3DRendering() const override { return true; }
    bool PrefersFrontOfParentList() const override { return true; }
    // Drawn in every viewport whatever the pick volume.
    bool IsCullable() const override { return false; }
    // Nothing in a depth pass or a screenshot; otherwise as the view's icon
    // mode says (2 all, 1 selected only, 0 none).
    void Draw(int nDetail, bool bCulled, RenderContext* pContext) override;

    CTreeModel* GetModel() const { return m_pModel; }

private:
    CTreeModel* m_pModel; // not owned
};
