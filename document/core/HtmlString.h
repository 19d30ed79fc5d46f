#pragma once
// An 8-bit string of a page record, or null. The model tells "absent" from
// "empty" (an anchor without href, an option without text), and readers
// treat null as empty, so every accessor answers for a null string too.
// A null string costs one pointer: most elements of a page carry none.
//
// The string is either the record's own or one of the model's text store
// (TextStore.h), which the parser uses so that a page's texts are made and
// freed in large blocks. A copy is always its own, so it may outlive the
// model; a moved string keeps where it lives; changing a string of the store
// makes it the record's own first.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <string>
#include <string_view>

class HtmlString {
public:
    HtmlString() = default;
    explicit HtmlString(std::string_view text) : m_bits(Own(new std::string(text))) {}
    HtmlString(const HtmlString& other) : m_bits(other.isNull() ? 0 : Own(new std::string(other.view()))) {}
    HtmlString(HtmlString&& other) noexcept : m_bits(other.m_bits) { other.m_bits = 0; }
    HtmlString& operator=(const HtmlString& other)
    {
        if (this != &other)
            *this = HtmlString(other);
        return *this;
    }
    HtmlString& operator=(HtmlString&& other) noexcept
    {
        if (this != &other) {
            Release();
            m_bits = other.m_bits;
            other.m_bits = 0;
        }
        return *this;
    }
    ~HtmlString() { Release(); }

    // A stored text: a 4-byte aligned length followed by the bytes and a
    // terminating zero, in memory that outlives the string (TextStore).
    static constexpr std::size_t kStoredHeader = sizeof(std::uint32_t);
    static HtmlString InStore(const char* stored)
    {
        HtmlString s;
        s.m_bits = reinterpret_cast<std::uintptr_t>(stored) | kInStore;
        return s;
    }

    // Null when `text` is empty: the parser keeps no empty attribute values.
    static HtmlString NullIfEmpty(std::string_view text)
    {
        return text.empty() ? HtmlString() : HtmlString(text);
    }

    bool isNull() const { return m_bits == 0; }
    explicit operator bool() const { return m_bits != 0; }

    std::string_view view() const
    {
        if (IsStored())
            return std::string_view(Stored() + kStoredHeader, StoredSize());
        return m_bits ? std::string_view(*Owned()) : std::string_view();
    }
    std::string_view str() const { return view(); }
    const char* c_str() const
    {
        if (IsStored())
            return Stored() + kStoredHeader;
        return m_bits ? Owned()->c_str() : "";
    }
    std::size_t size() const { return IsStored() ? StoredSize() : m_bits ? Owned()->size() : 0; }
    bool empty() const { return size() == 0; }
    // The room an own string has grown to (its size for a stored one).
    std::size_t capacity() const { return IsStored() || !m_bits ? size() : Owned()->capacity(); }

    void assign(std::string_view text)
    {
        if (OwnedOrNull())
            OwnedOrNull()->assign(text.data(), text.size());
        else
            Replace(new std::string(text));
    }
    void assign(std::string&& text)
    {
        if (OwnedOrNull())
            *OwnedOrNull() = std::move(text);
        else
            Replace(new std::string(std::move(text)));
    }
    void assign(const char* text) { assign(std::string_view(text)); }
    void append(std::string_view text)
    {
        if (!OwnedOrNull())
            Replace(new std::string(view()));
        OwnedOrNull()->append(text.data(), text.size());
    }
    void reset()
    {
        Release();
        m_bits = 0;
    }

    friend bool operator==(const HtmlString& a, const HtmlString& b)
    {
        return a.isNull() == b.isNull() && a.view() == b.view();
    }

private:
    // The low bit of the pointer (a stored text and a std::string are never
    // at an odd address) marks a text of a store.
    static constexpr std::uintptr_t kInStore = 1;

    static std::uintptr_t Own(std::string* text) { return reinterpret_cast<std::uintptr_t>(text); }
    bool IsStored() const { return (m_bits & kInStore) != 0; }
    const char* Stored() const { return reinterpret_cast<const char*>(m_bits & ~kInStore); }
    std::uint32_t StoredSize() const
    {
        std::uint32_t size;
        std::memcpy(&size, Stored(), sizeof size);
        return size;
    }
    std::string* Owned() const { return reinterpret_cast<std::string*>(m_bits); }
    std::string* OwnedOrNull() const { return m_bits != 0 && !IsStored() ? Owned() : nullptr; }
    // Takes `text` as the own string, in place of whatever was there.
    void Replace(std::string* text)
    {
        Release();
        m_bits = Own(text);
    }
    void Release()
    {
        if (m_bits != 0 && !IsStored())
            delete Owned();
    }

    std::uintptr_t m_bits = 0;
};
