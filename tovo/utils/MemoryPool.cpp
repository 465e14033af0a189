/*
 * Hands out memory by moving the offset m_Used through the last block; earlier blocks are not
 * filled further. Pointers stay valid until the blocks are freed together.
 */
#include "tovo/utils/MemoryPool.h"

#include <new>

namespace Tovo::Utils {

MemoryPool::MemoryPool(int blockSize)
    : m_BlockSize(blockSize)
{
}

MemoryPool::~MemoryPool()
{
    FreeAll();
}

void* MemoryPool::Alloc(int n)
{
    if (n < 0 || n > m_BlockSize)
        return nullptr;
    // With blocks of 100 bytes, requests for 60 and then 50 take two blocks, and the 40 bytes left
    // in the first stay unused.
    if (m_Blocks.empty() || m_BlockSize - m_Used < n) {
        char* block = new (std::nothrow) char[static_cast<size_t>(m_BlockSize)];
        if (!block)
            return nullptr;
        // The list does not own the block yet, so it must be freed here when the list cannot grow.
        try {
            m_Blocks.push_back(block);
        } catch (const std::bad_alloc&) {
            delete[] block;
            return nullptr;
        }
        m_Used = 0;
    }
    char* result = m_Blocks.back() + m_Used;
    m_Used += n;
    return result;
}

void MemoryPool::FreeBlocks()
{
    for (char* block : m_Blocks)
        delete[] block;
    m_Blocks.clear();
    m_Used = 0;
}

void MemoryPool::Reset()
{
    FreeBlocks();
}

void MemoryPool::FreeAll()
{
    FreeBlocks();
    // Clearing a vector keeps its capacity; the swap with an empty one gives that back too.
    std::vector<char*>().swap(m_Blocks);
}

} // namespace Tovo::Utils
