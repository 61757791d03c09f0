/*
 * Turns the collision object elements of the raw tree XML into entries of the tree's list, one per
 * element in document order. The loop follows the elements themselves; the count read first only
 * sizes the reservation.
 */
#include "ExporterUtilities.h"
#include "raw/RawTree.h"
#include "raw/RawTreeReader.h"
#include "raw/RawXmlValues.h"


void ReadRawCollisionObjects(const pugi::xml_node& root, SRawTree& tree, CRawXmlLoad& load)
{
    const pugi::xml_node objects = root.child(RawTreeElement::kCollisionObjects);
    int nCount = 0;
    if (!objects || !load.ReadCount(objects, nCount))
        return;
    tree.m_vCollisionObjects.reserve(load.EntriesToReserve(nCount, RawTreeElement::kCollisionObject));

    const char* const strObject = RawTreeElement::kCollisionObject;
    for (pugi::xml_node element = objects.child(strObject); element;
         element = element.next_sibling(strObject))
    {
        SRawCollisionObject object;
        std::string strType;
        ReadStringAttribute(element, "Type", strType);
        // Every word other than "Capsule" gives a sphere, including one that names no known kind.
        object.m_nKind = strType == "Capsule" ? RAW_COLLISION_CAPSULE : RAW_COLLISION_SPHERE;
        ReadFloatAttribute(element, "Radius", object.m_fRadius);
        ReadStringAttribute(element, "UserData", object.m_strUserData);
        ReadVec3Element(element, RawTreeElement::kPosition, object.m_afPosition);
        // Both ends start equal, which is what a sphere keeps; only a capsule then reads a second
        // end of its own.
        for (int nAxis = 0; nAxis < 3; ++nAxis)
            object.m_afPosition2[nAxis] = object.m_afPosition[nAxis];
        if (object.m_nKind == RAW_COLLISION_CAPSULE)
            ReadVec3Element(element, RawTreeElement::kPosition2, object.m_afPosition2);
        tree.m_vCollisionObjects.push_back(std::move(object));
    }
}
