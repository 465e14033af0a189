#pragma once
#include <cstddef>
#include <vector>

namespace Tovo::Utils {

/// Arena of fixed-size heap blocks. Memory is handed out from the last block and never
/// returned piece by piece; the whole arena is released at once.
class MemoryPool
{
public:
    /// Creates an empty arena whose blocks hold blockSize bytes each.
    explicit MemoryPool(int blockSize);
    /// Frees every block.
    ~MemoryPool();

    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    /// Returns n bytes from the last block (a new block when it has no room); null when n
    /// exceeds the block size or a new block cannot be had.
    void* Alloc(int n);
    /// Frees every block but keeps the block list's storage for reuse.
    void Reset();
    /// Frees every block and the block list itself.
    void FreeAll();

    /// Number of blocks taken so far.
    int GetBlockCount() const { return static_cast<int>(m_Blocks.size()); }

private:
    void FreeBlocks();

    int m_BlockSize;
    std::vector<char*> m_Blocks;
    int m_Used = 0;
};

} // namespace Tovo::Utils
