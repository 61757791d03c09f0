/*
 * Implements a hash set with open addressing: Probe walks from the hash's slot to the matching
 * text or the first free slot, and both Contains and Insert rely on it. Nothing is ever removed,
 * so a free slot reliably ends a search.
 */
#include "TextViewSet.h"

#include <functional>

TextViewSet::TextViewSet(size_t nExpected)
{
    // Doubling from 16 keeps the size a power of two: 100 expected texts need 200 slots and get
    // 256.
    size_t nSlots = 16;
    while (nSlots < 2 * nExpected)
        nSlots *= 2;
    m_vSlots.resize(nSlots);
}

size_t TextViewSet::Hash(std::string_view strText)
{
    return std::hash<std::string_view>()(strText);
}

bool TextViewSet::Contains(std::string_view strText, size_t nHash) const
{
    return m_vSlots[Probe(strText, nHash)].m_strText.data() != nullptr;
}

void TextViewSet::Insert(std::string_view strText, size_t nHash)
{
    // With 16 slots the ninth entry gives 18 > 16 and doubles the table first. This runs before
    // the duplicate check, so a repeated text can also trigger growth.
    if (2 * (m_nCount + 1) > m_vSlots.size())
    {
        std::vector<Slot> vOld(m_vSlots.size() * 2);
        vOld.swap(m_vSlots);
        // Entries need new places because the mask changed; the stored hash saves reading each
        // text to hash it again.
        for (const Slot& old : vOld)
        {
            if (old.m_strText.data() != nullptr)
                m_vSlots[Probe(old.m_strText, old.m_nHash)] = old;
        }
    }
    Slot& slot = m_vSlots[Probe(strText, nHash)];
    if (slot.m_strText.data() != nullptr)
        return;
    // An empty view without data would read as a free slot.
    slot.m_strText = strText.data() != nullptr ? strText : std::string_view("", 0);
    slot.m_nHash = nHash;
    ++m_nCount;
}

size_t TextViewSet::Probe(std::string_view strText, size_t nHash) const
{
    const size_t nMask = m_vSlots.size() - 1;
    size_t i = nHash & nMask;
    // The walk wraps at the end of the table and must stop, since at least half the slots are
    // free.
    while (m_vSlots[i].m_strText.data() != nullptr &&
           (m_vSlots[i].m_nHash != nHash || m_vSlots[i].m_strText != strText))
        i = (i + 1) & nMask;
    return i;
}
