#include "NodePool.h"

#include <mutex>

namespace {

// Pools live on any thread (workers read answers): the spare blocks are shared.
struct Spares {
    std::mutex mutex;
    std::vector<std::unique_ptr<std::byte[]>> blocks;
};

// Never destroyed: a document held by static data may go after it would.
Spares& spares()
{
    static Spares* const s = new Spares;
    return *s;
}

} // namespace

NodePool::Block NodePool::takeBlock()
{
    Spares& s = spares();
    {
        const std::lock_guard lock(s.mutex);
        if (!s.blocks.empty()) {
            Block block = std::move(s.blocks.back());
            s.blocks.pop_back();
            return block;
        }
    }
    return std::make_unique_for_overwrite<std::byte[]>(kBlockSize);
}

NodePool::~NodePool()
{
    if (m_blocks.empty())
        return;
    Spares& s = spares();
    const std::lock_guard lock(s.mutex);
    s.blocks.reserve(kSpareBlocks);
    for (Block& block : m_blocks) {
        if (s.blocks.size() >= kSpareBlocks)
            break;
        s.blocks.push_back(std::move(block));
    }
}

void NodePool::releaseSpares()
{
    std::vector<Block> blocks;
    Spares& s = spares();
    const std::lock_guard lock(s.mutex);
    blocks.swap(s.blocks);
}
