#pragma once

#include <cstddef>
#include <type_traits>

#include "Core/CoreAllocator.h"
#include "Core/CoreAssert.h"

namespace Verdaxion
{

// Dynamic array of the core library.
//
// STORAGE 1: slots come from the accounted core heap as raw storage; elements
// are copied in by assignment and never constructed or destroyed, so T must be
// trivially copyable.
// STORAGE 0: slots come from array new/delete, so every slot is constructed
// when the storage is created and destroyed when it is released.
//
// An array may run on caller-owned memory (SetExternalMemory); it then never
// frees, moves or grows its slots.
template <class T, int STORAGE = 1>
class CArray
{
    static_assert(STORAGE == 0 || STORAGE == 1, "storage flag is 0 or 1");
    static_assert(STORAGE == 0 || std::is_trivially_copyable<T>::value,
                  "raw (flag 1) storage never constructs its elements");
    static_assert(alignof(T) <= c_uiCoreBlockHeaderSize, "core blocks are 8-byte aligned");

public:
                        CArray();
                        CArray(const CArray& aRight);
    virtual             ~CArray();

    CArray&             operator=(const CArray& aRight);

    T&                  operator[](size_t uiIndex);
    const T&            operator[](size_t uiIndex) const;

    size_t              size() const                { return m_uiSize; }
    size_t              capacity() const            { return m_uiCapacity; }
    bool                empty() const               { return m_uiSize == 0; }
    T*                  data()                      { return m_pData; }
    const T*            data() const                { return m_pData; }
    T*                  begin()                     { return m_pData; }
    T*                  end()                       { return m_pData + m_uiSize; }
    const T*            begin() const               { return m_pData; }
    const T*            end() const                 { return m_pData + m_uiSize; }

    bool                reserve(size_t uiCapacity);
    bool                resize(size_t uiSize);
    bool                push_back(const T& tValue);
    T*                  insert(size_t uiPosition, const T& tValue);
    void                clear();

    // Label handed to the allocator; null means "CArray".
    void                SetAllocationName(const char* pName)   { m_pAllocName = pName; }
    const char*         GetAllocationName() const               { return m_pAllocName; }

    // Runs the array on a caller buffer of uiByteSize bytes (null: back to an
    // ordinary empty array). The buffer must outlive the array's use of it.
    void                SetExternalMemory(void* pBuffer, size_t uiByteSize);
    bool                IsExternalMemory() const                { return m_bExternalMemory; }

private:
    T*                  AllocateSlots(size_t uiCount);
    void                ReleaseSlots(T*& pSlots);
    void                ForgetExternal();
    bool                Reallocate(size_t uiCapacity, size_t uiCopyCount);

    T*                  m_pData;
    size_t              m_uiSize;
    size_t              m_uiCapacity;
    const char*         m_pAllocName;
    bool                m_bExternalMemory;
};

} // namespace Verdaxion

#include "Core/Array_inl.h"
