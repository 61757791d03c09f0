#pragma once

#include "CVerdaxionBaseObject.h"
#include "ZelDisplayObject.h"

class CTreeModel;

// A collision primitive (sphere or capsule) that a model carries along with
// the tree. This is the part the tree model and the object manager rely on:
// identity and its model; shape, properties and drawing come with the
// collision subsystem.
class CCollisionObject : public ZelDisplayObject, public CVerdaxionBaseObject
{
public:
    // A collision object of the model, not yet in its list.
    explicit CCollisionObject(CTreeModel* pTreeModel);
    ~CCollisionObject() override;

    // --- ZelPlugin ---------------------------------------------------------------------------
    ZelGuid GetClassId() const override;
    // "Collision".
    const char* GetTypeName() const override;

    CTreeModel* GetTreeModel() const { return m_pTreeModel; }

private:
    CTreeModel* m_pTreeModel; // not owned
};
