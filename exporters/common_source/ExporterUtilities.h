#pragma once

#include <cstddef>
#include <string>

class QDomElement;
class QString;

// Number parsing of the exporter's raw files and printf-style formatting.
// Everything here is locale-free (numbers always use '.') and re-entrant.
//
// The parsers work on 8-bit text between a cursor and an end and never read
// at or beyond the end. Blanks are space, tab, line feed and carriage return.
// Texts given as Qt strings are converted to 8-bit text and parsed whole.

// Skips blanks; a '-' negates ('+' is not accepted); reads decimal digits and
// passes over the character that stops them. No digits read as 0. The digits
// accumulate unsigned, so a long digit string wraps instead of overflowing.
int         ParseInt(const char*& pCursor, const char* pEnd);
// Skips blanks; an optional '-' or '+', integer digits, an optional '.' with
// fraction digits and an optional 'e' or 'E' exponent (with its own optional
// sign, so "1e+06" reads as 1000000). Single-precision arithmetic. The cursor
// stays on the first character that is not part of the number.
float       ParseFloat(const char*& pCursor, const char* pEnd);

void        ReadInt(const QString& strText, int& nTarget);
void        ReadFloat(const QString& strText, float& fTarget);

// Parse the attribute into the target when it is present and not empty;
// otherwise the target keeps its value, which thus acts as the default.
void        ReadIntAttribute(const QDomElement& element, const QString& strName, int& nTarget);
void        ReadFloatAttribute(const QDomElement& element, const QString& strName, float& fTarget);
// Reads the attributes "X", "Y" and "Z" of the first child element of that
// name into afTarget[0..2]; nothing changes without such a child.
void        ReadVec3Element(const QDomElement& element, const QString& strChild, float* afTarget);

// Read up to nCount numbers of a blank-separated list into targets that lie
// nStride bytes apart (one field of each record of an array of records).
// Reading stops at the end of the text, and at a character that cannot start
// a number; the targets not reached keep their values.
void        ParseFloatArray(const QString& strText, float* pFirst, size_t nStride, int nCount);
void        ParseIntArray(const QString& strText, int* pFirst, size_t nStride, int nCount);
// The same on 8-bit text between pText and pEnd.
void        ParseFloatArray(const char* pText, const char* pEnd, float* pFirst, size_t nStride, int nCount);
void        ParseIntArray(const char* pText, const char* pEnd, int* pFirst, size_t nStride, int nCount);

// Strict reading, for texts that must hold numbers (the raw tree reader).
// An entry is the text from the first non-blank up to the next blank or the
// end, and it must be one whole number that its target can hold. The value of
// a good entry is the one ParseInt or ParseFloat gives for it.
enum class ENumberEntry
{
    Read,       // a number that fits
    Unreadable, // not a number: "nan", "1,5", "3e", "+2" for an integer
    OutOfRange  // a number the target cannot hold: "1e39", "4294967296"
};
// Integers fit from -2^31 up to 2^32 - 1; the upper half wraps to negative
// as with ParseInt, since packed colours are written unsigned. Floats must be
// finite. The cursor moves past the entry whatever its outcome.
ENumberEntry ReadIntEntry(const char*& pCursor, const char* pEnd, int& nValue);
ENumberEntry ReadFloatEntry(const char*& pCursor, const char* pEnd, float& fValue);
// A whole text that holds exactly one entry (blanks around it allowed).
ENumberEntry ReadStrictInt(const char* pText, const char* pEnd, int& nValue);
ENumberEntry ReadStrictFloat(const char* pText, const char* pEnd, float& fValue);

// How a strict list read ended: m_eOutcome is Read when every entry up to the
// count was a number that fits; otherwise it says why the entry m_nIndex
// (0 for the first), whose text m_pEntry holds m_nEntryLength bytes, failed.
// A list that failed has no trustworthy values.
struct SNumberListRead
{
    ENumberEntry m_eOutcome = ENumberEntry::Read;
    int          m_nIndex = -1;
    const char*  m_pEntry = nullptr;
    size_t       m_nEntryLength = 0;
};
// ParseFloatArray and ParseIntArray with strict entries: up to nCount
// entries (a shorter list leaves the other targets as they are, later
// entries are not looked at).
SNumberListRead ParseFloatArrayStrict(const char* pText, const char* pEnd, float* pFirst, size_t nStride, int nCount);
SNumberListRead ParseIntArrayStrict(const char* pText, const char* pEnd, int* pFirst, size_t nStride, int nCount);

// printf-style formatting into a text of any length. A null format is a
// programming error (assertion "strFormat != NULL") and gives empty text.
std::string FormatString(const char* strFormat, ...) __attribute__((format(printf, 1, 2)));
