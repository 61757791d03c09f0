/*
 * Converts XML attribute and child text into typed targets that callers preset with defaults; the
 * flag and unsigned readers build on the bool and integer ones.
 */
#include "RawXmlValues.h"

#include "ExporterUtilities.h"

#include <QDomElement>
#include <QString>

void ReadStringAttribute(const QDomElement& element, const QString& strName, std::string& strTarget)
{
    const QString strText = element.attribute(strName);
    if (!strText.isEmpty())
        strTarget = strText.toStdString();
}

void ReadBoolAttribute(const QDomElement& element, const QString& strName, bool& bTarget)
{
    const QString strText = element.attribute(strName);
    // Other non-empty text, such as "1", sets the target to false.
    if (!strText.isEmpty())
        bTarget = strText.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

void ReadFlagAttribute(const QDomElement& element, const QString& strName, uint32_t uiBit, uint32_t& uiFlags)
{
    // Starts from the current bit so that an absent attribute writes the same bit back.
    bool bSet = (uiFlags & uiBit) != 0;
    ReadBoolAttribute(element, strName, bSet);
    uiFlags = bSet ? (uiFlags | uiBit) : (uiFlags & ~uiBit);
}

void ReadUnsignedAttribute(const QDomElement& element, const QString& strName, uint32_t& uiTarget)
{
    // The round trip through int preserves the bits: 4294967295 becomes -1 and then 4294967295
    // again.
    int nValue = static_cast<int>(uiTarget);
    ReadIntAttribute(element, strName, nValue);
    uiTarget = static_cast<uint32_t>(nValue);
}

void ReadFloatList(const QDomElement& element, const QString& strChild, float* pFirst, int nCount)
{
    const QDomElement child = element.firstChildElement(strChild);
    if (!child.isNull())
        ParseFloatArray(child.text(), pFirst, sizeof(float), nCount);
}
