/*
 * Implements a contiguous array in which slots beyond the size may hold leftover values. Growth
 * goes through Reallocate, which gets new slots, copies by assignment and then releases the old
 * ones, so pointers into the array do not survive it. In external mode nothing grows: the
 * operations work within the capacity of the caller's buffer until clear or SetExternalMemory
 * detaches it.
 */
#pragma once

// Definitions of CArray; included by Array.h only.

#include <cstdint>
#include <limits>
#include <memory>
#include <new>

namespace Verdaxion
{

template <class T, int STORAGE>
inline CArray<T, STORAGE>::CArray()
    : m_pData(nullptr)
    , m_uiSize(0)
    , m_uiCapacity(0)
    , m_pAllocName(nullptr)
    , m_bExternalMemory(false)
{
}

// Starts from the empty state because the assignment reads the members. If the allocation fails,
// the copy stays empty.
template <class T, int STORAGE>
inline CArray<T, STORAGE>::CArray(const CArray& aRight)
    : CArray()
{
    *this = aRight;
}

template <class T, int STORAGE>
inline CArray<T, STORAGE>::~CArray()
{
    clear();
}

template <class T, int STORAGE>
inline T& CArray<T, STORAGE>::operator[](size_t uiIndex)
{
    CORE_ASSERT_FATAL(uiIndex < m_uiSize, "CArray index out of range");
    return m_pData[uiIndex];
}

template <class T, int STORAGE>
inline const T& CArray<T, STORAGE>::operator[](size_t uiIndex) const
{
    CORE_ASSERT_FATAL(uiIndex < m_uiSize, "CArray index out of range");
    return m_pData[uiIndex];
}

template <class T, int STORAGE>
inline T* CArray<T, STORAGE>::AllocateSlots(size_t uiCount)
{
    // Protects the caller's buffer, which Reallocate would otherwise pass to ReleaseSlots.
    if (!CORE_ASSERT(!m_bExternalMemory, "!m_bExternalMemory"))
        return nullptr;

    if constexpr (STORAGE == 1)
        return CoreAllocateArray<T>(uiCount, m_pAllocName ? m_pAllocName : "CArray", c_nCoreAllocFlagNormal);

    else
    {
        if (uiCount > std::numeric_limits<size_t>::max() / sizeof(T))
            return nullptr;
        return new (std::nothrow) T[uiCount];
    }
}

template <class T, int STORAGE>
inline void CArray<T, STORAGE>::ReleaseSlots(T*& pSlots)
{
    if constexpr (STORAGE == 1)
        CoreDeallocateArray(pSlots);
    else
    {
        delete[] pSlots;
        pSlots = nullptr;
    }
}

template <class T, int STORAGE>
inline void CArray<T, STORAGE>::ForgetExternal()
{
    // Slots constructed in the caller's buffer are destroyed, the buffer is not freed.
    if constexpr (STORAGE == 0)
        if (m_pData)
            std::destroy_n(m_pData, m_uiCapacity);
    m_pData = nullptr;
    m_uiSize = 0;
    m_uiCapacity = 0;
    m_bExternalMemory = false;
}

template <class T, int STORAGE>
inline bool CArray<T, STORAGE>::Reallocate(size_t uiCapacity, size_t uiCopyCount)
{
    // The new slots come first, so a failure leaves the old array untouched. The size is left to
    // the callers.
    T* pNew = AllocateSlots(uiCapacity);
    if (!pNew)
        return false;

    for (size_t i = 0; i < uiCopyCount; ++i)
        pNew[i] = m_pData[i];

    ReleaseSlots(m_pData);
    m_pData = pNew;
    m_uiCapacity = uiCapacity;
    return true;
}

template <class T, int STORAGE>
inline bool CArray<T, STORAGE>::reserve(size_t uiCapacity)
{
    if (m_bExternalMemory)
        return m_uiCapacity >= uiCapacity;
    if (m_uiCapacity >= uiCapacity)
        return true;
    // Grows to exactly the requested capacity; only push_back adds slack.
    return Reallocate(uiCapacity, m_uiSize);
}

template <class T, int STORAGE>
inline bool CArray<T, STORAGE>::resize(size_t uiSize)
{
    if (reserve(uiSize))
    {
        m_uiSize = uiSize;
        return true;
    }
    // On failure the size becomes the full capacity: an external array with 10 slots asked for 12
    // ends with size 10 and returns false.
    m_uiSize = m_uiCapacity;
    return false;
}

template <class T, int STORAGE>
inline bool CArray<T, STORAGE>::push_back(const T& tValue)
{
    if (m_uiSize < m_uiCapacity)
    {
        m_pData[m_uiSize++] = tValue;
        return true;
    }
    if (m_bExternalMemory)
        return false;

    // Starting from empty, the capacity goes 17, 35, 71, since each step is twice the base plus
    // one. The check below keeps that sum from overflowing.
    const size_t uiBase = m_uiCapacity < 8 ? 8 : m_uiCapacity;
    if (uiBase > (std::numeric_limits<size_t>::max() - 1) / 2)
        return false;

    // The value may live in the slots about to be released.
    const T tCopy(tValue);
    if (!Reallocate(2 * uiBase + 1, m_uiSize))
        return false;

    m_pData[m_uiSize++] = tCopy;
    return true;
}

template <class T, int STORAGE>
inline T* CArray<T, STORAGE>::insert(size_t uiPosition, const T& tValue)
{
    if (!CORE_ASSERT(uiPosition <= m_uiSize, "CArray index out of range"))
        uiPosition = m_uiSize;

    // The value may be an element of this array, which the shift below would overwrite.
    const T tCopy(tValue);
    if (!push_back(tCopy))
        return nullptr;

    // Runs from the back so that no element is overwritten before it is moved. Inserting X at 1
    // into A B C gives A B C X after the push, A B B C after the shift, and A X B C at the end.
    for (size_t i = m_uiSize - 1; i > uiPosition; --i)
        m_pData[i] = m_pData[i - 1];
    m_pData[uiPosition] = tCopy;
    return m_pData + uiPosition;
}

template <class T, int STORAGE>
inline void CArray<T, STORAGE>::clear()
{
    if (m_bExternalMemory)
    {
        ForgetExternal();
        return;
    }
    // Gives up the storage as well, unlike std::vector::clear, so the next push_back allocates
    // again.
    ReleaseSlots(m_pData);
    m_uiSize = 0;
    m_uiCapacity = 0;
}

template <class T, int STORAGE>
inline CArray<T, STORAGE>& CArray<T, STORAGE>::operator=(const CArray& aRight)
{
    if (this == &aRight)
        return *this;

    if (!m_pAllocName)
        m_pAllocName = aRight.m_pAllocName;

    size_t uiCount = aRight.m_uiSize;
    if (!m_bExternalMemory && m_uiCapacity < uiCount)
    {
        // Every old element is overwritten, so nothing is carried over.
        if (!Reallocate(uiCount, 0))
            m_uiSize = 0;
    }
    // Applies to a small external buffer or a failed growth: only the leading elements that fit
    // are copied, so 10 elements assigned to 6 slots keep the first 6.
    if (uiCount > m_uiCapacity)
        uiCount = m_uiCapacity;

    for (size_t i = 0; i < uiCount; ++i)
        m_pData[i] = aRight.m_pData[i];
    m_uiSize = uiCount;
    return *this;
}

template <class T, int STORAGE>
inline void CArray<T, STORAGE>::SetExternalMemory(void* pBuffer, size_t uiByteSize)
{
    // Has to run before the members change, because it uses the old mode to decide how the old
    // slots are let go.
    clear();
    if (!pBuffer)
        return;

    if (!CORE_ASSERT(reinterpret_cast<uintptr_t>(pBuffer) % alignof(T) == 0, "CArray external memory is misaligned"))
        return;

    m_pData = static_cast<T*>(pBuffer);
    // Rounds down: a 30-byte buffer with 8-byte elements gives 3 slots and leaves 6 bytes unused.
    m_uiCapacity = uiByteSize / sizeof(T);
    if constexpr (STORAGE == 0)
        std::uninitialized_default_construct_n(m_pData, m_uiCapacity);
    m_uiSize = 0;
    m_bExternalMemory = true;
}

} // namespace Verdaxion
