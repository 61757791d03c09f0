#pragma once

#include <cstdint>
#include <cstring>

namespace Verdaxion
{

// An 8-byte field of a record that lives inside the loaded file bytes. In the
// file it holds a 32-bit value (a string index, or zero) in its first four
// bytes; after loading it holds an address. Records sit at 4-byte aligned
// offsets only, so the address is never accessed as a pointer-typed member:
// it is copied in and out byte-wise.
struct SRecordSlot
{
    uint32_t m_auiWords[2];

    uint32_t    GetIndex(void) const                { return m_auiWords[0]; }
    void        SetIndex(uint32_t uiIndex)          { m_auiWords[0] = uiIndex; m_auiWords[1] = 0; }

    template <class T>
    T*          GetPointer(void) const
    {
        T* pPointer = nullptr;
        std::memcpy(&pPointer, m_auiWords, sizeof(pPointer));
        return pPointer;
    }

    void        SetPointer(const void* pPointer)
    {
        std::memcpy(m_auiWords, &pPointer, sizeof(pPointer));
    }

    void        Clear(void)                         { m_auiWords[0] = m_auiWords[1] = 0; }
};

static_assert(sizeof(void*) == 8, "record slots hold 64-bit addresses");
static_assert(sizeof(SRecordSlot) == 8 && alignof(SRecordSlot) == 4, "slot layout");

} // namespace Verdaxion
