/*
 * Turns the compact fields of a template row, a float and one label text, into the variant and the
 * string list a record holds.
 */
#include "node/TemplateRowValues.h"

#include "ZelPropertyType.h"

ZelVariant TemplateDefaultValue(uint32_t eType, float fValue)
{
    switch (eType)
    {
    case ZEL_TYPE_BOOLEAN:
        return ZelVariant::FromBool(fValue != 0.0f);
    case ZEL_TYPE_INTEGER:
        // The cast drops the fraction toward zero, so 2.9 becomes 2; the value must fit 32 bits.
        return ZelVariant::FromInt(static_cast<int32_t>(fValue));
    default:
        return ZelVariant::FromFloat(fValue);
    }
}

std::vector<std::string> SplitTemplateLabels(const char* pLabels)
{
    std::vector<std::string> labels;
    if (pLabels == nullptr)
        return labels;
    std::string strLabel;
    for (const char* p = pLabels;; ++p)
    {
        // The terminator closes a label just as '|' does, so the last one is kept too: "a||b"
        // gives "a", an empty label and "b", which keeps label i at value i.
        if (*p == '|' || *p == '\0')
        {
            labels.push_back(strLabel);
            strLabel.clear();
            if (*p == '\0')
                break;
            continue;
        }
        strLabel += *p;
    }
    return labels;
}
