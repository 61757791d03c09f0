#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A document whose root holds one long list of like elements (a model file's
// nodes), parsed side by side: the text around the list as one document, in
// which the list's element stands empty, and runs of the list's items each as
// a document fragment of its own. Parse keeps nothing and answers false
// whenever the pieces might not read as the whole text does (anything in the
// list but whole items, the list's tags not where they seem); the caller
// then parses the text whole.
class ZelXmlListSplit
{
public:
    struct List
    {
        const char* m_pContainer; // a child of the root
        const char* m_pItem;      // the container's children
    };

    // The least list split (measured against the plain parse on 8 threads:
    // even at 32 KB; 3 times at this size, which leaves room for a team that
    // has to wake).
    static constexpr size_t kLeastListBytes = size_t(1) << 18;

    // text: the whole document, left unchanged (the pieces copy it). Splits
    // a list of at least minBytes of text (into pieces of at least an eighth
    // of that) for nThreads (at least 2). A list shorter than
    // kLeastListBytes is read piece by piece on the calling thread: waking a
    // team costs more than it saves there, and far more on a busy machine.
    bool Parse(std::string_view text, const List& list, unsigned options, size_t minBytes, int nThreads);
    void Clear();

    const pugi::xml_document& Main() const { return m_main; }
    // The list's items in document order, as node structures; empty unless
    // the last Parse split the list.
    const std::vector<const void*>& Items() const { return m_vItems; }

private:
    bool ParseMain(const List& list, size_t nOpenAt, unsigned options);

    std::string m_strMain; // the text around the list; the main document points into it
    pugi::xml_document m_main;
    std::vector<std::unique_ptr<pugi::xml_document>> m_vPieces;
    std::vector<const void*> m_vItems;
};
