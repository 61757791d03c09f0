#pragma once

#include <cstdint>
#include <string>

class QDomElement;
class QString;

// Value rules of the raw tree file beyond the exporter's number readers: an
// attribute that is absent or empty leaves its target unchanged.

// The attribute's text as UTF-8.
void ReadStringAttribute(const QDomElement& element, const QString& strName, std::string& strTarget);
// True exactly when the text is "true" in any letter case.
void ReadBoolAttribute(const QDomElement& element, const QString& strName, bool& bTarget);
// A bool attribute into one bit of a flag word.
void ReadFlagAttribute(const QDomElement& element, const QString& strName, uint32_t uiBit, uint32_t& uiFlags);
// An integer attribute read as its 32-bit pattern (packed colours arrive
// as unsigned decimal text).
void ReadUnsignedAttribute(const QDomElement& element, const QString& strName, uint32_t& uiTarget);
// Up to nCount floats from the text of the child element strChild; nothing
// changes without such a child.
void ReadFloatList(const QDomElement& element, const QString& strChild, float* pFirst, int nCount);
