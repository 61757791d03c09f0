#include "TextViewSet.h"

#include <functional>

TextViewSet::TextViewSet(size_t nExpected)
{
    size_t nSlots = 16;
    while (nSlots < 2 * nExpected)
        nSlots *= 2;
    m_vSlots.resize(nSlots);
}

bool TextViewSet::Contains(std::string_view strText) const
{
    return m_vSlots[Probe(strText)].data() != nullptr;
}

void TextViewSet::Insert(std::string_view strText)
{
    if (2 * (m_nCount + 1) > m_vSlots.size())
    {
        std::vector<std::string_view> vOld(m_vSlots.size() * 2);
        vOld.swap(m_vSlots);
        for (std::string_view strOld : vOld)
        {
            if (strOld.data() != nullptr)
                m_vSlots[Probe(strOld)] = strOld;
        }
    }
    std::string_view& slot = m_vSlots[Probe(strText)];
    if (slot.data() != nullptr)
        return;
    // An empty view without data would read as a free slot.
    slot = strText.data() != nullptr ? strText : std::string_view("", 0);
    ++m_nCount;
}

size_t TextViewSet::Probe(std::string_view strText) const
{
    const size_t nMask = m_vSlots.size() - 1;
    size_t i = std::hash<std::string_view>()(strText) & nMask;
    while (m_vSlots[i].data() != nullptr && m_vSlots[i] != strText)
        i = (i + 1) & nMask;
    return i;
}
