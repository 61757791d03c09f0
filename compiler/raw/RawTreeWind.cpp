#include "raw/RawTreeWind.h"

#include "Formats/WindBlockIo.h"
#include "ZelMasterXMLInterface.h"
#include "raw/RawNumberText.h"

#include <string>

namespace
{
// A curve element: the samples as spaced numbers, "Count" 10.
void WriteWindCurve(ZelMasterXMLInterface& xml, const char* pName, const float* afSamples)
{
    std::string strText;
    for (int i = 0; i < WindBlock::kCurvePoints; ++i)
        FloatToSpacedText(strText, afSamples[i]);
    // Curve names are unique within their element.
    if (xml.WriteString(pName, strText) && xml.ToChild(pName))
    {
        xml.WriteAttributeInt("Count", WindBlock::kCurvePoints);
        xml.ToParent();
    }
}
} // namespace

void WriteRawWind(ZelMasterXMLInterface& xml, const SCompilerWind& wind, float fSizeScale)
{
    WindBlock::WriteWindBlock(wind, WindBlock::EFile::RAW_TREE, fSizeScale, xml, WriteWindCurve);
}
