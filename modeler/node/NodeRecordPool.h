#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

// Storage for the nodes' record blocks. Every node of a kind asks for the
// same block size, and a tree makes and frees tens of thousands of them: the
// blocks are cut from large slabs and freed blocks are kept per size for the
// next node, so the general allocator (which degrades as the tree's many
// small chunks fragment it) never sees them. A kind's slabs double in size
// up to a limit, so a small tree takes little and a large one few slabs, and
// the large ones are backed by huge pages (a load fills them at once).
// Thread-safe; one per process.
class NodeRecordPool
{
public:
    static NodeRecordPool& Instance();

    // Uninitialised storage of nBytes (> 0), aligned for any record.
    void* Take(size_t nBytes);
    // Gives back storage Take handed out for the same size.
    void Give(void* pBlock, size_t nBytes);

private:
    NodeRecordPool() = default;

    struct SizeClass
    {
        size_t m_nBytes = 0;
        size_t m_nNextSlabBytes = 0;
        std::vector<void*> m_vFree;
    };
    struct SlabDeleter
    {
        void operator()(unsigned char* pSlab) const;
    };
    SizeClass& ClassOf(size_t nBytes);
    // Cuts a new slab into free blocks of the class.
    void AddSlab(SizeClass& sizeClass);

    std::mutex m_mutex;
    std::vector<SizeClass> m_vClasses; // a few sizes: one per node kind
    std::vector<std::unique_ptr<unsigned char, SlabDeleter>> m_vSlabs;
};
