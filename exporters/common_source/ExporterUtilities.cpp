/*
 * Turns text such as XML attributes and number lists into ints and floats, and builds formatted
 * strings. The lenient readers (ParseInt, ParseFloat and the plain arrays) take the digits they
 * find and report no errors, while the strict ones demand that each entry between blanks is one
 * whole number and say why it is not. Both kinds move a cursor towards pEnd and need no
 * terminating zero. The array readers write through a byte stride, so the targets may be members
 * of consecutive structs.
 */
#include "ExporterUtilities.h"

#include "Formats/ClassicLocaleScope.h"

#include "Core/CoreAssert.h"

#include <QByteArray>
#include <QDomElement>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Unlike std::isdigit, this comparison also accepts negative char values without a cast.
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

void SkipBlanks(const char*& pCursor, const char* pEnd)
{
    while (pCursor < pEnd && IsBlank(*pCursor))
        ++pCursor;
}

// Decimal digits from the cursor, accumulated unsigned (wrapping, never
// overflowing a signed type). The cursor stops on the first non-digit.
uint32_t ReadDigits(const char*& pCursor, const char* pEnd)
{
    uint32_t uValue = 0;
    while (pCursor < pEnd && IsDigit(*pCursor))
        uValue = uValue * 10u + static_cast<uint32_t>(*pCursor++ - '0');
    return uValue;
}

int ToSigned(uint32_t uValue, bool bNegative)
{
    // Negating as unsigned reaches the lowest int without signed overflow: 2147483648 becomes 0u -
    // 0x80000000 = 0x80000000, which is -2147483648. Without the sign, 4294967295 becomes -1.
    return static_cast<int>(bNegative ? 0u - uValue : uValue);
}

// ParseFloat after the blanks: sign, digits, fraction and exponent.
float ParseFloatNumber(const char*& pCursor, const char* pEnd)
{
    bool bNegative = false;
    if (pCursor < pEnd && (*pCursor == '-' || *pCursor == '+'))
        bNegative = *pCursor++ == '-';

    float fValue = 0.0f;
    while (pCursor < pEnd && IsDigit(*pCursor))
        fValue = fValue * 10.0f + static_cast<float>(*pCursor++ - '0');

    if (pCursor < pEnd && *pCursor == '.')
    {
        ++pCursor;
        // The fraction is summed on its own and added once: "1.25" adds 2 * 0.1 + 5 * 0.01 = 0.25
        // to 1, within float rounding.
        float fFraction = 0.0f;
        float fScale = 0.1f;
        while (pCursor < pEnd && IsDigit(*pCursor))
        {
            fFraction += static_cast<float>(*pCursor++ - '0') * fScale;
            fScale *= 0.1f;
        }
        fValue += fFraction;
    }

    if (pCursor < pEnd && (*pCursor == 'e' || *pCursor == 'E'))
    {
        ++pCursor;
        bool bNegativeExponent = false;
        if (pCursor < pEnd && (*pCursor == '-' || *pCursor == '+'))
            bNegativeExponent = *pCursor++ == '-';
        // "2.5e-3" gives the exponent -3 and so about 0.0025. An 'e' without digits gives exponent
        // 0, which multiplies by 1.
        const int nExponent = ToSigned(ReadDigits(pCursor, pEnd), bNegativeExponent);
        fValue *= std::pow(10.0f, static_cast<float>(nExponent));
    }

    return bNegative ? -fValue : fValue;
}

// Stores nValue into the nIndex-th target nStride bytes apart from pFirst.
template <typename T>
void StoreAt(T* pFirst, size_t nStride, int nIndex, T value)
{
    // The stride counts bytes, hence the step through unsigned char: with stride 12, index 2 lands
    // 24 bytes behind pFirst. memcpy needs no alignment there.
    unsigned char* pTarget = reinterpret_cast<unsigned char*>(pFirst) + nStride * static_cast<size_t>(nIndex);
    std::memcpy(pTarget, &value, sizeof(value));
}

// Runs parse over the text's numbers; parse returns false when it read nothing.
template <typename T, typename Parse>
void ParseArray(const char* pCursor, const char* pEnd, T* pFirst, size_t nStride, int nCount, Parse parse)
{
    // Targets that are not reached, because the text ends early or parse gives up, keep their old
    // values.
    for (int nStored = 0; nStored < nCount && pCursor < pEnd; ++nStored)
    {
        SkipBlanks(pCursor, pEnd);
        if (pCursor >= pEnd)
            return;
        T value{};
        if (!parse(pCursor, pEnd, value))
            return;
        StoreAt(pFirst, nStride, nStored, value);
    }
}

// The end of the entry that starts at the cursor: the next blank or the end.
const char* EntryEnd(const char* pCursor, const char* pEnd)
{
    while (pCursor < pEnd && !IsBlank(*pCursor))
        ++pCursor;
    return pCursor;
}

// Decimal digits into a magnitude that stops growing past nCap (no wrap).
uint64_t ReadDigitsCapped(const char*& pCursor, const char* pEnd, uint64_t nCap, bool& bAny)
{
    uint64_t nValue = 0;
    bAny = false;
    while (pCursor < pEnd && IsDigit(*pCursor))
    {
        bAny = true;
        // Capping after each digit keeps the next multiplication by ten far from 64-bit overflow
        // with the caps used here. The remaining digits are still consumed, so the cursor ends
        // behind the number and the callers can check for leftovers.
        nValue = std::min<uint64_t>(nValue * 10u + static_cast<uint64_t>(*pCursor++ - '0'), nCap);
    }
    return nValue;
}

// One strict float from the cursor to pEntryEnd, computed in the same
// single-precision steps as ParseFloatNumber so that good numbers read alike.
ENumberEntry ScanFloatEntry(const char* pCursor, const char* pEntryEnd, float& fValue)
{
    bool bNegative = false;
    if (pCursor < pEntryEnd && (*pCursor == '-' || *pCursor == '+'))
        bNegative = *pCursor++ == '-';

    bool bDigits = false;
    float fNumber = 0.0f;
    while (pCursor < pEntryEnd && IsDigit(*pCursor))
    {
        bDigits = true;
        fNumber = fNumber * 10.0f + static_cast<float>(*pCursor++ - '0');
    }
    if (pCursor < pEntryEnd && *pCursor == '.')
    {
        ++pCursor;
        float fFraction = 0.0f;
        float fScale = 0.1f;
        while (pCursor < pEntryEnd && IsDigit(*pCursor))
        {
            bDigits = true;
            fFraction += static_cast<float>(*pCursor++ - '0') * fScale;
            fScale *= 0.1f;
        }
        fNumber += fFraction;
    }
    // One digit on either side of the point is enough: ".5" and "5." pass, "." and "-" do not.
    if (!bDigits)
        return ENumberEntry::Unreadable;

    if (pCursor < pEntryEnd && (*pCursor == 'e' || *pCursor == 'E'))
    {
        ++pCursor;
        bool bNegativeExponent = false;
        if (pCursor < pEntryEnd && (*pCursor == '-' || *pCursor == '+'))
            bNegativeExponent = *pCursor++ == '-';
        bool bExponentDigits = false;
        // Far beyond any float; a capped exponent cannot wrap into a small one.
        const uint64_t nExponent = ReadDigitsCapped(pCursor, pEntryEnd, 100000u, bExponentDigits);
        if (!bExponentDigits)
            return ENumberEntry::Unreadable;
        // Zero stays zero whatever the exponent (0 times infinity would not).
        if (fNumber != 0.0f)
        {
            const float fExponent = static_cast<float>(nExponent);
            // "1e999" multiplies by infinity and is reported as OutOfRange below, while "1e-999"
            // multiplies by 0 and reads as 0.
            fNumber *= std::pow(10.0f, bNegativeExponent ? -fExponent : fExponent);
        }
    }
    // Leftover characters, such as the "px" of "12px", make the whole entry unreadable.
    if (pCursor != pEntryEnd)
        return ENumberEntry::Unreadable;
    if (!std::isfinite(fNumber))
        return ENumberEntry::OutOfRange;
    fValue = bNegative ? -fNumber : fNumber;
    return ENumberEntry::Read;
}

// One strict integer from the cursor to pEntryEnd.
ENumberEntry ScanIntEntry(const char* pCursor, const char* pEntryEnd, int& nValue)
{
    // Only a minus counts as a sign here; "+5" has no digit where one is expected and is
    // Unreadable.
    const bool bNegative = pCursor < pEntryEnd && *pCursor == '-';
    if (bNegative)
        ++pCursor;
    bool bDigits = false;
    // Without a sign the full unsigned range is accepted, so 4294967295 is stored as -1; with a
    // minus the lowest value is -2147483648.
    const uint64_t nLimit = bNegative ? 0x80000000ull : 0xFFFFFFFFull;
    // One past the limit is enough to recognise a number that is too large: "-2147483649" is held
    // at 0x80000001, above 0x80000000, and gives OutOfRange.
    const uint64_t nMagnitude = ReadDigitsCapped(pCursor, pEntryEnd, nLimit + 1, bDigits);
    if (!bDigits || pCursor != pEntryEnd)
        return ENumberEntry::Unreadable;
    if (nMagnitude > nLimit)
        return ENumberEntry::OutOfRange;
    nValue = ToSigned(static_cast<uint32_t>(nMagnitude), bNegative);
    return ENumberEntry::Read;
}

// A strict entry after the blanks, with the cursor moved past it.
template <typename T, typename Scan>
ENumberEntry ReadEntry(const char*& pCursor, const char* pEnd, T& value, Scan scan)
{
    SkipBlanks(pCursor, pEnd);
    const char* pEntryEnd = EntryEnd(pCursor, pEnd);
    if (pCursor == pEntryEnd)
        return ENumberEntry::Unreadable;
    const ENumberEntry eOutcome = scan(pCursor, pEntryEnd, value);
    // The cursor passes the entry even when it was bad, so a caller can continue with the next
    // one, and ParseArrayStrict can measure the bad one.
    pCursor = pEntryEnd;
    return eOutcome;
}

// The number must be the only entry: " 12 " is read, "12 13" is Unreadable. The result goes
// through a local, so a failure leaves the caller's value as it was.
template <typename T, typename Scan>
ENumberEntry ReadWholeText(const char* pText, const char* pEnd, T& value, Scan scan)
{
    T read{};
    const ENumberEntry eOutcome = ReadEntry(pText, pEnd, read, scan);
    if (eOutcome != ENumberEntry::Read)
        return eOutcome;
    SkipBlanks(pText, pEnd);
    if (pText != pEnd)
        return ENumberEntry::Unreadable;
    value = read;
    return ENumberEntry::Read;
}

// A bad entry stops the list, with the values before it already stored. A text with fewer than
// nCount entries ends the loop without recording a failure, and entries beyond nCount are not
// looked at.
template <typename T, typename Scan>
SNumberListRead ParseArrayStrict(const char* pCursor, const char* pEnd, T* pFirst, size_t nStride, int nCount,
                                 Scan scan)
{
    SNumberListRead sRead;
    for (int nStored = 0; nStored < nCount; ++nStored)
    {
        // ReadEntry skips blanks too, but pEntry has to point at the entry's first character for
        // the report.
        SkipBlanks(pCursor, pEnd);
        if (pCursor >= pEnd)
            break;
        const char* pEntry = pCursor;
        T value{};
        const ENumberEntry eOutcome = ReadEntry(pCursor, pEnd, value, scan);
        if (eOutcome != ENumberEntry::Read)
        {
            // "1 2x 3" reports index 1 and length 2 for "2x". m_pEntry points into the caller's
            // text and is valid only as long as that text.
            sRead.m_eOutcome = eOutcome;
            sRead.m_nIndex = nStored;
            sRead.m_pEntry = pEntry;
            sRead.m_nEntryLength = static_cast<size_t>(pCursor - pEntry);
            return sRead;
        }
        StoreAt(pFirst, nStride, nStored, value);
    }
    return sRead;
}

// A cursor that did not move means there was no number. Returning false then ends ParseArray,
// which would otherwise store zeros from the same spot until nCount is reached.
bool ParseFloatEntry(const char*& pCursor, const char* pEnd, float& fValue)
{
    const char* pStart = pCursor;
    fValue = ParseFloatNumber(pCursor, pEnd);
    return pCursor != pStart;
}

// True even without digits, because ParseInt steps over the character that stops it and so makes
// progress. "1,2,3" therefore gives 1, 2 and 3, while the lenient float list stops at the first
// comma.
bool ParseIntEntry(const char*& pCursor, const char* pEnd, int& nValue)
{
    nValue = ParseInt(pCursor, pEnd);
    return true;
}
} // namespace

// Without digits the result is 0, and larger numbers wrap at 32 bits: "4294967296" gives 0.
int ParseInt(const char*& pCursor, const char* pEnd)
{
    SkipBlanks(pCursor, pEnd);
    bool bNegative = false;
    if (pCursor < pEnd && *pCursor == '-')
    {
        bNegative = true;
        ++pCursor;
    }
    const uint32_t uValue = ReadDigits(pCursor, pEnd);
    if (pCursor < pEnd)
        ++pCursor; // the character that stopped the digits
    return ToSigned(uValue, bNegative);
}

// Unlike ParseInt, this leaves the cursor on the character that stopped the number, so a caller
// must step over a comma itself.
float ParseFloat(const char*& pCursor, const char* pEnd)
{
    SkipBlanks(pCursor, pEnd);
    return ParseFloatNumber(pCursor, pEnd);
}

void ReadInt(const QString& strText, int& nTarget)
{
    // The bytes are held in a local because the cursor points into them. An empty text stores 0.
    const QByteArray text = strText.toLatin1();
    const char* pCursor = text.constData();
    nTarget = ParseInt(pCursor, pCursor + text.size());
}

void ReadFloat(const QString& strText, float& fTarget)
{
    const QByteArray text = strText.toLatin1();
    const char* pCursor = text.constData();
    fTarget = ParseFloat(pCursor, pCursor + text.size());
}

void ReadIntAttribute(const QDomElement& element, const QString& strName, int& nTarget)
{
    const QString strText = element.attribute(strName);
    // A missing or empty attribute leaves nTarget alone, so a default set beforehand survives;
    // ReadInt would overwrite it with 0.
    if (!strText.isEmpty())
        ReadInt(strText, nTarget);
}

void ReadFloatAttribute(const QDomElement& element, const QString& strName, float& fTarget)
{
    const QString strText = element.attribute(strName);
    if (!strText.isEmpty())
        ReadFloat(strText, fTarget);
}

void ReadVec3Element(const QDomElement& element, const QString& strChild, float* afTarget)
{
    // Only the first child of that name is read. Each of X, Y and Z is optional on its own: a
    // child with just Y changes afTarget[1] and nothing else.
    const QDomElement child = element.firstChildElement(strChild);
    if (child.isNull())
        return;
    ReadFloatAttribute(child, QStringLiteral("X"), afTarget[0]);
    ReadFloatAttribute(child, QStringLiteral("Y"), afTarget[1]);
    ReadFloatAttribute(child, QStringLiteral("Z"), afTarget[2]);
}

// nStride is sizeof(float) for a plain array, or the size of the struct when pFirst is a member of
// the first of several structs.
void ParseFloatArray(const QString& strText, float* pFirst, size_t nStride, int nCount)
{
    const QByteArray text = strText.toLatin1();
    ParseFloatArray(text.constData(), text.constData() + text.size(), pFirst, nStride, nCount);
}

void ParseIntArray(const QString& strText, int* pFirst, size_t nStride, int nCount)
{
    const QByteArray text = strText.toLatin1();
    ParseIntArray(text.constData(), text.constData() + text.size(), pFirst, nStride, nCount);
}

void ParseFloatArray(const char* pText, const char* pEnd, float* pFirst, size_t nStride, int nCount)
{
    ParseArray(pText, pEnd, pFirst, nStride, nCount, ParseFloatEntry);
}

void ParseIntArray(const char* pText, const char* pEnd, int* pFirst, size_t nStride, int nCount)
{
    ParseArray(pText, pEnd, pFirst, nStride, nCount, ParseIntEntry);
}

// Text behind the entry is left for the next call, unlike in ReadStrictInt. nValue is written only
// when the outcome is Read.
ENumberEntry ReadIntEntry(const char*& pCursor, const char* pEnd, int& nValue)
{
    return ReadEntry(pCursor, pEnd, nValue, ScanIntEntry);
}

ENumberEntry ReadFloatEntry(const char*& pCursor, const char* pEnd, float& fValue)
{
    return ReadEntry(pCursor, pEnd, fValue, ScanFloatEntry);
}

ENumberEntry ReadStrictInt(const char* pText, const char* pEnd, int& nValue)
{
    return ReadWholeText(pText, pEnd, nValue, ScanIntEntry);
}

ENumberEntry ReadStrictFloat(const char* pText, const char* pEnd, float& fValue)
{
    return ReadWholeText(pText, pEnd, fValue, ScanFloatEntry);
}

SNumberListRead ParseFloatArrayStrict(const char* pText, const char* pEnd, float* pFirst, size_t nStride, int nCount)
{
    return ParseArrayStrict(pText, pEnd, pFirst, nStride, nCount, ScanFloatEntry);
}

// Only blanks divide the entries here, so "1,2" is one Unreadable entry, where ParseIntArray reads
// 1 and 2.
SNumberListRead ParseIntArrayStrict(const char* pText, const char* pEnd, int* pFirst, size_t nStride, int nCount)
{
    return ParseArrayStrict(pText, pEnd, pFirst, nStride, nCount, ScanIntEntry);
}

std::string FormatString(const char* strFormat, ...)
{
    // The null check stands first, so the format is dereferenced only after it has passed.
    if (!CORE_ASSERT(strFormat != nullptr, "strFormat != NULL") || *strFormat == '\0')
        return std::string();

    // Lives until the function returns, so both vsnprintf passes run under the same number format
    // and the measured length fits the second one.
    CClassicLocaleScope classicNumbers;
    va_list args;
    va_start(args, strFormat);
    va_list argsCopy;
    // The first vsnprintf uses up args, so the second pass needs a copy taken before it.
    va_copy(argsCopy, args);
    // With a null buffer of size 0 nothing is written and the length without terminator is
    // returned: "%d" with 1234 gives 4, and the buffer below gets 5 chars.
    const int nLength = std::vsnprintf(nullptr, 0, strFormat, args);
    va_end(args);

    std::string strResult;
    // A negative length reports a formatting error and, like 0, leaves the result empty.
    if (nLength > 0)
    {
        std::vector<char> buffer(static_cast<size_t>(nLength) + 1, '\0');
        std::vsnprintf(buffer.data(), buffer.size(), strFormat, argsCopy);
        strResult.assign(buffer.data(), static_cast<size_t>(nLength));
    }
    va_end(argsCopy);
    return strResult;
}
