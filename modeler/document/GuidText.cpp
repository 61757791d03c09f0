/*
 * Converts an identifier between its four words, 16 bytes and base64 text, using shifts so that
 * the machine's byte order does not matter.
 */
#include "document/GuidText.h"

#include "ZelBase64.h"

void GuidToBytes(const ZelGuid& guid, unsigned char aucBytes[16])
{
    for (int i = 0; i < 4; ++i)
    {
        const uint32_t uiWord = guid.m_auiData[i];
        // Lowest byte first: the word 0x11223344 becomes 44, 33, 22, 11.
        for (int b = 0; b < 4; ++b)
            aucBytes[i * 4 + b] = static_cast<unsigned char>(uiWord >> (8 * b));
    }
}

std::string GuidToText(const ZelGuid& guid)
{
    unsigned char aucBytes[16];
    GuidToBytes(guid, aucBytes);
    std::string strText;
    Base64Encode(aucBytes, 16, strText);
    return strText;
}

bool GuidFromText(std::string_view strText, ZelGuid& guid)
{
    // Decoding goes to a local buffer, so a failure cannot leave guid half written.
    unsigned char aucBytes[16] = {};
    if (!Base64Decode(strText, aucBytes, 16))
        return false;
    for (int i = 0; i < 4; ++i)
    {
        uint32_t uiWord = 0;
        for (int b = 0; b < 4; ++b)
            uiWord |= static_cast<uint32_t>(aucBytes[i * 4 + b]) << (8 * b);
        guid.m_auiData[i] = uiWord;
    }
    return true;
}
