// The XML interface's readers. The first input byte picks the road, the rest
// is the data:
//   0  a file written from the bytes (plain text or gzip, as LoadFile tells them apart)
//   1  the bytes as a compressed buffer (LoadFromBuffer)
//   2  the bytes as text, gzip-compressed into a file first
//   3  the bytes as text, packed into a compressed buffer first
// A loaded document is walked element by element with every reader, then
// saved to a buffer and read back. The bytes as text are also parsed with a
// list under the root split apart, which must read as the whole text or be
// refused.

#include "FuzzInput.h"
#include "XmlTreeDump.h"
#include "ZelMasterXMLInterface.h"
#include "ZelXmlListSplit.h"
#include "ZelXMLInterfaceDef.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
// Reads the cursor element's own values and those of the children named
// like its first children, as the document readers do.
void ReadValues(ZelMasterXMLInterface& xml)
{
    volatile size_t nSink = 0;
    nSink = nSink + xml.GetCurrentName().size() + xml.GetCurrentText().size();
    nSink = nSink + static_cast<size_t>(xml.ReadAttributeInt("Version", 0));
    (void)xml.ReadAttributeFloat("Version", 0.0f);
    (void)xml.ReadAttributeBool("Visible", false);
    nSink = nSink + xml.ReadAttributeString("Type", "").size();
    if (!xml.ToFirstChild())
        return;
    std::string strNames[2];
    for (int i = 0; i < 2; ++i)
    {
        strNames[i] = xml.GetCurrentName();
        if (!xml.ToNextSibling())
            break;
    }
    xml.ToParent();
    for (const std::string& strName : strNames)
    {
        if (strName.empty())
            continue;
        (void)xml.ReadBool(strName.c_str(), false);
        (void)xml.ReadInt(strName.c_str(), 0);
        (void)xml.ReadFloat(strName.c_str(), 0.0f);
        (void)xml.ReadDouble(strName.c_str(), 0.0);
        nSink = nSink + xml.ReadString(strName.c_str(), "").size();
        unsigned char aBytes[64];
        (void)xml.ReadBinary(strName.c_str(), aBytes, sizeof(aBytes));
    }
}

// Visits every element below the root depth first without recursion.
void Walk(ZelMasterXMLInterface& xml)
{
    xml.ToTop();
    ReadValues(xml);
    int nDepth = 0;
    size_t nSteps = 0;
    for (;;)
    {
        if (++nSteps > 200000)
            break;
        if (xml.ToFirstChild())
        {
            ++nDepth;
            ReadValues(xml);
            continue;
        }
        for (;;)
        {
            if (nDepth == 0)
                return;
            if (xml.ToNextSibling())
            {
                ReadValues(xml);
                break;
            }
            if (!xml.ToParent())
                return;
            --nDepth;
        }
    }
}
// A split list reads as the whole text, cut as for a few threads into
// pieces as small as one item (parsed on the calling thread: no input here
// is long enough for a team).
void CheckListSplit(const uint8_t* pBytes, size_t nBytes)
{
    const unsigned kOptions = ZelXMLInterfaceDef::kParseOptions;
    const ZelXmlListSplit::List list{"Nodes", "Node"};
    // Documents end at their first zero byte, before any split.
    std::string_view strText(reinterpret_cast<const char*>(pBytes), nBytes);
    strText = strText.substr(0, strText.find('\0'));
    for (const int nThreads : {2, 3})
    {
        ZelXmlListSplit split;
        if (!split.Parse(strText, list, kOptions, 1, nThreads))
            continue;
        pugi::xml_document whole;
        if (!whole.load_buffer(strText.data(), strText.size(), kOptions, pugi::encoding_utf8))
            std::abort();
        if (XmlTreeDump(split.Main(), split.Main().document_element().child(list.m_pContainer), &split.Items()) !=
            XmlTreeDump(whole))
            std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1)
        return 0;
    const uint8_t uiRoad = pData[0] & 3;
    const uint8_t* pBytes = pData + 1;
    const size_t nBytes = nSize - 1;

    if (uiRoad == 3)
        CheckListSplit(pBytes, nBytes);

    ZelMasterXMLInterface xml;
    bool bLoaded = false;
    switch (uiRoad)
    {
    case 0:
        bLoaded = xml.LoadFile(fuzz::WriteScratchFile("input.xml", pBytes, nBytes).c_str());
        break;
    case 1:
        bLoaded = xml.LoadFromBuffer(pBytes, static_cast<int>(nBytes));
        break;
    case 2:
    {
        const std::string strGzip = fuzz::GzipBytes(pBytes, nBytes);
        bLoaded = xml.LoadFile(
            fuzz::WriteScratchFile("input.xml.gz", reinterpret_cast<const uint8_t*>(strGzip.data()), strGzip.size())
                .c_str());
        break;
    }
    default:
        bLoaded = fuzz::LoadXmlText(xml, pBytes, nBytes);
        break;
    }
    if (!bLoaded)
    {
        if (xml.IsOpen())
            std::abort();
        return 0;
    }

    Walk(xml);

    int nCount = 0;
    std::unique_ptr<unsigned char[]> pSaved(xml.SaveToBuffer(nCount));
    if (pSaved)
    {
        ZelMasterXMLInterface again;
        if (!again.LoadFromBuffer(pSaved.get(), nCount))
            std::abort();
    }
    return 0;
}
