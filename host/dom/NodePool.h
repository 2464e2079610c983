#pragma once
// Memory for the many small nodes a markup reader makes: handed out in order from blocks
// of one size and given back all at once when the pool goes. Blocks stay small enough
// that the system allocator keeps them in its ordinary bins, and a large document wastes
// at most the end of its last block.
//
// A pool that goes leaves its blocks, up to a few megabytes in all, for the next one:
// the allocator would otherwise hand a document's freed memory back to the system and
// every answer read after it would fault its pages in afresh, which costs about as much
// as reading the answer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class NodePool {
public:
    NodePool() = default;
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;
    ~NodePool();

    // size must not exceed the block size.
    void* allocate(std::size_t size, std::size_t align)
    {
        std::size_t pad = -reinterpret_cast<std::uintptr_t>(m_next) & (align - 1);
        if (!m_next || pad + size > std::size_t(m_end - m_next)) {
            m_blocks.push_back(takeBlock());
            m_next = m_blocks.back().get();
            m_end = m_next + kBlockSize;
            pad = -reinterpret_cast<std::uintptr_t>(m_next) & (align - 1);
        }
        void* memory = m_next + pad;
        m_next += pad + size;
        return memory;
    }

    static constexpr std::size_t kBlockSize = 32 * 1024;
    // Gives the spare blocks back to the system.
    static void releaseSpares();
    // Blocks kept for later pools, in all.
    static constexpr std::size_t kSpareBlocks = 256;

private:
    using Block = std::unique_ptr<std::byte[]>;
    static Block takeBlock();

    std::vector<Block> m_blocks;
    std::byte* m_next = nullptr;
    std::byte* m_end = nullptr;
};
