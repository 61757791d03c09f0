/*
 * Repacks the fields of a fresh Qt UUID into the identifier's four 32-bit words.
 */
#include "ZelRandomGuid.h"

#include <QUuid>

ZelGuid NewRandomGuid()
{
    const QUuid uuid = QUuid::createUuid();
    ZelGuid guid;
    guid.m_auiData[0] = uuid.data1;
    guid.m_auiData[1] = static_cast<uint32_t>(uuid.data2) | (static_cast<uint32_t>(uuid.data3) << 16);
    for (int nWord = 0; nWord < 2; ++nWord)
    {
        uint32_t uiWord = 0;
        // The first byte takes the low bits: 11 22 33 44 gives 0x44332211.
        for (int nByte = 0; nByte < 4; ++nByte)
            uiWord |= static_cast<uint32_t>(uuid.data4[nWord * 4 + nByte]) << (8 * nByte);
        guid.m_auiData[2 + nWord] = uiWord;
    }
    return guid;
}
