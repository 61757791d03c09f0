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

    bool Contains(std::string_view strText) const;
    // The set keeps the view, not the text: it must outlive the set.
    void Insert(std::string_view strText);
    size_t GetCount() const { return m_nCount; }

private:
    // The slot of the text, or the free one where it would go; a free slot
    // holds a view without data.
    size_t Probe(std::string_view strText) const;

    std::vector<std::string_view> m_vSlots; // power-of-two size, at most half full
    size_t m_nCount = 0;
};
