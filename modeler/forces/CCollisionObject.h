#pragma once

#include "CVerdaxionBaseObject.h"
#include "ZelDisplayObject.h"
#include "ZelVector3.h"

#include <string>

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

    // --- shape ---------------------------------------------------------------------------------
    // The shape is held as plain values until the object's properties exist:
    // a new object is a sphere of radius 1 at the origin.
    // First point (a sphere's centre, a capsule's first end), radius, capsule
    // flag, second point (a capsule's other end; the first point for a
    // sphere) and the user-data text.
    void GetShape(ZelVector3& vFirst, float& fRadius, bool& bCapsule, ZelVector3& vSecond,
                  std::string& strUserData) const;
    // A sphere sits at the start point; a capsule runs from start to end.
    void SetShape(const ZelVector3& vStart, float fRadius, bool bCapsule, const ZelVector3& vEnd);
    void SetUserData(const std::string& strUserData) { m_strUserData = strUserData; }
    // Scales radius, height and position with the scene (about the origin).
    void ScaleBy(float fFactor);

private:
    CTreeModel* m_pTreeModel; // not owned
    ZelVector3 m_vStart;
    ZelVector3 m_vEnd;
    float m_fRadius = 1.0f;
    bool m_bCapsule = false;
    std::string m_strUserData;
};
