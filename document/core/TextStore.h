#pragma once
// The model's texts (runs, tag texts, attribute values), copied one after
// another into large blocks: a page's thousands of texts cost a handful of
// allocations, are touched once when written, and are freed a block at a
// time. Each text is a 4-byte length, the bytes and a zero (HtmlString reads
// it in place), so a text keeps its address until Clear.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "document/core/HtmlString.h"

class TextStore {
public:
    TextStore() = default;
    TextStore(const TextStore&) = delete;
    TextStore& operator=(const TextStore&) = delete;

    // The size of the next block to make, for a page of about `bytes`
    // bytes: one block then holds the texts of most pages.
    void ExpectPageOf(std::size_t bytes)
    {
        m_nextBlock = std::clamp(bytes + kSmallestBlock, kSmallestBlock, kLargestBlock);
    }

    HtmlString Keep(std::string_view text)
    {
        if (text.size() > kLongestText)
            throw std::length_error("text too long for the store");
        const std::size_t need = Rounded(HtmlString::kStoredHeader + text.size() + 1);
        char* at;
        if (need <= m_left) {
            at = m_free;
            m_free += need;
            m_left -= need;
        } else {
            at = Room(need);
        }
        const std::uint32_t size = static_cast<std::uint32_t>(text.size());
        std::memcpy(at, &size, sizeof size);
        if (!text.empty())
            std::memcpy(at + HtmlString::kStoredHeader, text.data(), text.size());
        at[HtmlString::kStoredHeader + text.size()] = '\0';
        return HtmlString::InStore(at);
    }

    void Clear()
    {
        m_blocks.clear();
        m_blocks.shrink_to_fit();
        m_free = nullptr;
        m_left = 0;
        m_nextBlock = kSmallestBlock;
    }

private:
    static constexpr std::size_t kSmallestBlock = 4096;
    static constexpr std::size_t kLargestBlock = std::size_t{16} << 20;
    static constexpr std::size_t kLongestText = 0xFFFFFFF0u;

    static std::size_t Rounded(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

    // Room for `need` bytes: a new block that the next texts go on filling,
    // or, for a text larger than a block, a block of its own (the current
    // block's free room stays in use).
    char* Room(std::size_t need)
    {
        m_blocks.reserve(m_blocks.size() + 1);  // so that the push below cannot throw and lose the block
        if (need > m_nextBlock / 2) {
            m_blocks.emplace_back(new char[need]);
            return m_blocks.back().get();
        }
        m_blocks.emplace_back(new char[m_nextBlock]);
        m_free = m_blocks.back().get();
        m_left = m_nextBlock;
        m_nextBlock = std::min(m_nextBlock * 2, kLargestBlock);
        char* at = m_free;
        m_free += need;
        m_left -= need;
        return at;
    }

    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_free = nullptr;
    std::size_t m_left = 0;
    std::size_t m_nextBlock = kSmallestBlock;
};
