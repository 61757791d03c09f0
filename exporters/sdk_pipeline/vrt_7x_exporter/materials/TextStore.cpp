/*
 * Inserting a text already held yields the stored element, hence the same address.
 */
#include "materials/TextStore.h"

namespace Verdaxion
{

const char* CTextStore::Keep(const char* pText)
{
    if (!pText)
        return nullptr;
    return m_setTexts.insert(std::string(pText)).first->c_str( );
}

} // namespace Verdaxion
