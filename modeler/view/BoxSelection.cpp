/*
 * Walks each object's tree depth first, multiplying matrices into a world matrix on the way down,
 * and selects the objects whose transformed box fits inside the query. The vector overload starts
 * the walk for each non-null scene object. The walk itself sets selection but does not clear it.
 */
#include "view/BoxSelection.h"

#include "ZelBox.h"
#include "ZelDisplayObject.h"
#include "ZelMatrix4.h"

namespace BoxSelection
{
bool IsStrictlyInside(const ZelBox& box, const ZelBox& query)
{
    return box.m_vMin.x > query.m_vMin.x && box.m_vMin.y > query.m_vMin.y && box.m_vMin.z > query.m_vMin.z &&
           box.m_vMax.x < query.m_vMax.x && box.m_vMax.y < query.m_vMax.y && box.m_vMax.z < query.m_vMax.z;
}

void SelectInBox(ZelDisplayObject& object, const ZelMatrix4& parent, const ZelBox& query)
{
    ZelMatrix4 own;
    object.GetMatrix(own);
    ZelMatrix4 world;
    parent.Multiply(world, own);
    // This test covers the object's own box alone. The steps below it still run, so children of a
    // hidden or boxless object can be selected.
    if (!object.IsHidden() && object.GetBounds().IsValid())
    {
        ZelBox box = object.GetBounds();
        box.Transform(world);
        if (box.IsValid() && IsStrictlyInside(box, query))
            object.SetSelected(true);
    }
    object.SelectInBox(query, false);
    for (ZelDisplayObject* pChild : object.GetChildren())
        if (pChild != nullptr)
            SelectInBox(*pChild, world, query);
}

void SelectInBox(const std::vector<ZelDisplayObject*>& scene, const ZelBox& query)
{
    ZelMatrix4 identity;
    identity.SetIdentity();
    for (ZelDisplayObject* pObject : scene)
        if (pObject != nullptr)
            SelectInBox(*pObject, identity, query);
}
} // namespace BoxSelection
