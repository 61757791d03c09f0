#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// A set of texts that stay where they are (views into a loaded document),
// held in one block: a model file's checks enter one identifier per node,
// and a set that allocates per entry costs more than the parse.
class TextViewSet
{
public:
    explicit TextViewSet(size_t nExpected);

    bool Contains(std::string_view strText) const { return Contains(strText, Hash(strText)); }
    // The set keeps the view, not the text: it must outlive the set.
    void Insert(std::string_view strText) { Insert(strText, Hash(strText)); }
    size_t GetCount() const { return m_nCount; }

    // The same with the text's Hash worked out beforehand (on other
    // threads, say), so that a long run of probes may fetch slots ahead.
    static size_t Hash(std::string_view strText);
    bool Contains(std::string_view strText, size_t nHash) const;
    void Insert(std::string_view strText, size_t nHash);
    // Starts loading the first slot a probe for the hash reads.
    void Prefetch(size_t nHash) const { __builtin_prefetch(&m_vSlots[nHash & (m_vSlots.size() - 1)]); }

private:
    // A free slot holds a view without data. The hash is compared first, so
    // a probe reads only texts that probably match.
    struct Slot
    {
        std::string_view m_strText;
        size_t m_nHash = 0;
    };

    // The slot of the text, or the free one where it would go.
    size_t Probe(std::string_view strText, size_t nHash) const;

    std::vector<Slot> m_vSlots; // power-of-two size, at most half full
    size_t m_nCount = 0;
};
