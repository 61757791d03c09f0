/*
 * Fills the wind record by handing WindBlock::ReadWindBlock a cursor over the XML, which keeps the
 * path from the root to the current element and reads attributes there.
 */
#include "raw/RawWind.h"

#include "Formats/WindBlockIo.h"
#include "raw/RawXmlValues.h"

namespace
{
// The wind block's reading cursor over the raw file: absent values keep
// their targets. "Wind" is three elements deep at most.
class CRawWindCursor
{
public:
    explicit CRawWindCursor(const pugi::xml_node& root) { m_aPath[0] = root; }

    bool ToChild(const char* pName)
    {
        const pugi::xml_node child = m_aPath[m_nDepth].child(pName);
        // Refuses a missing child or a full path and leaves the position unchanged, so ToParent
        // belongs only after a ToChild that returned true. Four places hold the root and three
        // levels below it.
        if (!child || m_nDepth + 1 >= kMaxDepth)
            return false;
        m_aPath[++m_nDepth] = child;
        return true;
    }
    void ToParent()
    {
        if (m_nDepth > 0)
            --m_nDepth;
    }
    void ReadFloat(const char* pName, float& fValue) { ReadFloatAttribute(m_aPath[m_nDepth], pName, fValue); }
    void ReadBool(const char* pName, bool& bValue) { ReadBoolAttribute(m_aPath[m_nDepth], pName, bValue); }
    void ReadCurve(const char* pName, float* afCurve)
    {
        ReadFloatList(m_aPath[m_nDepth], pName, afCurve, WindBlock::kCurvePoints);
    }

private:
    static const int kMaxDepth = 4;
    pugi::xml_node m_aPath[kMaxDepth];
    int m_nDepth = 0;
};
} // namespace

const char* RawWindOptionName(int nOption)
{
    // The range is tested first, so OptionName gets only valid numbers.
    return nOption >= 0 && nOption < RAW_WIND_OPTION_COUNT ? WindBlock::OptionName(nOption) : nullptr;
}

void ReadRawWind(const pugi::xml_node& root, SRawWind& wind)
{
    CRawWindCursor cursor(root);
    WindBlock::ReadWindBlock(cursor, wind);
}
