#pragma once
// Memory for the many small nodes a markup reader makes: handed out in order from blocks
// of one size and given back all at once when the pool goes. Blocks stay small enough
// that the system allocator keeps them in its ordinary bins, and a large document wastes
// at most the end of its last block.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class NodePool {
public:
    // size must not exceed the block size.
    void* allocate(std::size_t size, std::size_t align)
    {
        std::size_t pad = -reinterpret_cast<std::uintptr_t>(m_next) & (align - 1);
        if (!m_next || pad + size > std::size_t(m_end - m_next)) {
            m_blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(kBlockSize));
            m_next = m_blocks.back().get();
            m_end = m_next + kBlockSize;
            pad = -reinterpret_cast<std::uintptr_t>(m_next) & (align - 1);
        }
        void* memory = m_next + pad;
        m_next += pad + size;
        return memory;
    }

private:
    static constexpr std::size_t kBlockSize = 32 * 1024;
    std::vector<std::unique_ptr<std::byte[]>> m_blocks;
    std::byte* m_next = nullptr;
    std::byte* m_end = nullptr;
};
