#include "raw/RawXmlValues.h"

#include "ExporterUtilities.h"
#include "raw/RawNumberFaults.h"

#include <QByteArray>
#include <QString>

#include <cstring>
#include <strings.h>

namespace
{
// The attribute's text; null when it is absent or empty.
const char* AttributeText(const pugi::xml_node& element, const char* strName)
{
    const char* strText = element.attribute(strName).value();
    return *strText != '\0' ? strText : nullptr;
}

// The text as a message shows it: at most 32 bytes of it.
std::string ShownText(const char* pText, size_t nLength)
{
    const size_t nShown = 32;
    return nLength <= nShown ? std::string(pText, nLength) : std::string(pText, nShown) + "...";
}

const char* Reason(ENumberEntry eOutcome)
{
    return eOutcome == ENumberEntry::OutOfRange ? "out of range" : "not a number";
}

// "Parent/Name", or the name alone at the top.
std::string ElementPath(const pugi::xml_node& element)
{
    const pugi::xml_node parent = element.parent();
    if (parent && parent.type() == pugi::node_element)
        return std::string(parent.name()) + "/" + element.name();
    return element.name();
}

// Reads the attribute with read (a strict reader of ExporterUtilities.h);
// a text that is no fitting number leaves the target and is noted.
template <typename T, typename Read>
void ReadNumberAttribute(const pugi::xml_node& element, const char* strName, T& target, Read read)
{
    const char* strText = AttributeText(element, strName);
    if (strText == nullptr)
        return;
    const size_t nLength = std::strlen(strText);
    const ENumberEntry eOutcome = read(strText, strText + nLength, target);
    if (eOutcome != ENumberEntry::Read)
        CRawNumberFaults::Note("attribute \"" + std::string(strName) + "\" of \"" + ElementPath(element) + "\" is \"" +
                               ShownText(strText, nLength) + "\", " + Reason(eOutcome));
}

// Notes the entry at which a list read failed.
void NoteListFault(const pugi::xml_node& element, const SNumberListRead& sRead)
{
    if (sRead.m_eOutcome == ENumberEntry::Read)
        return;
    CRawNumberFaults::Note("\"" + ElementPath(element) + "\" entry " + std::to_string(sRead.m_nIndex) + " is \"" +
                           ShownText(sRead.m_pEntry, sRead.m_nEntryLength) + "\", " + Reason(sRead.m_eOutcome));
}

// Appends the character data below node, in document order.
void AppendText(const pugi::xml_node& node, std::string& strText)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            strText += child.value();
        else if (child.type() == pugi::node_element)
            AppendText(child, strText);
    }
}

// Runs parse on the element's text as 8-bit text. The usual element holds
// one run of character data, parsed where it lies; other shapes are
// gathered first. Text beyond ASCII goes through Latin-1 as a Qt string
// would, so that a stray character stops a list at the same place.
template <typename Parse>
void WithElementText(const pugi::xml_node& element, Parse parse)
{
    const pugi::xml_node first = element.first_child();
    std::string strGathered;
    const char* pText = "";
    size_t nLength = 0;
    if (first && !first.next_sibling() && (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata))
    {
        pText = first.value();
        nLength = std::strlen(pText);
    }
    else
    {
        AppendText(element, strGathered);
        pText = strGathered.data();
        nLength = strGathered.size();
    }
    for (size_t i = 0; i < nLength; ++i)
    {
        if (static_cast<unsigned char>(pText[i]) >= 0x80)
        {
            const QByteArray latin1 = QString::fromUtf8(pText, static_cast<qsizetype>(nLength)).toLatin1();
            parse(latin1.constData(), latin1.constData() + latin1.size());
            return;
        }
    }
    parse(pText, pText + nLength);
}
} // namespace

void ReadStringAttribute(const pugi::xml_node& element, const char* strName, std::string& strTarget)
{
    if (const char* strText = AttributeText(element, strName))
        strTarget = strText;
}

void ReadBoolAttribute(const pugi::xml_node& element, const char* strName, bool& bTarget)
{
    if (const char* strText = AttributeText(element, strName))
        bTarget = strcasecmp(strText, "true") == 0;
}

void ReadFlagAttribute(const pugi::xml_node& element, const char* strName, uint32_t uiBit, uint32_t& uiFlags)
{
    bool bSet = (uiFlags & uiBit) != 0;
    ReadBoolAttribute(element, strName, bSet);
    uiFlags = bSet ? (uiFlags | uiBit) : (uiFlags & ~uiBit);
}

void ReadIntAttribute(const pugi::xml_node& element, const char* strName, int& nTarget)
{
    ReadNumberAttribute(element, strName, nTarget, ReadStrictInt);
}

void ReadUnsignedAttribute(const pugi::xml_node& element, const char* strName, uint32_t& uiTarget)
{
    int nValue = static_cast<int>(uiTarget);
    ReadIntAttribute(element, strName, nValue);
    uiTarget = static_cast<uint32_t>(nValue);
}

void ReadFloatAttribute(const pugi::xml_node& element, const char* strName, float& fTarget)
{
    ReadNumberAttribute(element, strName, fTarget, ReadStrictFloat);
}

void ReadVec3Element(const pugi::xml_node& element, const char* strChild, float* afTarget)
{
    const pugi::xml_node child = element.child(strChild);
    if (!child)
        return;
    ReadFloatAttribute(child, "X", afTarget[0]);
    ReadFloatAttribute(child, "Y", afTarget[1]);
    ReadFloatAttribute(child, "Z", afTarget[2]);
}

void ReadFloatText(const pugi::xml_node& element, float* pFirst, size_t nStride, int nCount)
{
    WithElementText(element, [&](const char* pText, const char* pEnd) {
        NoteListFault(element, ParseFloatArrayStrict(pText, pEnd, pFirst, nStride, nCount));
    });
}

void ReadIntText(const pugi::xml_node& element, int* pFirst, size_t nStride, int nCount)
{
    WithElementText(element, [&](const char* pText, const char* pEnd) {
        NoteListFault(element, ParseIntArrayStrict(pText, pEnd, pFirst, nStride, nCount));
    });
}

void ReadFloatList(const pugi::xml_node& element, const char* strChild, float* pFirst, int nCount)
{
    const pugi::xml_node child = element.child(strChild);
    if (child)
        ReadFloatText(child, pFirst, sizeof(float), nCount);
}
