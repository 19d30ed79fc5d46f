#pragma once
// Storage for one kind of page record: records are built in blocks that grow
// from a few records to about 64 KB of them, so a small page stays small and a
// large one costs one allocation per block instead of one per handful of
// records. A record keeps its address until Clear, which destroys every
// record in the order they were made and frees the blocks.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

template <typename Record>
class RecordStore {
public:
    RecordStore() = default;
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;
    ~RecordStore() { Clear(); }

    Record& emplace_back()
    {
        if (m_blocks.empty() || m_usedInLast == m_blocks.back().capacity)
            AddBlock();
        Record* record = ::new (static_cast<void*>(m_blocks.back().records + m_usedInLast)) Record();
        ++m_usedInLast;
        ++m_size;
        return *record;
    }

    std::size_t size() const { return m_size; }

    void Clear()
    {
        std::allocator<Record> allocator;
        for (std::size_t b = 0; b < m_blocks.size(); ++b) {
            const Block& block = m_blocks[b];
            const std::size_t used = b + 1 == m_blocks.size() ? m_usedInLast : block.capacity;
            for (std::size_t i = 0; i < used; ++i)
                block.records[i].~Record();
            allocator.deallocate(block.records, block.capacity);
        }
        m_blocks.clear();
        m_blocks.shrink_to_fit();
        m_usedInLast = m_size = 0;
    }

private:
    struct Block {
        Record* records;
        std::size_t capacity;
    };

    // Blocks double from 16 records up to about 64 KB, below the size at which
    // malloc maps (and on freeing unmaps) memory of its own for a block.
    static constexpr std::size_t kFirstBlock = 16;
    static constexpr std::size_t kLargestBlock =
        65536 / sizeof(Record) > kFirstBlock ? 65536 / sizeof(Record) : kFirstBlock;

    void AddBlock()
    {
        const std::size_t n = m_blocks.size();
        const std::size_t capacity = n < 16 ? std::min(kFirstBlock << n, kLargestBlock) : kLargestBlock;
        m_blocks.reserve(n + 1);  // so that the push below cannot throw and lose the block
        m_blocks.push_back(Block{std::allocator<Record>().allocate(capacity), capacity});
        m_usedInLast = 0;
    }

    std::vector<Block> m_blocks;
    std::size_t m_usedInLast = 0;  // records made in the last block
    std::size_t m_size = 0;
};
