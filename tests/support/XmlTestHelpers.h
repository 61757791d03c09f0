#pragma once

// Documents from text and back, and the children under the cursor, for tests
// that check what was written or feed what is read. Nothing touches the file
// system: the text goes through the document's own buffer form.

#include "ZelMasterXMLInterface.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Name and text of elements, in document order.
using XmlElements = std::vector<std::pair<std::string, std::string>>;

// The document's text as a save writes it (declaration, one tab per level);
// empty when it cannot be serialised.
inline std::string XmlText(const ZelMasterXMLInterface& xml)
{
    int nCount = 0;
    std::unique_ptr<unsigned char[]> pBytes(xml.SaveToBuffer(nCount));
    if (!pBytes || nCount < 4)
        return std::string();
    const uLong uSize = (uLong(pBytes[0]) << 24) | (uLong(pBytes[1]) << 16) | (uLong(pBytes[2]) << 8) | uLong(pBytes[3]);
    std::string strText(uSize, '\0');
    uLongf uOutSize = uSize;
    if (uncompress(reinterpret_cast<Bytef*>(strText.data()), &uOutSize, pBytes.get() + 4,
                   static_cast<uLong>(nCount - 4)) != Z_OK)
        return std::string();
    strText.resize(uOutSize);
    return strText;
}

// Parses the text into the document (the cursor on the root).
inline bool LoadXmlText(ZelMasterXMLInterface& xml, const std::string& strText)
{
    // The buffer form: the text's length, 4 bytes big-endian, then its zlib stream.
    uLongf uPacked = compressBound(static_cast<uLong>(strText.size()));
    std::vector<unsigned char> vBuffer(4 + uPacked);
    if (compress(vBuffer.data() + 4, &uPacked, reinterpret_cast<const Bytef*>(strText.data()),
                 static_cast<uLong>(strText.size())) != Z_OK)
        return false;
    const uLong uSize = static_cast<uLong>(strText.size());
    for (int i = 0; i < 4; ++i)
        vBuffer[static_cast<size_t>(i)] = static_cast<unsigned char>(uSize >> (24 - 8 * i));
    return xml.LoadFromBuffer(vBuffer.data(), static_cast<int>(4 + uPacked));
}

// Reloads the document from its own buffer, as an undo snapshot or a saved
// model carries it; the cursor ends on the root.
inline void ReloadXml(ZelMasterXMLInterface& xml)
{
    int nCount = 0;
    std::unique_ptr<unsigned char[]> pBytes(xml.SaveToBuffer(nCount));
    ASSERT_TRUE(pBytes);
    ASSERT_TRUE(xml.LoadFromBuffer(pBytes.get(), nCount));
}

// The names of the cursor's children, in order; the cursor stays.
inline std::vector<std::string> ChildNames(ZelMasterXMLInterface& xml)
{
    std::vector<std::string> names;
    if (!xml.ToFirstChild())
        return names;
    do
        names.push_back(xml.GetCurrentName());
    while (xml.ToNextSibling());
    xml.ToParent();
    return names;
}

// The names and texts of the cursor's children, in order; the cursor stays.
inline XmlElements ChildElements(ZelMasterXMLInterface& xml)
{
    XmlElements elements;
    if (!xml.ToFirstChild())
        return elements;
    do
        elements.emplace_back(xml.GetCurrentName(), xml.GetCurrentText());
    while (xml.ToNextSibling());
    xml.ToParent();
    return elements;
}

inline std::vector<std::string> NamesOf(const XmlElements& elements)
{
    std::vector<std::string> names;
    for (const auto& element : elements)
        names.push_back(element.first);
    return names;
}
