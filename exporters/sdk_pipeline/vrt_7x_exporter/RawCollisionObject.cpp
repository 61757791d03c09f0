/*
 * Reads the "CollisionObjects" list of a raw tree, turning each child element into one sphere or
 * capsule in document order. Without the element or a readable count, the tree's list is left
 * untouched.
 */
#include "ExporterUtilities.h"
#include "RawTree.h"
#include "RawTreeReader.h"
#include "RawXmlValues.h"

#include <QDomElement>
#include <QString>

void ReadRawCollisionObjects(const QDomElement& root, SRawTree& tree, CRawXmlLoad& load)
{
    const QDomElement objects = root.firstChildElement(QStringLiteral("CollisionObjects"));
    int nCount = 0;
    if (objects.isNull() || !load.ReadCount(objects, nCount))
        return;
    tree.m_vCollisionObjects.reserve(static_cast<size_t>(nCount));

    const QString strObject = QStringLiteral("CollisionObject");
    for (QDomElement element = objects.firstChildElement(strObject); !element.isNull();
         element = element.nextSiblingElement(strObject))
    {
        // A fresh object for each element keeps values of the previous one from standing in for
        // missing attributes.
        SRawCollisionObject object;
        std::string strType;
        ReadStringAttribute(element, QStringLiteral("Type"), strType);
        // Any type other than exactly "Capsule", including a missing one, is read as a sphere.
        object.m_nKind = strType == "Capsule" ? RAW_COLLISION_CAPSULE : RAW_COLLISION_SPHERE;
        ReadFloatAttribute(element, QStringLiteral("Radius"), object.m_fRadius);
        ReadStringAttribute(element, QStringLiteral("UserData"), object.m_strUserData);
        ReadVec3Element(element, QStringLiteral("Position"), object.m_afPosition);
        // The second position starts as a copy of the first, so a sphere has both equal, and so
        // does a capsule without a "Position2" element. This must come after "Position" is read
        // and before "Position2" overwrites the copy.
        for (int nAxis = 0; nAxis < 3; ++nAxis)
            object.m_afPosition2[nAxis] = object.m_afPosition[nAxis];
        if (object.m_nKind == RAW_COLLISION_CAPSULE)
            ReadVec3Element(element, QStringLiteral("Position2"), object.m_afPosition2);
        tree.m_vCollisionObjects.push_back(std::move(object));
    }
}
