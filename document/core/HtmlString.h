#pragma once
// An 8-bit string of a page record, or null. The model tells "absent" from
// "empty" (an anchor without href, an option without text), and readers
// treat null as empty, so every accessor answers for a null string too.
// A null string costs one pointer: most elements of a page carry none.
//
// The string is either the record's own or one of the model's text store
// (PageModel::KeepText), which the parser uses so that a page's texts are
// made and freed in blocks. A copy is always its own, so it may outlive the
// model; a moved string keeps where it lives.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <string>
#include <string_view>

class HtmlString {
public:
    HtmlString() = default;
    explicit HtmlString(std::string_view text) : m_bits(Own(new std::string(text))) {}
    HtmlString(const HtmlString& other) : m_bits(other.Text() ? Own(new std::string(*other.Text())) : 0) {}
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

    // A string that lives in a store (the model's texts) and is freed with it.
    static HtmlString InStore(std::string& text)
    {
        HtmlString s;
        s.m_bits = reinterpret_cast<std::uintptr_t>(&text) | kInStore;
        return s;
    }

    // Null when `text` is empty: the parser keeps no empty attribute values.
    static HtmlString NullIfEmpty(std::string_view text)
    {
        return text.empty() ? HtmlString() : HtmlString(text);
    }

    bool isNull() const { return m_bits == 0; }
    explicit operator bool() const { return m_bits != 0; }

    const std::string& str() const { return Text() ? *Text() : Empty(); }
    const char* c_str() const { return str().c_str(); }
    std::string_view view() const { return str(); }
    std::size_t size() const { return Text() ? Text()->size() : 0; }
    bool empty() const { return size() == 0; }

    void assign(std::string_view text)
    {
        if (Text())
            Text()->assign(text.data(), text.size());
        else
            m_bits = Own(new std::string(text));
    }
    void assign(std::string&& text)
    {
        if (Text())
            *Text() = std::move(text);
        else
            m_bits = Own(new std::string(std::move(text)));
    }
    void assign(const char* text) { assign(std::string_view(text)); }
    void append(std::string_view text)
    {
        if (Text())
            Text()->append(text.data(), text.size());
        else
            m_bits = Own(new std::string(text));
    }
    void reset()
    {
        Release();
        m_bits = 0;
    }

    friend bool operator==(const HtmlString& a, const HtmlString& b)
    {
        return a.isNull() == b.isNull() && a.str() == b.str();
    }

private:
    // The low bit of the pointer (a std::string is never at an odd address)
    // marks a string of a store.
    static constexpr std::uintptr_t kInStore = 1;

    static std::uintptr_t Own(std::string* text) { return reinterpret_cast<std::uintptr_t>(text); }
    std::string* Text() const { return reinterpret_cast<std::string*>(m_bits & ~kInStore); }
    void Release()
    {
        if (m_bits != 0 && (m_bits & kInStore) == 0)
            delete Text();
    }

    static const std::string& Empty()
    {
        static const std::string empty;
        return empty;
    }

    std::uintptr_t m_bits = 0;
};
