#pragma once

#include <string>
#include <unordered_set>

namespace Verdaxion
{

// Texts referred to by address from records that only hold a pointer (the
// text slots of render states). A kept text never moves while the store
// lives, also when the store itself is moved, so copies of such records stay
// valid. Equal texts are kept once.
class CTextStore
{
public:
                        CTextStore(void) = default;
                        CTextStore(CTextStore&&) = default;
    CTextStore&         operator=(CTextStore&&) = default;

    // The kept copy of pText; null for null.
    const char*         Keep(const char* pText);
    size_t              Size(void) const            { return m_setTexts.size( ); }

private:
                        CTextStore(const CTextStore&) = delete;
    CTextStore&         operator=(const CTextStore&) = delete;

    // Node-based: elements keep their addresses through rehashing and moves.
    std::unordered_set<std::string> m_setTexts;
};

} // namespace Verdaxion
