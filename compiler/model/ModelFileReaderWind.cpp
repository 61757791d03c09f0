// ModelFileReader: the model's Wind element into the record's wind, through
// the wind block's field table. What the file leaves out keeps its current
// (default) value, except the effect options, which are off unless given.
#include "model/ModelFileReader.h"

#include "Formats/WindBlockIo.h"
#include "ZelMasterXMLInterface.h"
#include "tree/FloatText.h"

#include <string_view>

namespace
{
// The wind block's reading cursor over the model file.
class CModelWindCursor
{
public:
    explicit CModelWindCursor(ZelMasterXMLInterface& xml) : m_xml(xml) {}

    bool ToChild(const char* pName) { return m_xml.ToChild(pName); }
    void ToParent() { m_xml.ToParent(); }
    void ReadFloat(const char* pName, float& fValue) { fValue = m_xml.ReadAttributeFloat(pName, fValue); }
    void ReadBool(const char* pName, bool& bValue) { bValue = m_xml.ReadAttributeBool(pName, false); }
    void ReadCurve(const char* pName, float* afCurve)
    {
        ParseFloatList(m_xml.ReadStringView(pName, std::string_view()), afCurve, sizeof(float),
                       WindBlock::kCurvePoints);
    }

private:
    ZelMasterXMLInterface& m_xml;
};
} // namespace

void ModelFileReader::ReadWind(ZelMasterXMLInterface& xml)
{
    CModelWindCursor cursor(xml);
    WindBlock::ReadWindBlock(cursor, m_record.m_sWind);
}
